#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/AdmobEvents.h"
#include "ads/Admob_LogHelper.h"
#include "engine/Registry.h"
#include "engine/StaticState.h"

namespace stampede {
namespace {

struct EventRow {
    int value;
    AdmobEvents event;
    const char* name;
    const char* analytics;  // nullptr: analytics never hears of it
};

// The whole enumeration with the names the dashboards expect.
const EventRow kEvents[] = {
    {0, AdmobEvents::Initializing, "Initializing", "AdmobInitializing"},
    {1, AdmobEvents::Initialized, "Initialized", "AdmobInitialized"},
    {2, AdmobEvents::LoadInterstitial_High_Ecpm, "LoadInterstitial_High_Ecpm",
     "Admob_iAd_LoadRequest_H_Ecpm"},
    {3, AdmobEvents::LoadInterstitial_Medium_Ecpm, "LoadInterstitial_Medium_Ecpm",
     "Admob_iAd_LoadRequest_M_Ecpm"},
    {4, AdmobEvents::LoadIntersitiatial_Low_Ecpm, "LoadIntersitiatial_Low_Ecpm",
     "Admob_iAd_LoadRequest_L_Ecpm"},
    {5, AdmobEvents::ShowInterstitial_High_Ecpm, "ShowInterstitial_High_Ecpm", "Admob_iAd_ShowCall_H_Ecpm"},
    {6, AdmobEvents::ShowInterstitial_Medium_Ecpm, "ShowInterstitial_Medium_Ecpm",
     "Admob_iAd_ShowCall_M_Ecpm"},
    {7, AdmobEvents::ShowIntersititial_Low_Ecpm, "ShowIntersititial_Low_Ecpm", "Admob_iAd_ShowCall_L_Ecpm"},
    {8, AdmobEvents::Interstitial_WillDisplay_High_Ecpm, "Interstitial_WillDisplay_High_Ecpm",
     "Admob_iAd_WillDisplay_H_Ecpm"},
    {9, AdmobEvents::Interstitial_WillDisplay_Medium_Ecpm, "Interstitial_WillDisplay_Medium_Ecpm",
     "Admob_iAd_WillDisplay_M_Ecpm"},
    {10, AdmobEvents::Interstitial_WillDisplay_Low_Ecpm, "Interstitial_WillDisplay_Low_Ecpm",
     "Admob_iAd_WillDisplay_L_Ecpm"},
    {11, AdmobEvents::Interstitial_Displayed_High_Ecpm, "Interstitial_Displayed_High_Ecpm",
     "Admob_iAd_Displayed_H_Ecpm"},
    {12, AdmobEvents::Interstilial_Displayed_Medium_Ecpm, "Interstilial_Displayed_Medium_Ecpm",
     "Admob_iAd_Displayed_M_Ecpm"},
    {13, AdmobEvents::Interstital_Displayed_Low_Ecpm, "Interstital_Displayed_Low_Ecpm",
     "Admob_iAd_Displayed_L_Ecpm"},
    {14, AdmobEvents::Interstitial_NoInventory_High_Ecpm, "Interstitial_NoInventory_High_Ecpm",
     "Admob_iAd_NoInventery_H_Ecpm"},
    {15, AdmobEvents::Interstilial_NoInventory_Medium_Ecpm, "Interstilial_NoInventory_Medium_Ecpm",
     "Admob_iAd_NoInventery_M_Ecpm"},
    {16, AdmobEvents::Interstitial_NoInventory_Low_Ecpm, "Interstitial_NoInventory_Low_Ecpm",
     "Admob_iAd_NoInventery_L_Ecpm"},
    {17, AdmobEvents::Interstitial_Closed_High_Ecpm, "Interstitial_Closed_High_Ecpm",
     "Admob_iAd_Closed_H_Ecpm"},
    {18, AdmobEvents::Interstitial_Closed_Medium_Ecpm, "Interstitial_Closed_Medium_Ecpm",
     "Admob_iAd_Closed_M_Ecpm"},
    {19, AdmobEvents::Interstitial_Closed_Low_Ecpm, "Interstitial_Closed_Low_Ecpm",
     "Admob_iAd_Closed_L_Ecpm"},
    {20, AdmobEvents::Interstitial_Loaded_High_Ecpm, "Interstitial_Loaded_High_Ecpm",
     "Admob_iAd_Loaded_H_Ecpm"},
    {21, AdmobEvents::Interstitial_Loaded_Medium_Ecpm, "Interstitial_Loaded_Medium_Ecpm",
     "Admob_iAd_Loaded_M_Ecpm"},
    {22, AdmobEvents::Interstitial_Loaded_Low_Ecpm, "Interstitial_Loaded_Low_Ecpm",
     "Admob_iAd_Loaded_L_Ecpm"},
    {23, AdmobEvents::SmallBanner_Load_HighEcpm, "SmallBanner_Load_HighEcpm", "Admob_AB_LoadRequest_H_Ecpm"},
    {24, AdmobEvents::SmallBanner_Load_MediumEcpm, "SmallBanner_Load_MediumEcpm",
     "Admob_AB_LoadRequest_M_Ecpm"},
    {25, AdmobEvents::SmallBanner_Load_LowEcpm, "SmallBanner_Load_LowEcpm", "Admob_AB_LoadRequest_L_Ecpm"},
    {26, AdmobEvents::SmallBanner_Show_HighEcpm, "SmallBanner_Show_HighEcpm", "Admob_AB_ShowCall_H_Ecpm"},
    {27, AdmobEvents::SmallBanner_Show_MediumEcpm, "SmallBanner_Show_MediumEcpm", "Admob_AB_ShowCall_M_Ecpm"},
    {28, AdmobEvents::SmallBanner_Show_LowEcpm, "SmallBanner_Show_LowEcpm", "Admob_AB_ShowCall_L_Ecpm"},
    {29, AdmobEvents::SmallBanner_Loaded_HighEcpm, "SmallBanner_Loaded_HighEcpm", "Admob_AB_Loaded_H_Ecpm"},
    {30, AdmobEvents::SmallBannner_Loaded_MediumEcpm, "SmallBannner_Loaded_MediumEcpm",
     "Admob_AB_Loaded_M_Ecpm"},
    {31, AdmobEvents::SmallBanner_Loaded_LowEcpm, "SmallBanner_Loaded_LowEcpm", "Admob_AB_Loaded_L_Ecpm"},
    {32, AdmobEvents::SmallBanner_Displayed_HighEcpm, "SmallBanner_Displayed_HighEcpm",
     "Admob_AB_Displayed_H_Ecpm"},
    {33, AdmobEvents::SmallBanner_Displayed_MediumEcpm, "SmallBanner_Displayed_MediumEcpm",
     "Admob_AB_Displayed_M_Ecpm"},
    {34, AdmobEvents::SmallBanner_Displayed_LowEcpm, "SmallBanner_Displayed_LowEcpm",
     "Admob_AB_Displayed_L_Ecpm"},
    {35, AdmobEvents::SmallBanner_NoInventory_HighEcpm, "SmallBanner_NoInventory_HighEcpm",
     "Admob_AB_NoInventory_H_Ecpm"},
    {36, AdmobEvents::SmallBanner_NoInventory_MediumEcpm, "SmallBanner_NoInventory_MediumEcpm",
     "Admob_AB_NoInventory_M_Ecpm"},
    {37, AdmobEvents::SmallBanner_NoInventory_LowEcpm, "SmallBanner_NoInventory_LowEcpm",
     "Admob_AB_NoInventory_L_Ecpm"},
    {38, AdmobEvents::MediumBanner_Load_HighEcpm, "MediumBanner_Load_HighEcpm",
     "Admob_MB_LoadRequest_H_Ecpm"},
    {39, AdmobEvents::MediumBanner_Load_MediumEcpm, "MediumBanner_Load_MediumEcpm",
     "Admob_MB_LoadRequest_M_Ecpm"},
    {40, AdmobEvents::MediumBanner_Load_LowEcpm, "MediumBanner_Load_LowEcpm", "Admob_MB_LoadRequest_L_Ecpm"},
    {41, AdmobEvents::MediumBanner_Show_HighEcpm, "MediumBanner_Show_HighEcpm", "Admob_MB_ShowCall_H_Ecpm"},
    {42, AdmobEvents::MediumBanner_Show_MediumEcpm, "MediumBanner_Show_MediumEcpm",
     "Admob_MB_ShowCall_M_Ecpm"},
    {43, AdmobEvents::MediumBanner_Show_LowEcpm, "MediumBanner_Show_LowEcpm", "Admob_MB_ShowCall_L_Ecpm"},
    {44, AdmobEvents::MediumBanner_Loaded_HighEcpm, "MediumBanner_Loaded_HighEcpm", "Admob_MB_Loaded_H_Ecpm"},
    {45, AdmobEvents::MediumBanner_Loaded_MediumEcpm, "MediumBanner_Loaded_MediumEcpm",
     "Admob_MB_Loaded_M_Ecpm"},
    {46, AdmobEvents::MediumBanner_Loaded_LowEcpm, "MediumBanner_Loaded_LowEcpm", "Admob_MB_Loaded_L_Ecpm"},
    {47, AdmobEvents::MediumBanner_Displayed_HighEcpm, "MediumBanner_Displayed_HighEcpm",
     "Admob_MB_Displayed_H_Ecpm"},
    {48, AdmobEvents::MediumBanner_Displayed_MediumEcpm, "MediumBanner_Displayed_MediumEcpm",
     "Admob_MB_Displayed_M_Ecpm"},
    {49, AdmobEvents::MediumBanner_Displayed_LowEcpm, "MediumBanner_Displayed_LowEcpm",
     "Admob_MB_Displayed_L_Ecpm"},
    {50, AdmobEvents::MediumBanner_NoInventory_HighEcpm, "MediumBanner_NoInventory_HighEcpm",
     "Admob_MB_NoInventory_H_Ecpm"},
    {51, AdmobEvents::MediumBanner_NoInventory_MediumEcpm, "MediumBanner_NoInventory_MediumEcpm",
     "Admob_MB_NoInventory_M_Ecpm"},
    {52, AdmobEvents::MediumBanner_NoInventory_LowEcpm, "MediumBanner_NoInventory_LowEcpm",
     "Admob_MB_NoInventory_L_Ecpm"},
    {53, AdmobEvents::LoadRewardedVideo_High_Ecpm, "LoadRewardedVideo_High_Ecpm",
     "Admob_rAd_LoadRequest_H_Ecpm"},
    {54, AdmobEvents::LoadRewardedVideo_Medium_Ecpm, "LoadRewardedVideo_Medium_Ecpm",
     "Admob_rAd_LoadRequest_M_Ecpm"},
    {55, AdmobEvents::LoadRewardedVideo_Low_Ecpm, "LoadRewardedVideo_Low_Ecpm",
     "Admob_rAd_LoadRequest_L_Ecpm"},
    {56, AdmobEvents::ShowRewardedVideo_High_Ecpm, "ShowRewardedVideo_High_Ecpm",
     "Admob_rAd_ShowCall_H_Ecpm"},
    {57, AdmobEvents::ShowRewardedVideo_Medium_Ecpm, "ShowRewardedVideo_Medium_Ecpm",
     "Admob_rAd_ShowCall_M_Ecpm"},
    {58, AdmobEvents::ShowRewardedVideo_Low_Ecpm, "ShowRewardedVideo_Low_Ecpm", "Admob_rAd_ShowCall_L_Ecpm"},
    {59, AdmobEvents::RewardedVideo_WillDisplay_High_Ecpm, "RewardedVideo_WillDisplay_High_Ecpm",
     "Admob_rAd_WillDisplay_H_Ecpm"},
    {60, AdmobEvents::RewardedVideo_WillDisplay_Medium_Ecpm, "RewardedVideo_WillDisplay_Medium_Ecpm",
     "Admob_rAd_WillDisplay_M_Ecpm"},
    {61, AdmobEvents::RewardedVideo_WillDisplay_Low_Ecpm, "RewardedVideo_WillDisplay_Low_Ecpm",
     "Admob_rAd_WillDisplay_L_Ecpm"},
    {62, AdmobEvents::RewardedVideo_Displayed_High_Ecpm, "RewardedVideo_Displayed_High_Ecpm",
     "Admob_rAd_Displayed_H_Ecpm"},
    {63, AdmobEvents::RewardedVideo_Displayed_Medium_Ecpm, "RewardedVideo_Displayed_Medium_Ecpm",
     "Admob_rAd_Displayed_M_Ecpm"},
    {64, AdmobEvents::RewardedVideo_Displayed_Low_Ecpm, "RewardedVideo_Displayed_Low_Ecpm",
     "Admob_rAd_Displayed_L_Ecpm"},
    {65, AdmobEvents::RewardedVideo_NoInventory_High_Ecpm, "RewardedVideo_NoInventory_High_Ecpm",
     "Admob_rAd_NoInventery_H_Ecpm"},
    {66, AdmobEvents::RewardedVideo_NoInventory_Medium_Ecpm, "RewardedVideo_NoInventory_Medium_Ecpm",
     "Admob_rAd_NoInventery_M_Ecpm"},
    {67, AdmobEvents::RewardedVideo_NoInventory_Low_Ecpm, "RewardedVideo_NoInventory_Low_Ecpm",
     "Admob_rAd_NoInventery_L_Ecpm"},
    {68, AdmobEvents::RewardedVideo_Closed_High_Ecpm, "RewardedVideo_Closed_High_Ecpm",
     "Admob_rAd_Closed_H_Ecpm"},
    {69, AdmobEvents::RewardedVideo_Closed_Medium_Ecpm, "RewardedVideo_Closed_Medium_Ecpm",
     "Admob_rAd_Closed_M_Ecpm"},
    {70, AdmobEvents::RewardedVideo_Closed_Low_Ecpm, "RewardedVideo_Closed_Low_Ecpm",
     "Admob_rAd_Closed_L_Ecpm"},
    {71, AdmobEvents::RewardedVideo_Loaded_High_Ecpm, "RewardedVideo_Loaded_High_Ecpm",
     "Admob_rAd_Loaded_H_Ecpm"},
    {72, AdmobEvents::RewardedVideo_Loaded_Medium_Ecpm, "RewardedVideo_Loaded_Medium_Ecpm",
     "Admob_rAd_Loaded_M_Ecpm"},
    {73, AdmobEvents::RewardedVideo_Loaded_Low_Ecpm, "RewardedVideo_Loaded_Low_Ecpm",
     "Admob_rAd_Loaded_L_Ecpm"},
    {74, AdmobEvents::RewardedAdReward_H_ECPM, "RewardedAdReward_H_ECPM", nullptr},
    {75, AdmobEvents::RewardedAdReward_M_ECPM, "RewardedAdReward_M_ECPM", nullptr},
    {76, AdmobEvents::RewardedAdReward_L_ECPM, "RewardedAdReward_L_ECPM", nullptr},
    {77, AdmobEvents::LoadRewardedInterstitialAd_H_ECPM, "LoadRewardedInterstitialAd_H_ECPM",
     "Admob_riAd_LoadRequest_H_Ecpm"},
    {78, AdmobEvents::LoadRewardedInterstitialAd_M_ECPM, "LoadRewardedInterstitialAd_M_ECPM",
     "Admob_riAd_LoadRequest_M_Ecpm"},
    {79, AdmobEvents::LoadRewardedInterstitialAd_L_ECPM, "LoadRewardedInterstitialAd_L_ECPM",
     "Admob_riAd_LoadRequest_L_Ecpm"},
    {80, AdmobEvents::ShowRewardedInterstitialAd_H_ECPM, "ShowRewardedInterstitialAd_H_ECPM",
     "Admob_riAd_ShowCall_H_Ecpm"},
    {81, AdmobEvents::ShowRewardedInterstitialAd_M_ECPM, "ShowRewardedInterstitialAd_M_ECPM",
     "Admob_riAd_ShowCall_M_Ecpm"},
    {82, AdmobEvents::ShowRewardedInterstitialAd_L_ECPM, "ShowRewardedInterstitialAd_L_ECPM",
     "Admob_riAd_ShowCall_L_Ecpm"},
    {83, AdmobEvents::RewardedInterstitialNoInventory_H_ECPM, "RewardedInterstitialNoInventory_H_ECPM",
     "Admob_riAd_NoInventery_H_Ecpm"},
    {84, AdmobEvents::RewardedInterstitialNoInventory_M_ECPM, "RewardedInterstitialNoInventory_M_ECPM",
     "Admob_riAd_NoInventery_M_Ecpm"},
    {85, AdmobEvents::RewardedInterstitialNoInventory_L_ECPM, "RewardedInterstitialNoInventory_L_ECPM",
     "Admob_riAd_NoInventery_L_Ecpm"},
    {86, AdmobEvents::RewardedInterstitialAdDisplayed_H_ECPM, "RewardedInterstitialAdDisplayed_H_ECPM",
     "Admob_riAd_Displayed_H_Ecpm"},
    {87, AdmobEvents::RewardedInterstitialAdClosed_H_ECPM, "RewardedInterstitialAdClosed_H_ECPM",
     "Admob_riAd_Closed_H_Ecpm"},
    {88, AdmobEvents::RewardedInterstitialAdReward_H_ECPM, "RewardedInterstitialAdReward_H_ECPM", nullptr},
    {89, AdmobEvents::RewardedInterstitialAdDisplayed_M_ECPM, "RewardedInterstitialAdDisplayed_M_ECPM",
     "Admob_riAd_Displayed_M_Ecpm"},
    {90, AdmobEvents::RewardedInterstitialAdClosed_M_ECPM, "RewardedInterstitialAdClosed_M_ECPM",
     "Admob_riAd_Closed_M_Ecpm"},
    {91, AdmobEvents::RewardedInterstitialAdReward_M_ECPM, "RewardedInterstitialAdReward_M_ECPM", nullptr},
    {92, AdmobEvents::RewardedInterstitialAdDisplayed_L_ECPM, "RewardedInterstitialAdDisplayed_L_ECPM",
     "Admob_riAd_Displayed_L_Ecpm"},
    {93, AdmobEvents::RewardedInterstitialAdClosed_L_ECPM, "RewardedInterstitialAdClosed_L_ECPM",
     "Admob_riAd_Closed_L_Ecpm"},
    {94, AdmobEvents::RewardedInterstitialAdReward_L_ECPM, "RewardedInterstitialAdReward_L_ECPM", nullptr},
};

TEST(AdmobEvents, EveryValueHasItsNumberNameAndAnalyticsName) {
    ASSERT_EQ(std::size(kEvents), static_cast<std::size_t>(kAdmobEventCount));
    engine::StaticState::resetAll();
    std::vector<std::string> sent;
    AnalyticsObserverScope observe([&](const std::string& name) { sent.push_back(name); });
    for (const EventRow& row : kEvents) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(static_cast<int>(row.event), row.value);
        EXPECT_EQ(eventName(row.event), row.name);

        sent.clear();
        Admob_LogHelper::LogSender(row.event);
        if (row.analytics == nullptr) {
            EXPECT_TRUE(sent.empty()) << "handed on " << sent.front();
        } else {
            EXPECT_EQ(sent, std::vector<std::string>{row.analytics});
        }
    }
}

TEST(AdmobEvents, SinkCountsEachNameItHandsOn) {
    engine::StaticState::resetAll();
    Admob_LogHelper::LogSender(AdmobEvents::Interstitial_WillDisplay_High_Ecpm);
    Admob_LogHelper::LogSender(AdmobEvents::Interstitial_WillDisplay_High_Ecpm);
    Admob_LogHelper::LogSender(AdmobEvents::RewardedInterstitialAdReward_H_ECPM);
    EXPECT_EQ(Admob_LogHelper::sentCount("Admob_iAd_WillDisplay_H_Ecpm"), 2);
    EXPECT_EQ(Admob_LogHelper::sentTotal(), 2);
    engine::StaticState::resetAll();
    EXPECT_EQ(Admob_LogHelper::sentTotal(), 0);
}

TEST(AdmobEvents, RegistryKnowsTheMembersByName) {
    const auto* members = engine::EnumRegistry::members(typeid(AdmobEvents));
    ASSERT_NE(members, nullptr);
    ASSERT_EQ(members->size(), std::size(kEvents));
    for (const EventRow& row : kEvents) {
        EXPECT_EQ((*members)[static_cast<std::size_t>(row.value)].second, row.name);
    }
}

}  // namespace
}  // namespace stampede
