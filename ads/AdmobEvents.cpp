#include "ads/AdmobEvents.h"

#include <array>
#include <vector>

namespace stampede {
namespace {

// Member names, in value order.
constexpr std::array<std::string_view, kAdmobEventCount> kNames{
    "Initializing",
    "Initialized",
    "LoadInterstitial_High_Ecpm",
    "LoadInterstitial_Medium_Ecpm",
    "LoadIntersitiatial_Low_Ecpm",
    "ShowInterstitial_High_Ecpm",
    "ShowInterstitial_Medium_Ecpm",
    "ShowIntersititial_Low_Ecpm",
    "Interstitial_WillDisplay_High_Ecpm",
    "Interstitial_WillDisplay_Medium_Ecpm",
    "Interstitial_WillDisplay_Low_Ecpm",
    "Interstitial_Displayed_High_Ecpm",
    "Interstilial_Displayed_Medium_Ecpm",
    "Interstital_Displayed_Low_Ecpm",
    "Interstitial_NoInventory_High_Ecpm",
    "Interstilial_NoInventory_Medium_Ecpm",
    "Interstitial_NoInventory_Low_Ecpm",
    "Interstitial_Closed_High_Ecpm",
    "Interstitial_Closed_Medium_Ecpm",
    "Interstitial_Closed_Low_Ecpm",
    "Interstitial_Loaded_High_Ecpm",
    "Interstitial_Loaded_Medium_Ecpm",
    "Interstitial_Loaded_Low_Ecpm",
    "SmallBanner_Load_HighEcpm",
    "SmallBanner_Load_MediumEcpm",
    "SmallBanner_Load_LowEcpm",
    "SmallBanner_Show_HighEcpm",
    "SmallBanner_Show_MediumEcpm",
    "SmallBanner_Show_LowEcpm",
    "SmallBanner_Loaded_HighEcpm",
    "SmallBannner_Loaded_MediumEcpm",
    "SmallBanner_Loaded_LowEcpm",
    "SmallBanner_Displayed_HighEcpm",
    "SmallBanner_Displayed_MediumEcpm",
    "SmallBanner_Displayed_LowEcpm",
    "SmallBanner_NoInventory_HighEcpm",
    "SmallBanner_NoInventory_MediumEcpm",
    "SmallBanner_NoInventory_LowEcpm",
    "MediumBanner_Load_HighEcpm",
    "MediumBanner_Load_MediumEcpm",
    "MediumBanner_Load_LowEcpm",
    "MediumBanner_Show_HighEcpm",
    "MediumBanner_Show_MediumEcpm",
    "MediumBanner_Show_LowEcpm",
    "MediumBanner_Loaded_HighEcpm",
    "MediumBanner_Loaded_MediumEcpm",
    "MediumBanner_Loaded_LowEcpm",
    "MediumBanner_Displayed_HighEcpm",
    "MediumBanner_Displayed_MediumEcpm",
    "MediumBanner_Displayed_LowEcpm",
    "MediumBanner_NoInventory_HighEcpm",
    "MediumBanner_NoInventory_MediumEcpm",
    "MediumBanner_NoInventory_LowEcpm",
    "LoadRewardedVideo_High_Ecpm",
    "LoadRewardedVideo_Medium_Ecpm",
    "LoadRewardedVideo_Low_Ecpm",
    "ShowRewardedVideo_High_Ecpm",
    "ShowRewardedVideo_Medium_Ecpm",
    "ShowRewardedVideo_Low_Ecpm",
    "RewardedVideo_WillDisplay_High_Ecpm",
    "RewardedVideo_WillDisplay_Medium_Ecpm",
    "RewardedVideo_WillDisplay_Low_Ecpm",
    "RewardedVideo_Displayed_High_Ecpm",
    "RewardedVideo_Displayed_Medium_Ecpm",
    "RewardedVideo_Displayed_Low_Ecpm",
    "RewardedVideo_NoInventory_High_Ecpm",
    "RewardedVideo_NoInventory_Medium_Ecpm",
    "RewardedVideo_NoInventory_Low_Ecpm",
    "RewardedVideo_Closed_High_Ecpm",
    "RewardedVideo_Closed_Medium_Ecpm",
    "RewardedVideo_Closed_Low_Ecpm",
    "RewardedVideo_Loaded_High_Ecpm",
    "RewardedVideo_Loaded_Medium_Ecpm",
    "RewardedVideo_Loaded_Low_Ecpm",
    "RewardedAdReward_H_ECPM",
    "RewardedAdReward_M_ECPM",
    "RewardedAdReward_L_ECPM",
    "LoadRewardedInterstitialAd_H_ECPM",
    "LoadRewardedInterstitialAd_M_ECPM",
    "LoadRewardedInterstitialAd_L_ECPM",
    "ShowRewardedInterstitialAd_H_ECPM",
    "ShowRewardedInterstitialAd_M_ECPM",
    "ShowRewardedInterstitialAd_L_ECPM",
    "RewardedInterstitialNoInventory_H_ECPM",
    "RewardedInterstitialNoInventory_M_ECPM",
    "RewardedInterstitialNoInventory_L_ECPM",
    "RewardedInterstitialAdDisplayed_H_ECPM",
    "RewardedInterstitialAdClosed_H_ECPM",
    "RewardedInterstitialAdReward_H_ECPM",
    "RewardedInterstitialAdDisplayed_M_ECPM",
    "RewardedInterstitialAdClosed_M_ECPM",
    "RewardedInterstitialAdReward_M_ECPM",
    "RewardedInterstitialAdDisplayed_L_ECPM",
    "RewardedInterstitialAdClosed_L_ECPM",
    "RewardedInterstitialAdReward_L_ECPM",
};

// Splits a member name into words: at underscores and where a capital
// follows a small letter ("RewardedInterstitialAdDisplayed_H_ECPM" ->
// Rewarded Interstitial Ad Displayed H ECPM).
std::vector<std::string_view> words(std::string_view name) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    auto cut = [&](std::size_t end) {
        if (end > start) result.push_back(name.substr(start, end - start));
    };
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '_') {
            cut(i);
            start = i + 1;
        } else if (i > start && c >= 'A' && c <= 'Z' && name[i - 1] >= 'a' && name[i - 1] <= 'z') {
            cut(i);
            start = i;
        }
    }
    cut(name.size());
    return result;
}

// The kind of ad an event belongs to, by its place in the enumeration.
std::string_view kindOf(int value) {
    if (value >= 2 && value <= 22) return "iAd";
    if (value >= 23 && value <= 37) return "AB";
    if (value >= 38 && value <= 52) return "MB";
    if (value >= 53 && value <= 73) return "rAd";
    if (value >= 77 && value <= 94) return "riAd";
    return {};
}

}  // namespace

std::string_view eventName(AdmobEvents event) {
    const auto value = static_cast<int>(event);
    if (value < 0 || value >= kAdmobEventCount) return {};
    return kNames[static_cast<std::size_t>(value)];
}

std::optional<std::string> analyticsName(AdmobEvents event) {
    const int value = static_cast<int>(event);
    if (event == AdmobEvents::Initializing) return "AdmobInitializing";
    if (event == AdmobEvents::Initialized) return "AdmobInitialized";
    const std::string_view kind = kindOf(value);
    if (kind.empty()) return std::nullopt;

    std::string_view stage;
    std::string_view tier;
    const auto parts = words(eventName(event));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view w = parts[i];
        const std::string_view next = i + 1 < parts.size() ? parts[i + 1] : std::string_view{};
        // A reward event has no analytics name at all.
        if (w == "Reward") return std::nullopt;
        if (w == "Load")
            stage = "LoadRequest";
        else if (w == "Show")
            stage = "ShowCall";
        else if (w == "Will" && next == "Display")
            stage = "WillDisplay";
        else if (w == "Displayed")
            stage = "Displayed";
        else if (w == "Closed")
            stage = "Closed";
        else if (w == "Loaded")
            stage = "Loaded";
        // The analytics side has always spelt it this way for the full-screen
        // kinds; the dashboards depend on it.
        else if (w == "No" && next == "Inventory")
            stage = (kind == "AB" || kind == "MB") ? "NoInventory" : "NoInventery";
        else if (w == "High" || w == "H")
            tier = "H";
        else if (w == "Medium" || w == "M")
            tier = "M";
        else if (w == "Low" || w == "L")
            tier = "L";
    }
    if (stage.empty() || tier.empty()) return std::nullopt;
    std::string name = "Admob_";
    name.append(kind).append("_").append(stage).append("_").append(tier).append("_Ecpm");
    return name;
}

}  // namespace stampede
