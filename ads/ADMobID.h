#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sdk/AdTypes.h"

namespace stampede {

// Banner anchors and screen orientations are the SDK's own.
using sdk::AdPosition;
using sdk::ScreenOrientation;

// One ad configuration asset: every unit id handed to the networks unchanged,
// the Pelora ids, the banner anchors and the app-open orientation.
struct ADMobID {
    std::string PeloraId;
    std::string Pelora_Interstitial_ID;
    std::string Pelora_RewardedVideo;
    std::string AdmobAPPID;
    std::string IntersitialHighId;
    std::string IntersitialLowId;
    std::string appOpenId;
    std::string SmallBanner_L_Medium_Ecpm;
    std::string Small_banners_L_Low_Ecpm;
    std::string SmallBanner_R_Medium_Ecpm;
    std::string Small_banners_R_Low_Ecpm;
    std::string Loading_Banner_L_Medium_Ecpm;
    std::string Loading_banners_L_Low_Ecpm;
    std::string Loading_Banner_R_Medium_Ecpm;
    std::string Loading_banners_R_Low_Ecpm;
    std::string MediumBanner_Medium_Ecpm;
    std::string MediumBanner_Low_Ecpm;
    std::string MediumBanner2_Medium_Ecpm;
    std::string MediumBanner2_Low_Ecpm;
    std::string RewardedVideo;
    std::string RewardedInt;
    ScreenOrientation appOpenAdOrientation = ScreenOrientation::Portrait;
    AdPosition bannerLeftPosition = AdPosition::TopLeft;
    AdPosition bannerRightPosition = AdPosition::TopRight;
    AdPosition loadingBannerLeftPosition = AdPosition::BottomLeft;
    AdPosition loadingBannerRightPosition = AdPosition::BottomRight;
    AdPosition mediumBannerPosition = AdPosition::BottomLeft;
    AdPosition mediumBanner2Position = AdPosition::BottomRight;

    friend bool operator==(const ADMobID&, const ADMobID&) = default;
};

// Why an asset could not be read: the file, the field (empty when the file as
// a whole is at fault) and what is wrong, ready for the error log.
struct ADMobIDError {
    std::string file;
    std::string field;
    std::string problem;
    std::string message() const;
};

// Reads an asset from JSON text; `file` only names it in errors. Every field
// must be present with the right type (ids may be empty strings: production
// ids are filled per build); unknown fields are errors too, so a misspelt id
// never goes unnoticed.
struct ADMobIDLoad {
    std::optional<ADMobID> asset;
    std::optional<ADMobIDError> error;
    explicit operator bool() const { return asset.has_value(); }
};
ADMobIDLoad parseADMobID(const std::string& jsonText, const std::string& file);
ADMobIDLoad loadADMobID(const std::filesystem::path& path);
std::string toJson(const ADMobID& asset);
// The id fields left empty, by name in file order; a build cannot request
// production ads while any is.
std::vector<std::string> emptyIds(const ADMobID& asset);

// Names of the assets shipped under assets/.
inline constexpr const char* kProductionAdAsset = "AndroidAdmob_ID.json";
inline constexpr const char* kTestAdAsset = "TestAdmob_ID.json";
std::filesystem::path adAssetDirectory();

}  // namespace stampede
