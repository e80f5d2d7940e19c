#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ads/ADMobID.h"
#include "ads/AdmobEvents.h"
#include "ads/AdsLoadingStatus.h"
#include "engine/Event.h"
#include "sdk/AdTypes.h"

namespace stampede {

class AdmobAdsManager;
namespace sdk {
class BannerView;
}

// One banner slot of the ad manager: two AdMob units in two tiers, the
// medium-eCPM unit first and the low-eCPM one for the rest of the run once
// the medium unit has failed. Each ad is loaded hidden and shown on request.
// The six slots (four side banners, two medium rectangles) run the same
// algorithm over their own fields, named here; where the two formats differ,
// the difference is a field of BannerFormat.
struct BannerFormat {
    sdk::AdSize size;
    // Status after a failed load.
    AdsLoadingStatus failedStatus;
    // The show hides both of the slot's views before showing the current one.
    bool showHidesFirst;
    // The views report full-screen content opened and closed (a tapped
    // medium rectangle), which the slot follows.
    bool followsFullScreen;
    // What the show writes when it catches a failure, before the failure's text.
    const char* showErrorPrefix;
};

inline constexpr BannerFormat kSideBanner{sdk::AdSize{320, 50}, AdsLoadingStatus::NoInventory, true, false,
                                          "Small Banner Error: "};
inline constexpr BannerFormat kMediumRectangle{sdk::AdSize{300, 250}, AdsLoadingStatus::NotLoaded, false,
                                               true, "Medium Banner Error: "};

// Debug lines of a slot, handed to Logging.Log; null writes nothing.
struct BannerSlotTexts {
    const char* loadMedium = nullptr;
    const char* loadLow = nullptr;
    const char* showMedium = nullptr;
    const char* showLow = nullptr;
    const char* hideMedium = nullptr;
    const char* hideLow = nullptr;
    const char* hidden = nullptr;  // after both views are hidden
    const char* mediumLoaded = nullptr;
    const char* mediumFailed = nullptr;
    const char* lowLoaded = nullptr;
    const char* lowFailed = nullptr;
    const char* lowClosed = nullptr;
};

// Analytics events of a slot; unset reports nothing.
struct BannerSlotEvents {
    std::optional<AdmobEvents> loadLow;
    std::optional<AdmobEvents> showMedium;
    std::optional<AdmobEvents> showLow;
    std::optional<AdmobEvents> loadedMedium;
    std::optional<AdmobEvents> loadedLow;
    std::optional<AdmobEvents> displayedMedium;
    std::optional<AdmobEvents> displayedLow;
    std::optional<AdmobEvents> failedMedium;
    std::optional<AdmobEvents> failedLow;
};

using BannerViewField = std::shared_ptr<sdk::BannerView> AdmobAdsManager::*;

enum class BannerSlotId { LeftSmall, RightSmall, LeftLoading, RightLoading, Medium, Medium2 };

// What a slot keeps for the whole process, shared by every manager: its tier
// (exactly one flag set; medium to low at most once a run), whether it holds
// an ad (what its ready operation answers), and its fallback event, whose
// entries are the slot's own load, raised when its medium unit fails.
struct BannerSlotState {
    bool mediumTier = true;
    bool lowTier = false;
    bool loaded = false;
    engine::Event<> fallback;
};
BannerSlotState& bannerSlotState(BannerSlotId id);
// A fresh run's tiers and flags.
void restartBannerSlots();

struct BannerSlot {
    const char* name;  // for people reading a trace: "left small banner"
    const BannerFormat* format;
    BannerViewField mediumView;
    BannerViewField lowView;
    std::string ADMobID::*mediumUnit;
    std::string ADMobID::*lowUnit;
    AdPosition ADMobID::*position;
    BannerSlotState* state;
    AdsLoadingStatus* status;
    // The slot's load: the handler its fallback event calls.
    void (AdmobAdsManager::*reload)();
    BannerSlotTexts texts;
    BannerSlotEvents events;
};

// The slot algorithm. `load` returns at once for a loaded slot, while offline
// and while a request of the slot is pending (its status reads Loading).
void loadBannerSlot(AdmobAdsManager& manager, const BannerSlot& slot);
void showBannerSlot(AdmobAdsManager& manager, const BannerSlot& slot);
void hideBannerSlot(AdmobAdsManager& manager, const BannerSlot& slot);
// Attaches the callbacks of the slot's view of one tier.
void bindMediumTier(AdmobAdsManager& manager, const BannerSlot& slot);
void bindLowTier(AdmobAdsManager& manager, const BannerSlot& slot);

}  // namespace stampede
