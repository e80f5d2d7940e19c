#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdTestSupport.h"
#include "ads/Admob_LogHelper.h"

namespace stampede::test {
namespace {

using sdk::UnitBehaviour;
using M = AdmobAdsManager;

// What the medium rectangles say, in order: analytics names and debug lines.
class Said {
public:
    std::vector<std::string> take() { return std::exchange(said_, {}); }

private:
    std::vector<std::string> said_;
    AnalyticsObserverScope analytics_{[this](const std::string& name) { said_.push_back(name); }};
    LoggingObserverScope lines_{[this](const std::string& line) {
        if (line.find("mediumBanner") != std::string::npos || line.rfind("Medium Banner", 0) == 0)
            said_.push_back(line);
    }};
};

std::string name(AdmobEvents event) { return analyticsName(event).value_or("?"); }

class MediumRectangleTest : public AdsFixture {
public:
    using AdsFixture::ids;
    using AdsFixture::script;

    void settle(double seconds = 2.0) {
        runUntil([] { return false; }, seconds);
    }
    static bool visible(const std::string& unit) {
        for (const auto& banner : sdk::Networks::admob().banners())
            if (banner.unit == unit && banner.shown) return true;
        return false;
    }
    static AdPosition placeOf(const std::string& unit) {
        for (const auto& banner : sdk::Networks::admob().banners())
            if (banner.unit == unit) return banner.position;
        return AdPosition::Center;
    }
};

TEST_F(MediumRectangleTest, AFirstMediumFailureReportsNoInventoryThenTheLowLoad) {
    script(ids.MediumBanner_Medium_Ecpm, UnitBehaviour::noFill());
    Said said;
    startedManager();
    settle();
    const std::vector<std::string> expected{
        name(AdmobEvents::MediumBanner_NoInventory_MediumEcpm),
        name(AdmobEvents::MediumBanner_Load_LowEcpm),
        name(AdmobEvents::MediumBanner_Loaded_LowEcpm),
    };
    std::vector<std::string> medium;  // the medium rectangle's analytics only
    for (const auto& item : said.take())
        if (item.find("_MB_") != std::string::npos) medium.push_back(item);
    EXPECT_EQ(medium, expected);
    EXPECT_EQ(Handler::mediumBannerStatus, AdsLoadingStatus::Loaded);
}

TEST_F(MediumRectangleTest, ShowReportsItsTierAlsoWithoutAViewAndIgnoresThePositionAsked) {
    M& manager = startedManager();
    settle();
    Said said;
    manager.ShowMediumBanner(AdPosition::Top);
    EXPECT_EQ(said.take(), std::vector<std::string>{name(AdmobEvents::MediumBanner_Show_MediumEcpm)});
    EXPECT_TRUE(visible(ids.MediumBanner_Medium_Ecpm));
    EXPECT_EQ(placeOf(ids.MediumBanner_Medium_Ecpm), AdPosition::BottomLeft);

    // The loaded medium view fails on a refresh: low tier, no low view yet.
    script(ids.MediumBanner_Medium_Ecpm, UnitBehaviour::noFill());
    sdk::Networks::admob().refreshBanners(ids.MediumBanner_Medium_Ecpm);
    settle();
    said.take();
    manager.ShowMediumBanner(AdPosition::Center);
    EXPECT_EQ(said.take(), std::vector<std::string>{name(AdmobEvents::MediumBanner_Show_LowEcpm)});
    // No hide first: the medium view keeps showing (its old ad), nothing new appears.
    EXPECT_TRUE(visible(ids.MediumBanner_Medium_Ecpm));
    EXPECT_EQ(sdk::Networks::calls("admob", "banner.create", ids.MediumBanner_Low_Ecpm), 0);

    // The next interval show reloads (intervals 0): the low view comes up
    // visible next to the medium one, and one hide hides both.
    manager.ShowLargeBanner();
    settle();
    EXPECT_TRUE(visible(ids.MediumBanner_Low_Ecpm));
    EXPECT_TRUE(visible(ids.MediumBanner_Medium_Ecpm));
    EXPECT_EQ(placeOf(ids.MediumBanner_Low_Ecpm), AdPosition::BottomLeft);
    manager.HideMediumBannerEvent();
    EXPECT_FALSE(visible(ids.MediumBanner_Low_Ecpm));
    EXPECT_FALSE(visible(ids.MediumBanner_Medium_Ecpm));
    EXPECT_EQ(said.take().back(), "QV >> Admob:mediumBanner:Hide_M_Ecpm");
}

TEST_F(MediumRectangleTest, MediumBannerTwoSitsAtItsOwnPlaceOnBothTiers) {
    script(ids.MediumBanner2_Medium_Ecpm, UnitBehaviour::noFill());
    M& manager = startedManager();
    settle();
    EXPECT_EQ(sdk::Networks::calls("admob", "banner.create", ids.MediumBanner2_Medium_Ecpm), 0);
    manager.ShowLargeBanner2();
    settle();
    manager.ShowLargeBanner2();
    EXPECT_EQ(placeOf(ids.MediumBanner2_Medium_Ecpm), AdPosition::BottomRight);
    EXPECT_EQ(placeOf(ids.MediumBanner2_Low_Ecpm), AdPosition::BottomRight);
    EXPECT_TRUE(visible(ids.MediumBanner2_Low_Ecpm));
    // The twin's counter is its own.
    EXPECT_EQ(manager.counter3(), 0);
    manager.HideLargeBanner2();
    EXPECT_FALSE(visible(ids.MediumBanner2_Low_Ecpm));
}

TEST_F(MediumRectangleTest, BeforeAdmobStartsAShowReportsAndShowsNothing) {
    sdk::Networks::admob().setInitBehaviour({sdk::InitOutcome::Never, 0.0});
    M& manager = startedManager();
    manager.LoadMediumBanner();  // loads do not wait for AdMob
    settle();
    Said said;
    manager.ShowLargeBanner();
    EXPECT_TRUE(said.take().empty());
    EXPECT_FALSE(visible(ids.MediumBanner_Medium_Ecpm));
    // A hide with nothing shown only writes its line.
    manager.HideLargeBanner();
    EXPECT_EQ(said.take(), std::vector<std::string>{"QV >> Admob:mediumBanner:Hide_M_Ecpm"});
}

TEST_F(MediumRectangleTest, ATappedBannerReportsItsDisplayAndTheLowCloseWritesALine) {
    for (bool low : {false, true}) {
        SCOPED_TRACE(low ? "low tier" : "medium tier");
        TearDown();
        SetUp();
        if (low) script(ids.MediumBanner_Medium_Ecpm, UnitBehaviour::noFill());
        const std::string unit = low ? ids.MediumBanner_Low_Ecpm : ids.MediumBanner_Medium_Ecpm;
        M& manager = startedManager();
        settle();
        manager.ShowLargeBanner();
        step();
        Said said;
        ASSERT_TRUE(sdk::Networks::admob().clickBanner(unit));
        step();
        sdk::Networks::closeShownAd();
        settle(0.5);
        std::vector<std::string> expected{name(low ? AdmobEvents::MediumBanner_Displayed_LowEcpm
                                                   : AdmobEvents::MediumBanner_Displayed_MediumEcpm)};
        if (low) expected.push_back("QV >> Admob:mediumBanner:Closed");
        EXPECT_EQ(said.take(), expected);
    }
}

TEST_F(MediumRectangleTest, PausingTheGameEveryTimeReloadsOnlyWhileNotLoaded) {
    script(ids.MediumBanner_Medium_Ecpm, UnitBehaviour::fill(1.0));
    M& manager = startedManager();
    // Still loading: a reload attempt leaves the pending request alone.
    manager.ShowLargeBanner();
    settle();
    manager.ShowLargeBanner();
    manager.ShowLargeBanner();
    EXPECT_EQ(sdk::Networks::calls("admob", "banner.create", ids.MediumBanner_Medium_Ecpm), 1);
    EXPECT_TRUE(manager.IsMediumBannerReady());
}

}  // namespace
}  // namespace stampede::test
