/*
 * Makes a full round of AdMob and Pelora calls, then compares the operation names found in the
 * ledger with those declared for each network. Both sides are turned into sets, so repeats and
 * order do not count, only whether a name occurs. A newly declared operation therefore needs a
 * call added to the test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SdkTestSupport.h"
#include "sdk/Operations.h"

// Scripts count SDK calls by the names in sdk/Operations.h; every call the
// simulated networks record must be one of them, and each of them must be
// recorded by some call, or a script could count a name that never moves.
namespace stampede::sdk::test {
namespace {

using SdkOperationNamesTest = SdkTest;

// Keeps the calls of one network and leaves out callbacks, which share the ledger.
std::set<std::string> recordedCalls(const std::string& network) {
    std::set<std::string> names;
    for (const LedgerEntry& entry : Networks::ledger()) {
        if (entry.type == LedgerEntry::Type::Call && entry.network == network) names.insert(entry.operation);
    }
    return names;
}

std::set<std::string> declared(const std::string& network) {
    // Held in a local so that begin and end come from the same object.
    const auto names = operationNames(network);
    return {names.begin(), names.end()};
}

TEST_F(SdkOperationNamesTest, EveryCallTheGameCanMakeIsRecordedUnderADeclaredName) {
    MobileAds::Initialize([](const InitializationStatus&) {});
    // Each unit fills after 0.1, well within the 0.6 waited below.
    for (const char* unit : {"I", "R", "RI", "O"}) admob().setBehaviour(unit, UnitBehaviour::fill(0.1));
    LoadResult<InterstitialAd> interstitial;
    LoadResult<RewardedAd> rewarded;
    LoadResult<RewardedInterstitialAd> rewardedInterstitial;
    LoadResult<AppOpenAd> appOpen;
    InterstitialAd::Load("I", AdRequest{}, interstitial.callback());
    RewardedAd::Load("R", AdRequest{}, rewarded.callback());
    RewardedInterstitialAd::Load("RI", AdRequest{}, rewardedInterstitial.callback());
    AppOpenAd::Load("O", ScreenOrientation::Portrait, AdRequest{}, appOpen.callback());
    advance(0.6);
    // The ads are dereferenced from here on, so a missing one has to end the test.
    ASSERT_TRUE(interstitial.ad && rewarded.ad && rewardedInterstitial.ad && appOpen.ad);
    interstitial.ad->Show();
    // Each ad is closed before the next is shown, since an ad still on screen can make another
    // show fail.
    Networks::closeShownAd();
    rewarded.ad->Show([](Reward) {});
    Networks::closeShownAd();
    rewardedInterstitial.ad->Show([](Reward) {});
    Networks::closeShownAd();
    appOpen.ad->Show();
    Networks::closeShownAd();
    // The list needs a single element type, hence the conversion of each ad to its base class.
    for (const auto& ad :
         {std::shared_ptr<FullScreenAd>(interstitial.ad), std::shared_ptr<FullScreenAd>(rewarded.ad),
          std::shared_ptr<FullScreenAd>(rewardedInterstitial.ad), std::shared_ptr<FullScreenAd>(appOpen.ad)})
        ad->Destroy();
    {
        BannerView banner("B", AdSize::Banner, AdPosition::Top);
        banner.LoadAd(AdRequest{});
        banner.Show();
        banner.Hide();
        banner.SetPosition(AdPosition::Bottom);
        banner.Destroy();
    }
    PeloraRecorder recorder;
    Pelora::Initialize("game-1", true, &recorder);
    Pelora::Load("video", &recorder);
    // No time has passed since Initialize and Load, so no ad need be ready. The call is what is
    // compared, not its result.
    Pelora::Show("video", &recorder);
    step();

    const std::set<std::string> admobCalls = recordedCalls("admob");
    const std::set<std::string> admobNames = declared("admob");
    EXPECT_EQ(admobCalls, admobNames);
    EXPECT_EQ(recordedCalls("pelora"), declared("pelora"));
    // A network without declared names gives an empty set.
    EXPECT_TRUE(declared("unknown").empty());
}

}  // namespace
}  // namespace stampede::sdk::test
