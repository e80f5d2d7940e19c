#include <gtest/gtest.h>

#include <string>

#include "ads/AdTestSupport.h"
#include "ads/AdsCall.h"
#include "core/DataController.h"
#include "engine/Registry.h"

namespace stampede::test {
namespace {

class AdsCallTest : public AdsFixture {
public:
    AdmobAdsManager& startWithFacade() {
        AdmobAdsManager& manager = startedManager([](AdmobAdsManager& m) {
            m.gameObject().AddComponent<DataController>();
            m.gameObject().AddComponent<AdsCall>();
        });
        advance(2.0);
        return manager;
    }
    static void call(const std::string& operation) {
        AdsCall* facade = AdsCall::instance();
        ASSERT_NE(facade, nullptr);
        const engine::OperationInfo* op =
            engine::Registry::findOperation(*engine::Registry::find("AdsCall"), operation);
        ASSERT_NE(op, nullptr) << operation;
        op->invoke(facade, {});
    }
};

// Each facade operation and the SDK call it leads to once everything has
// loaded (the manager picks the network; the names do not).
struct Mapping {
    const char* operation;
    const char* sdkCall;
    int calls;
    std::string ADMobID::*unit = nullptr;  // one of the units it must reach
};
const Mapping kMappings[] = {
    {"ShowNormalBanners", "banner.show", 2, &ADMobID::SmallBanner_R_Medium_Ecpm},
    {"ShowLoadingBanners", "banner.show", 2, &ADMobID::Loading_Banner_L_Medium_Ecpm},
    {"HideNormalBanners", "banner.hide", 2, &ADMobID::SmallBanner_L_Medium_Ecpm},
    {"HideLoadingBanners", "banner.hide", 2, &ADMobID::Loading_Banner_R_Medium_Ecpm},
    {"ShowLargeBanner", "banner.show", 1, &ADMobID::MediumBanner_Medium_Ecpm},
    {"HideLargeBanner", "banner.hide", 1, &ADMobID::MediumBanner_Medium_Ecpm},
    {"ShowAlternatePelora_AdmobInterstitial", "interstitial.show", 1},
    {"ShowAlternatePelora_AdmobInterstitialMenu", "interstitial.show", 1},
    {"PeloraVideo", "interstitial.show", 1},
    {"AdmobRewardedAd", "rewarded.show", 1},
    {"AdmobRewardedInterstitialAd", "rewarded.show", 1},
    {"PeloraRewardedAd", "rewarded.show", 1},
    {"ShowAdmob_PeloraRewarded", "rewarded.show", 1},
    {"ShowRewardedInterstitial", "rewarded.show", 1},
};

TEST_F(AdsCallTest, EachOperationAsksTheManagerWhenOnlineAndNothingOffline) {
    for (bool online : {true, false}) {
        for (const Mapping& mapping : kMappings) {
            SCOPED_TRACE(std::string(mapping.operation) + (online ? " online" : " offline"));
            TearDown();
            SetUp();
            startWithFacade();
            setOnline(online);
            const int before = sdk::Networks::calls("admob", mapping.sdkCall);
            const std::string unit = mapping.unit ? ids.*mapping.unit : std::string();
            const int beforeOnUnit = mapping.unit ? sdk::Networks::calls("admob", mapping.sdkCall, unit) : 0;
            call(mapping.operation);
            EXPECT_EQ(sdk::Networks::calls("admob", mapping.sdkCall) - before, online ? mapping.calls : 0);
            if (mapping.unit) {
                EXPECT_EQ(sdk::Networks::calls("admob", mapping.sdkCall, unit) - beforeOnUnit,
                          online ? 1 : 0);
            }
            setOnline(true);
        }
    }
}

TEST_F(AdsCallTest, WithoutAnAdManagerEveryOperationDoesNothing) {
    loadScene("Menu", [](engine::Scene&) { engine::GameObject::Create("Facade").AddComponent<AdsCall>(); });
    for (const Mapping& mapping : kMappings) call(mapping.operation);
    step();
    EXPECT_TRUE(sdk::Networks::ledger().empty());
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(AdsCallTest, TheRewardIsPaidOfflineToo) {
    startWithFacade();
    setOnline(false);
    call("OnCompleteRewarded");
    EXPECT_EQ(DataController::instance()->coins(), 100 + AdsCall::kRewardCoins);
}

}  // namespace
}  // namespace stampede::test
