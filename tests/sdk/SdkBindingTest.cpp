/*
 * Installs recording backends in place of the ad networks and checks what the SDK classes pass on
 * to them. The backends, ads and banners write to one shared log, which each test compares with an
 * exact ordered list, so a missing, extra or misplaced call fails. The AdMob fakes run their
 * callbacks before returning, so no clock has to be moved. The fixture puts the previous backends
 * back after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/Admob.h"
#include "sdk/Backends.h"
#include "sdk/Pelora.h"

// The SDK classes reach the networks only through the installed binding, so
// a phone build can put the real SDKs behind them without the game noticing.
namespace stampede::sdk::test {
namespace {

// Log shared by reference among the fakes, so the order of calls across different objects is kept.
// It must outlive each of them.
struct Calls {
    std::vector<std::string> seen;
};

class RecordingAd : public FullScreenAdHandle {
public:
    RecordingAd(Calls& calls, std::string unit) : calls_(calls), unit_(std::move(unit)) {}
    // Depends on destroy alone: showing the ad does not use it up here.
    bool canShow() const override { return !destroyed; }
    void destroy() override {
        calls_.seen.push_back("destroy " + unit_);
        destroyed = true;
    }
    ResponseInfo responseInfo() const override { return ResponseInfo("id", "adapter", "text"); }
    const std::string& unit() const override { return unit_; }
    // Logs the id of the ad passed in, not the handle's own unit, so handing over the wrong ad
    // would show in the log. The reward is paid before show returns, and skipped when no callback
    // was given.
    void show(const std::shared_ptr<FullScreenAd>& ad, std::function<void(Reward)> onReward) override {
        calls_.seen.push_back("show " + ad->GetAdUnitID());
        shownBy = ad.get();
        if (onReward) onReward(Reward{"coins", 5});
    }

    bool destroyed = false;
    // Kept to compare addresses; it does not keep the ad alive.
    const FullScreenAd* shownBy = nullptr;

private:
    Calls& calls_;
    std::string unit_;
};

class RecordingBanner : public BannerHandle {
public:
    RecordingBanner(Calls& calls, std::string unit) : calls_(calls), unit_(std::move(unit)) {}
    // Logged apart from destroy, so a test can tell that the handle itself was released and not
    // merely told to stop.
    ~RecordingBanner() override { calls_.seen.push_back("banner gone"); }
    void load() override { calls_.seen.push_back("banner load"); }
    // Showing, hiding and moving change fields without logging, so the expected lists do not
    // mention them; tests read them back through the view.
    void show() override { shown_ = true; }
    void hide() override { shown_ = false; }
    void setPosition(AdPosition position) override { position_ = position; }
    void destroy() override { calls_.seen.push_back("banner destroy"); }
    const std::string& unit() const override { return unit_; }
    AdSize size() const override { return AdSize::Banner; }
    AdPosition position() const override { return position_; }
    bool visible() const override { return shown_; }
    ResponseInfo responseInfo() const override { return {}; }

private:
    Calls& calls_;
    std::string unit_;
    bool shown_ = false;
    AdPosition position_ = AdPosition::Top;
};

class RecordingAdmob : public AdmobBackend {
public:
    explicit RecordingAdmob(Calls& calls) : calls_(calls) {}
    void initialize(std::function<void(const InitializationStatus&)> onComplete) override {
        calls_.seen.push_back("initialize");
        onComplete(InitializationStatus());
    }
    // Logs the format as a number and the orientation only when there is one: "load 3 open
    // Portrait" against "load 0 inter". The callback gets either a null ad with an error or an ad
    // with no error.
    void load(AdFormat format, const std::string& unit, std::optional<ScreenOrientation> orientation,
              LoadCallback onLoaded) override {
        calls_.seen.push_back("load " + std::to_string(static_cast<int>(format)) + " " + unit +
                              (orientation ? std::string(" ") + toString(*orientation) : ""));
        if (unit.empty()) {
            onLoaded(nullptr, LoadAdError(AdError::kInvalidRequest, "empty"));
            return;
        }
        // Shared with the SDK's ad, so a test can still inspect the handle after the load.
        lastAd = std::make_shared<RecordingAd>(calls_, unit);
        onLoaded(lastAd, std::nullopt);
    }
    // The caller owns the returned handle, so its "banner gone" line marks when the view lets go
    // of it.
    std::unique_ptr<BannerHandle> createBanner(BannerView&, const std::string& unit, AdSize,
                                               AdPosition) override {
        calls_.seen.push_back("banner " + unit);
        return std::make_unique<RecordingBanner>(calls_, unit);
    }

    std::shared_ptr<RecordingAd> lastAd;

private:
    Calls& calls_;
};

class RecordingPelora : public PeloraBackend {
public:
    explicit RecordingPelora(Calls& calls) : calls_(calls) {}
    // The Pelora fakes never call their listeners, so the tests can pass null and check forwarding
    // alone.
    void initialize(const std::string& gameId, bool testMode, IPeloraInitializationListener*) override {
        calls_.seen.push_back("pelora initialize " + gameId + (testMode ? " test" : ""));
    }
    bool isInitialized() override { return true; }
    void load(const std::string& unitId, IPeloraLoadListener*) override {
        calls_.seen.push_back("pelora load " + unitId);
    }
    void show(const std::string& unitId, IPeloraShowListener*) override {
        calls_.seen.push_back("pelora show " + unitId);
    }

private:
    Calls& calls_;
};

class SdkBindingTest : public ::testing::Test {
protected:
    // installBackends returns the pair it replaces, which TearDown needs to restore.
    void SetUp() override { previous_ = installBackends(admob, pelora); }
    // Runs before the fixture's members are destroyed, so the binding is not left pointing at dead
    // fakes.
    void TearDown() override { installBackends(*previous_.admob, *previous_.pelora); }

    // Declared before the backends that refer to it: members are destroyed in reverse order, so
    // the log goes last.
    Calls calls;
    RecordingAdmob admob{calls};
    RecordingPelora pelora{calls};

private:
    Backends previous_;
};

TEST_F(SdkBindingTest, FullScreenAdsAreLoadedShownAndDestroyedThroughTheBinding) {
    std::shared_ptr<RewardedAd> ad;
    // The fake answers inside Load, so ad is already set when the next statement runs.
    RewardedAd::Load("rewarded-unit", AdRequest(), [&](std::shared_ptr<RewardedAd> loaded, auto error) {
        EXPECT_FALSE(error);
        ad = std::move(loaded);
    });
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->GetAdUnitID(), "rewarded-unit");
    EXPECT_TRUE(ad->CanShowAd());

    std::optional<Reward> paid;
    ad->Show([&](Reward reward) { paid = reward; });
    // The binding is handed the very ad the game holds, to raise its events on.
    EXPECT_EQ(admob.lastAd->shownBy, ad.get());
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->amount, 5.0);

    ad->Destroy();
    // The answer comes from the handle, whose flag Destroy has just set.
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"load 1 rewarded-unit", "show rewarded-unit",
                                                    "destroy rewarded-unit"}));
}

TEST_F(SdkBindingTest, EachKindIsAskedForWithItsFormatAndAFailedLoadHandsOverNoAd) {
    // These callbacks are empty because only the log matters. It shows formats 3, 0 and 2 here;
    // the rewarded ad in the test above is 1.
    AppOpenAd::Load("open", ScreenOrientation::Portrait, AdRequest(), [](auto, auto) {});
    InterstitialAd::Load("inter", AdRequest(), [](auto, auto) {});
    RewardedInterstitialAd::Load("ri", AdRequest(), [](auto, auto) {});
    // Without this flag a callback that never ran would skip its checks and the test would still
    // pass.
    bool answered = false;
    InterstitialAd::Load("", AdRequest(), [&](std::shared_ptr<InterstitialAd> loaded, auto error) {
        answered = true;
        EXPECT_EQ(loaded, nullptr);
        // Returns from the lambda alone, which is enough to protect the dereference on the next
        // line.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->GetCode(), AdError::kInvalidRequest);
    });
    EXPECT_TRUE(answered);
    EXPECT_EQ(calls.seen,
              (std::vector<std::string>{"load 3 open Portrait", "load 0 inter", "load 2 ri", "load 0 "}));
}

TEST_F(SdkBindingTest, BannerViewsAndPeloraForwardToTheBindingAndADeletedViewLetsGoOfItsBanner) {
    MobileAds::Initialize([](const InitializationStatus&) {});
    {
        // The inner scope deletes the view before the Pelora calls, so "banner gone" must come
        // ahead of their lines in the log.
        BannerView view("banner-unit", AdSize::Banner, AdPosition::Bottom);
        view.LoadAd(AdRequest());
        view.Show();
        EXPECT_TRUE(view.IsVisible());
        view.SetPosition(AdPosition::Top);
        EXPECT_EQ(view.GetPosition(), AdPosition::Top);
        view.Destroy();
    }
    Pelora::Initialize("game", true, nullptr);
    Pelora::Load("video", nullptr);
    Pelora::Show("video", nullptr);
    EXPECT_EQ(calls.seen,
              (std::vector<std::string>{"initialize", "banner banner-unit", "banner load", "banner destroy",
                                        "banner gone", "pelora initialize game test", "pelora load video",
                                        "pelora show video"}));
}

}  // namespace
}  // namespace stampede::sdk::test
