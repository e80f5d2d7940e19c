// The six banner slots: left and right small banners, left and right loading
// banners (shown in pairs), and the two medium rectangles (the large banner
// and its twin). One algorithm (BannerSlot.cpp) over each slot's fields.
#include "ads/AdmobAdsManager.h"
#include "ads/BannerSlot.h"
#include "ads/Handler.h"
#include "engine/Registry.h"
#include "sdk/BannerView.h"

namespace stampede {
namespace {

constexpr const char* kSmallHideMedium = "QV >> Admob:smallBanner:Hide_M_Ecpm";
constexpr const char* kSmallHideLow = "QV >> Admob:smallBanner:Hide_L_Ecpm";

// The loading banners write the small banners' texts (and fewer of them).
constexpr BannerSlotTexts kLeftSmallTexts{
    .loadMedium = "FirstSmallBanner_M_Ecpm",
    .loadLow = "FirstSmallBanner_L_Ecpm",
    .showMedium = "QV >> FirstBanner_Medium_Ecpm_Show",
    .showLow = "QV >> SmallBanner_First_ECPM_Show",
    .hideMedium = kSmallHideMedium,
    .hideLow = kSmallHideLow,
    .mediumLoaded = "QV >> FirstSmallBanner_M_Loaded_Ecpm",
    .mediumFailed = "QV >> FirstSmallBanner_M_Fail_Ecpm",
    .lowLoaded = "QV >> FirstSmallBanner_l_Loaded_Ecpm",
    .lowFailed = "QV >> FirstSmallBanner_l_Fail_Ecpm",
};
constexpr BannerSlotTexts kRightSmallTexts{
    .loadMedium = "SecondSmallBanner_M_Ecpm",
    .loadLow = "SecondSmallBanner_L_Ecpm",
    .showMedium = "QV >> SecondBanner_Medium__Ecpm_Show",
    .showLow = "QV >> SecondBanner_Low_Ecpm_Show",
    .hideMedium = kSmallHideMedium,
    .hideLow = kSmallHideLow,
    .mediumLoaded = "QV >> 2ndSmallBanner_M_Loaded_Ecpm",
    .mediumFailed = "QV >> 2ndSmallBanner_M_Failed_Ecpm",
    .lowLoaded = "QV >> 2ndSmallBanner_l_Loaded_Ecpm",
    .lowFailed = "QV >> 2ndSmallBanner_l_Fail_Ecpm",
};
constexpr BannerSlotTexts kLeftLoadingTexts{
    .loadLow = "FirstSmallBanner_L_Ecpm",
    .showMedium = "QV >> FirstBanner_Medium_Ecpm_Show",
    .showLow = "QV >> SmallBanner_First_ECPM_Show",
};
constexpr BannerSlotTexts kRightLoadingTexts{
    .loadMedium = "SecondSmallBanner_M_Ecpm",
    .loadLow = "SecondSmallBanner_L_Ecpm",
    .showMedium = "QV >> SecondBanner_Medium__Ecpm_Show",
    .showLow = "QV >> SecondBanner_Low_Ecpm_Show",
    .hideMedium = kSmallHideMedium,
    .hideLow = kSmallHideLow,
};
constexpr BannerSlotTexts kMediumTexts{
    .hidden = "QV >> Admob:mediumBanner:Hide_M_Ecpm",
    .lowClosed = "QV >> Admob:mediumBanner:Closed",
};

// Both medium rectangles report the same events; the side banners none.
const BannerSlotEvents kMediumEvents{
    .loadLow = AdmobEvents::MediumBanner_Load_LowEcpm,
    .showMedium = AdmobEvents::MediumBanner_Show_MediumEcpm,
    .showLow = AdmobEvents::MediumBanner_Show_LowEcpm,
    .loadedMedium = AdmobEvents::MediumBanner_Loaded_MediumEcpm,
    .loadedLow = AdmobEvents::MediumBanner_Loaded_LowEcpm,
    .displayedMedium = AdmobEvents::MediumBanner_Displayed_MediumEcpm,
    .displayedLow = AdmobEvents::MediumBanner_Displayed_LowEcpm,
    .failedMedium = AdmobEvents::MediumBanner_NoInventory_MediumEcpm,
    .failedLow = AdmobEvents::MediumBanner_NoInventory_LowEcpm,
};

// Every `intervals` + 1 calls (every call when `intervals` <= 0) is a
// reload attempt; the attempt runs before the show, so a view it creates is
// made visible in the same call.
bool reloadAttemptDue(int& counter, int intervals) {
    ++counter;
    if (counter <= intervals) return false;
    counter = 0;
    return true;
}

}  // namespace

const BannerSlot& AdmobAdsManager::bannerSlot(BannerSlotId id) {
    using M = AdmobAdsManager;
    static const BannerSlot slots[] = {
        {"left small banner",
         &kSideBanner,
         &M::SmallBanner_L_Medium_Ecpm,
         &M::SmallBanner_L_Low_ECPM,
         &ADMobID::SmallBanner_L_Medium_Ecpm,
         &ADMobID::Small_banners_L_Low_Ecpm,
         &ADMobID::bannerLeftPosition,
         &bannerSlotState(BannerSlotId::LeftSmall),
         &smallBannerStatus,
         &M::Load_Left_SmallBanner,
         kLeftSmallTexts,
         {}},
        {"right small banner",
         &kSideBanner,
         &M::SmallBanner_R_Medium_Ecpm,
         &M::SmallBanner_R_Low_ECPM,
         &ADMobID::SmallBanner_R_Medium_Ecpm,
         &ADMobID::Small_banners_R_Low_Ecpm,
         &ADMobID::bannerRightPosition,
         &bannerSlotState(BannerSlotId::RightSmall),
         &small2ndBannerStatus,
         &M::Load_Right_SmallBanner,
         kRightSmallTexts,
         {}},
        {"left loading banner",
         &kSideBanner,
         &M::LoadingBanner_L_Medium_Ecpm,
         &M::LoadingBanner_L_Low_ECPM,
         &ADMobID::Loading_Banner_L_Medium_Ecpm,
         &ADMobID::Loading_banners_L_Low_Ecpm,
         &ADMobID::loadingBannerLeftPosition,
         &bannerSlotState(BannerSlotId::LeftLoading),
         &loadingLeftBannerStatus,
         &M::Load_Left_LoadingBanner,
         kLeftLoadingTexts,
         {}},
        {"right loading banner",
         &kSideBanner,
         &M::LoadingBanner_R_Medium_Ecpm,
         &M::LoadingBanner_R_Low_ECPM,
         &ADMobID::Loading_Banner_R_Medium_Ecpm,
         &ADMobID::Loading_banners_R_Low_Ecpm,
         &ADMobID::loadingBannerRightPosition,
         &bannerSlotState(BannerSlotId::RightLoading),
         &loadingRightBannerStatus,
         &M::Load_Right_LoadingBanner,
         kRightLoadingTexts,
         {}},
        {"medium banner", &kMediumRectangle, &M::MediumBannerMediumEcpm, &M::MediumBannerLowEcpm,
         &ADMobID::MediumBanner_Medium_Ecpm, &ADMobID::MediumBanner_Low_Ecpm, &ADMobID::mediumBannerPosition,
         &bannerSlotState(BannerSlotId::Medium), &mediumBannerStatus, &M::LoadMediumBanner, kMediumTexts,
         kMediumEvents},
        {"medium banner 2", &kMediumRectangle, &M::MediumBanner2MediumEcpm, &M::MediumBanner2LowEcpm,
         &ADMobID::MediumBanner2_Medium_Ecpm, &ADMobID::MediumBanner2_Low_Ecpm,
         &ADMobID::mediumBanner2Position, &bannerSlotState(BannerSlotId::Medium2), &mediumBanner2Status,
         &M::LoadMediumBanner2, kMediumTexts, kMediumEvents},
    };
    return slots[static_cast<int>(id)];
}

// ---------------------------------------------------------------- side slots

bool AdmobAdsManager::IsSmallFirstBannerReady() { return bannerSlotState(BannerSlotId::LeftSmall).loaded; }
bool AdmobAdsManager::IsSecondBannerReady() { return bannerSlotState(BannerSlotId::RightSmall).loaded; }
bool AdmobAdsManager::IsLoadingFirstBannerReady() {
    return bannerSlotState(BannerSlotId::LeftLoading).loaded;
}
bool AdmobAdsManager::IsLoadingSecondBannerReady() {
    return bannerSlotState(BannerSlotId::RightLoading).loaded;
}

void AdmobAdsManager::Load_Left_SmallBanner() { loadBannerSlot(*this, bannerSlot(BannerSlotId::LeftSmall)); }
void AdmobAdsManager::Load_Right_SmallBanner() {
    loadBannerSlot(*this, bannerSlot(BannerSlotId::RightSmall));
}
void AdmobAdsManager::Load_Left_LoadingBanner() {
    loadBannerSlot(*this, bannerSlot(BannerSlotId::LeftLoading));
}
void AdmobAdsManager::Load_Right_LoadingBanner() {
    loadBannerSlot(*this, bannerSlot(BannerSlotId::RightLoading));
}

void AdmobAdsManager::Show_Left_SmallBanner() { showBannerSlot(*this, bannerSlot(BannerSlotId::LeftSmall)); }
void AdmobAdsManager::Show_Right_SmallBanner() {
    showBannerSlot(*this, bannerSlot(BannerSlotId::RightSmall));
}
void AdmobAdsManager::Show_Left_LoadingBanner() {
    showBannerSlot(*this, bannerSlot(BannerSlotId::LeftLoading));
}
void AdmobAdsManager::Show_Right_LoadingBanner() {
    showBannerSlot(*this, bannerSlot(BannerSlotId::RightLoading));
}

void AdmobAdsManager::Hide_Left_SmallBannerEvent() {
    hideBannerSlot(*this, bannerSlot(BannerSlotId::LeftSmall));
}
void AdmobAdsManager::Hide_Right_SmallBannerEvent() {
    hideBannerSlot(*this, bannerSlot(BannerSlotId::RightSmall));
}
void AdmobAdsManager::Hide_Left_LoadingBannerEvent() {
    hideBannerSlot(*this, bannerSlot(BannerSlotId::LeftLoading));
}
void AdmobAdsManager::Hide_Right_LoadingBannerEvent() {
    hideBannerSlot(*this, bannerSlot(BannerSlotId::RightLoading));
}

void AdmobAdsManager::ShowLeftBanner() { Show_Left_SmallBanner(); }
void AdmobAdsManager::ShowRightBanner() { Show_Right_SmallBanner(); }
void AdmobAdsManager::ShowLeftLoadingBanner() { Show_Left_LoadingBanner(); }
void AdmobAdsManager::ShowRightLoadingBanner() { Show_Right_LoadingBanner(); }

void AdmobAdsManager::ShowLeftRightBanners() {
    if (reloadAttemptDue(counter_, bannerCounterIntervals)) {
        Load_Left_SmallBanner();
        Load_Right_SmallBanner();
    }
    Show_Left_SmallBanner();
    Show_Right_SmallBanner();
}

void AdmobAdsManager::HideLeftRightBanners() {
    Hide_Left_SmallBannerEvent();
    Hide_Right_SmallBannerEvent();
}

void AdmobAdsManager::ShowLeftRightLoadingBanners() {
    if (reloadAttemptDue(counter2_, bannerCounterIntervals)) {
        Load_Left_LoadingBanner();
        Load_Right_LoadingBanner();
    }
    Show_Left_LoadingBanner();
    Show_Right_LoadingBanner();
}

void AdmobAdsManager::HideLeftRightLoadingBanners() {
    Hide_Left_LoadingBannerEvent();
    Hide_Right_LoadingBannerEvent();
}

// ---------------------------------------------------------------- medium rectangles

bool AdmobAdsManager::IsMediumBannerReady() { return bannerSlotState(BannerSlotId::Medium).loaded; }
bool AdmobAdsManager::IsMediumBanner2Ready() { return bannerSlotState(BannerSlotId::Medium2).loaded; }
void AdmobAdsManager::LoadMediumBanner() { loadBannerSlot(*this, bannerSlot(BannerSlotId::Medium)); }
void AdmobAdsManager::LoadMediumBanner2() { loadBannerSlot(*this, bannerSlot(BannerSlotId::Medium2)); }
// The position asked for is not used: each rectangle has its configured place.
void AdmobAdsManager::ShowMediumBanner(AdPosition) {
    showBannerSlot(*this, bannerSlot(BannerSlotId::Medium));
}
void AdmobAdsManager::ShowMediumBanner2(AdPosition) {
    showBannerSlot(*this, bannerSlot(BannerSlotId::Medium2));
}
void AdmobAdsManager::HideMediumBannerEvent() { hideBannerSlot(*this, bannerSlot(BannerSlotId::Medium)); }
void AdmobAdsManager::HideMediumBanner2Event() { hideBannerSlot(*this, bannerSlot(BannerSlotId::Medium2)); }

void AdmobAdsManager::ShowLargeBanner() {
    if (reloadAttemptDue(counter3_, bannerCounterIntervals)) LoadMediumBanner();
    ShowMediumBanner(AndroidAdmob_ID.mediumBannerPosition);
}

void AdmobAdsManager::HideLargeBanner() { HideMediumBannerEvent(); }

void AdmobAdsManager::ShowLargeBanner2() {
    if (reloadAttemptDue(counter4_, bannerCounterIntervals)) LoadMediumBanner2();
    ShowMediumBanner2(AndroidAdmob_ID.mediumBanner2Position);
}

void AdmobAdsManager::HideLargeBanner2() { HideMediumBanner2Event(); }

// ---------------------------------------------------------------- registry

namespace {

// A slot's flag and its fallback event's entries, as the registry reads them.
template <BannerSlotId Id, bool BannerSlotState::*Flag>
bool flagOf() {
    return bannerSlotState(Id).*Flag;
}
template <BannerSlotId Id, bool BannerSlotState::*Flag>
void setFlagOf(bool on) {
    bannerSlotState(Id).*Flag = on;
}
template <BannerSlotId Id>
int entriesOf() {
    return static_cast<int>(bannerSlotState(Id).fallback.subscriberCount());
}

// A slot's tier flags `TIER_Medium_Ecpm` and `TIER_Low_Ecpm`, its loaded flag
// and its fallback event with the count of its entries.
template <BannerSlotId Id>
void registerSlotState(engine::ClassBuilder<AdmobAdsManager>& cls, const std::string& tier,
                       const char* loaded, const std::string& fallback) {
    using S = BannerSlotState;
    cls.staticProperty(tier + "_Medium_Ecpm", &flagOf<Id, &S::mediumTier>, &setFlagOf<Id, &S::mediumTier>)
        .staticProperty(tier + "_Low_Ecpm", &flagOf<Id, &S::lowTier>, &setFlagOf<Id, &S::lowTier>)
        .staticProperty(loaded, &flagOf<Id, &S::loaded>, &setFlagOf<Id, &S::loaded>)
        .staticProperty(fallback + "_Subscriptions", &entriesOf<Id>)
        .staticEvent(fallback, bannerSlotState(Id).fallback);
}

}  // namespace

template <std::shared_ptr<sdk::BannerView> AdmobAdsManager::*View>
std::string AdmobAdsManager::bannerViewUnit() const {
    const auto& view = this->*View;
    return view != nullptr ? view->GetAdUnitID() : std::string();
}

void registerBannerFields(engine::ClassBuilder<AdmobAdsManager>& cls) {
    cls.staticReset(&restartBannerSlots);
    using M = AdmobAdsManager;
    // Each view by its field name, shown as the unit it was made for.
    cls.property("SmallBanner_L_Medium_Ecpm", &M::bannerViewUnit<&M::SmallBanner_L_Medium_Ecpm>)
        .property("SmallBanner_L_Low_ECPM", &M::bannerViewUnit<&M::SmallBanner_L_Low_ECPM>)
        .property("SmallBanner_R_Medium_Ecpm", &M::bannerViewUnit<&M::SmallBanner_R_Medium_Ecpm>)
        .property("SmallBanner_R_Low_ECPM", &M::bannerViewUnit<&M::SmallBanner_R_Low_ECPM>)
        .property("LoadingBanner_L_Medium_Ecpm", &M::bannerViewUnit<&M::LoadingBanner_L_Medium_Ecpm>)
        .property("LoadingBanner_L_Low_ECPM", &M::bannerViewUnit<&M::LoadingBanner_L_Low_ECPM>)
        .property("LoadingBanner_R_Medium_Ecpm", &M::bannerViewUnit<&M::LoadingBanner_R_Medium_Ecpm>)
        .property("LoadingBanner_R_Low_ECPM", &M::bannerViewUnit<&M::LoadingBanner_R_Low_ECPM>)
        .property("MediumBannerMediumEcpm", &M::bannerViewUnit<&M::MediumBannerMediumEcpm>)
        .property("MediumBannerLowEcpm", &M::bannerViewUnit<&M::MediumBannerLowEcpm>)
        .property("MediumBanner2MediumEcpm", &M::bannerViewUnit<&M::MediumBanner2MediumEcpm>)
        .property("MediumBanner2LowEcpm", &M::bannerViewUnit<&M::MediumBanner2LowEcpm>);
    // The slots' process-wide state under its designed names.
    registerSlotState<BannerSlotId::LeftSmall>(cls, "FirstBanner", "isSmallBannerLoadedFirst",
                                               "First_Small_Banner_Low_Ecpm");
    registerSlotState<BannerSlotId::RightSmall>(cls, "SecondBanner", "isSmallBannerLoadedSecond",
                                                "Second_Small_banner_Low_Ecpm");
    registerSlotState<BannerSlotId::LeftLoading>(cls, "LoadingLeftBanner", "isLoadingBannerLoadedLeft",
                                                 "Left_Loading_Banner_Low_Ecpm");
    registerSlotState<BannerSlotId::RightLoading>(cls, "LoadingRightBanner", "isLoadingBannerLoadedRight",
                                                  "Right_Loading_banner_Low_Ecpm");
    registerSlotState<BannerSlotId::Medium>(cls, "MediumBanner", "isMediumBannerLoaded",
                                            "MediumbannerLowEcpm");
    registerSlotState<BannerSlotId::Medium2>(cls, "MediumBanner2", "isMediumBanner2Loaded",
                                             "Mediumbanner2LowEcpm");
    cls.property("_counter", &M::counter)
        .property("_counter2", &M::counter2)
        .property("_counter3", &M::counter3)
        .property("_counter4", &M::counter4)
        .operation("ShowLeftBanner", &M::ShowLeftBanner)
        .operation("ShowRightBanner", &M::ShowRightBanner)
        .operation("ShowLeftLoadingBanner", &M::ShowLeftLoadingBanner)
        .operation("ShowRightLoadingBanner", &M::ShowRightLoadingBanner);
}

}  // namespace stampede
