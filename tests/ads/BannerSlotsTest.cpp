#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdTestSupport.h"
#include "ads/Admob_LogHelper.h"
#include "engine/Registry.h"

namespace stampede::test {
namespace {

using S = AdsLoadingStatus;
using sdk::UnitBehaviour;
using M = AdmobAdsManager;

// What a test needs to know of one slot, by the names the game uses.
struct Slot {
    const char* name;
    void (M::*load)();
    void (M::*show)();
    void (M::*hide)();
    bool (M::*ready)();
    std::string ADMobID::*mediumUnit;
    std::string ADMobID::*lowUnit;
    AdPosition ADMobID::*position;
    bool* mediumTier;
    bool* lowTier;
    bool* loaded;
    S* status;
    const char* fallbackEntries;  // registry name of the entry count
    bool medium;                  // a medium rectangle
};

const Slot kSlots[] = {
    {"left small", &M::Load_Left_SmallBanner, &M::Show_Left_SmallBanner, &M::Hide_Left_SmallBannerEvent,
     &M::IsSmallFirstBannerReady, &ADMobID::SmallBanner_L_Medium_Ecpm, &ADMobID::Small_banners_L_Low_Ecpm,
     &ADMobID::bannerLeftPosition, &bannerSlotState(BannerSlotId::LeftSmall).mediumTier,
     &bannerSlotState(BannerSlotId::LeftSmall).lowTier, &bannerSlotState(BannerSlotId::LeftSmall).loaded,
     &Handler::smallBannerStatus, "First_Small_Banner_Low_Ecpm_Subscriptions", false},
    {"right small", &M::Load_Right_SmallBanner, &M::Show_Right_SmallBanner, &M::Hide_Right_SmallBannerEvent,
     &M::IsSecondBannerReady, &ADMobID::SmallBanner_R_Medium_Ecpm, &ADMobID::Small_banners_R_Low_Ecpm,
     &ADMobID::bannerRightPosition, &bannerSlotState(BannerSlotId::RightSmall).mediumTier,
     &bannerSlotState(BannerSlotId::RightSmall).lowTier, &bannerSlotState(BannerSlotId::RightSmall).loaded,
     &Handler::small2ndBannerStatus, "Second_Small_banner_Low_Ecpm_Subscriptions", false},
    {"left loading", &M::Load_Left_LoadingBanner, &M::Show_Left_LoadingBanner,
     &M::Hide_Left_LoadingBannerEvent, &M::IsLoadingFirstBannerReady, &ADMobID::Loading_Banner_L_Medium_Ecpm,
     &ADMobID::Loading_banners_L_Low_Ecpm, &ADMobID::loadingBannerLeftPosition,
     &bannerSlotState(BannerSlotId::LeftLoading).mediumTier,
     &bannerSlotState(BannerSlotId::LeftLoading).lowTier, &bannerSlotState(BannerSlotId::LeftLoading).loaded,
     &Handler::loadingLeftBannerStatus, "Left_Loading_Banner_Low_Ecpm_Subscriptions", false},
    {"right loading", &M::Load_Right_LoadingBanner, &M::Show_Right_LoadingBanner,
     &M::Hide_Right_LoadingBannerEvent, &M::IsLoadingSecondBannerReady,
     &ADMobID::Loading_Banner_R_Medium_Ecpm, &ADMobID::Loading_banners_R_Low_Ecpm,
     &ADMobID::loadingBannerRightPosition, &bannerSlotState(BannerSlotId::RightLoading).mediumTier,
     &bannerSlotState(BannerSlotId::RightLoading).lowTier,
     &bannerSlotState(BannerSlotId::RightLoading).loaded, &Handler::loadingRightBannerStatus,
     "Right_Loading_banner_Low_Ecpm_Subscriptions", false},
    {"medium banner", &M::LoadMediumBanner, nullptr, &M::HideMediumBannerEvent, &M::IsMediumBannerReady,
     &ADMobID::MediumBanner_Medium_Ecpm, &ADMobID::MediumBanner_Low_Ecpm, &ADMobID::mediumBannerPosition,
     &bannerSlotState(BannerSlotId::Medium).mediumTier, &bannerSlotState(BannerSlotId::Medium).lowTier,
     &bannerSlotState(BannerSlotId::Medium).loaded, &Handler::mediumBannerStatus,
     "MediumbannerLowEcpm_Subscriptions", true},
    {"medium banner 2", &M::LoadMediumBanner2, nullptr, &M::HideMediumBanner2Event, &M::IsMediumBanner2Ready,
     &ADMobID::MediumBanner2_Medium_Ecpm, &ADMobID::MediumBanner2_Low_Ecpm, &ADMobID::mediumBanner2Position,
     &bannerSlotState(BannerSlotId::Medium2).mediumTier, &bannerSlotState(BannerSlotId::Medium2).lowTier,
     &bannerSlotState(BannerSlotId::Medium2).loaded, &Handler::mediumBanner2Status,
     "Mediumbanner2LowEcpm_Subscriptions", true},
};

class BannerSlotsTest : public AdsFixture {
public:
    using AdsFixture::ids;
    using AdsFixture::script;
    using AdsFixture::step;

    void settle(double seconds = 2.0) {
        runUntil([] { return false; }, seconds);
    }
    static void show(M& m, const Slot& slot) {
        if (slot.show != nullptr) {
            (m.*slot.show)();
        } else if (slot.mediumUnit == &ADMobID::MediumBanner_Medium_Ecpm) {
            m.ShowMediumBanner(AdPosition::Center);
        } else {
            m.ShowMediumBanner2(AdPosition::Center);
        }
    }
    std::string mediumUnit(const Slot& slot) const { return ids.*slot.mediumUnit; }
    std::string lowUnit(const Slot& slot) const { return ids.*slot.lowUnit; }
    static int created(const std::string& unit) { return admobCalls("banner.create", unit); }
    static int entries(const Slot& slot) {
        const engine::ClassInfo* cls = engine::Registry::find("AdmobAdsManager");
        return std::get<int>(engine::Registry::findField(*cls, slot.fallbackEntries)->get(nullptr));
    }
    // The live views of `unit`.
    static std::vector<sdk::BannerInfo> views(const std::string& unit) {
        std::vector<sdk::BannerInfo> found;
        for (const auto& banner : sdk::Networks::admob().banners())
            if (banner.unit == unit) found.push_back(banner);
        return found;
    }
    static bool visible(const std::string& unit) {
        const auto found = views(unit);
        return std::any_of(found.begin(), found.end(), [](const auto& b) { return b.shown; });
    }
    static std::string state(const Slot& slot) {
        std::string tier = *slot.mediumTier ? "medium" : "";
        tier += *slot.lowTier ? "low" : "";
        return tier + (*slot.loaded ? ", loaded, " : ", not loaded, ") +
               std::string(statusName(*slot.status));
    }
    static const char* statusName(S status) {
        switch (status) {
            case S::NotLoaded:
                return "NotLoaded";
            case S::Loading:
                return "Loading";
            case S::Loaded:
                return "Loaded";
            case S::NoInventory:
                return "NoInventory";
        }
        return "?";
    }
    // The medium unit fails on its first load; the low unit answers with `low`.
    M& startWithMediumFailing(const Slot& slot, UnitBehaviour low = UnitBehaviour::fill()) {
        script(ids.*slot.mediumUnit, UnitBehaviour::noFill());
        script(ids.*slot.lowUnit, low);
        M& manager = startedManager();
        if (slot.mediumUnit == &ADMobID::MediumBanner2_Medium_Ecpm) manager.LoadMediumBanner2();
        settle();
        return manager;
    }
    M& started(const Slot& slot) {
        M& manager = startedManager();
        if (slot.mediumUnit == &ADMobID::MediumBanner2_Medium_Ecpm) manager.LoadMediumBanner2();
        settle();
        return manager;
    }
};

// ---------------------------------------------------------------- every slot

TEST_F(BannerSlotsTest, AFreshSlotHoldsNothingAndShowsNothing) {
    for (const Slot& slot : kSlots) {
        SCOPED_TRACE(slot.name);
        TearDown();
        SetUp();
        sdk::Networks::admob().setInitBehaviour({sdk::InitOutcome::Never, 0.0});
        M& manager = startedManager();
        EXPECT_EQ(state(slot), "medium, not loaded, NotLoaded");
        show(manager, slot);
        (manager.*slot.hide)();
        step();
        EXPECT_TRUE(sdk::Networks::admob().banners().empty());
        EXPECT_EQ(sdk::Networks::calls("admob", "banner.show"), 0);
    }
}

TEST_F(BannerSlotsTest, TheFirstLoadRequestsTheMediumUnitHiddenAtTheProductionPosition) {
    for (const Slot& slot : kSlots) {
        SCOPED_TRACE(slot.name);
        TearDown();
        SetUp();
        // Test units, but the places of the production asset.
        M& manager = startedManager([&](M& m) {
            m.ADMOB_ID.*slot.position = AdPosition::Center;
            m.AndroidAdmob_ID.*slot.position = AdPosition::Top;
        });
        if (slot.mediumUnit == &ADMobID::MediumBanner2_Medium_Ecpm) manager.LoadMediumBanner2();
        const auto made = views(mediumUnit(slot));
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].position, AdPosition::Top);
        EXPECT_EQ(made[0].size, slot.medium ? sdk::AdSize::MediumRectangle : sdk::AdSize::Banner);
        EXPECT_FALSE(made[0].shown);
        EXPECT_EQ(admobCalls("banner.load", mediumUnit(slot)), 1);
        EXPECT_EQ(entries(slot), 1);
        EXPECT_EQ(state(slot), "medium, not loaded, Loading");
        settle();
        EXPECT_EQ(state(slot), "medium, loaded, Loaded");
        EXPECT_TRUE((manager.*slot.ready)());
        EXPECT_EQ(entries(slot), 0);
        EXPECT_FALSE(visible(mediumUnit(slot)));
        show(manager, slot);
        EXPECT_TRUE(visible(mediumUnit(slot)));
        EXPECT_EQ(views(mediumUnit(slot))[0].position, AdPosition::Top);
    }
}

TEST_F(BannerSlotsTest, AMediumFailureOnTheFirstLoadRequestsTheLowUnitAtOnce) {
    for (const Slot& slot : kSlots) {
        SCOPED_TRACE(slot.name);
        TearDown();
        SetUp();
        M& manager = startWithMediumFailing(slot);
        EXPECT_EQ(created(lowUnit(slot)), 1);
        EXPECT_EQ(state(slot), "low, loaded, Loaded");
        // The medium view stays alive, hidden with the slot.
        EXPECT_EQ(views(mediumUnit(slot)).size(), 1u);
        show(manager, slot);
        EXPECT_TRUE(visible(lowUnit(slot)));
        (manager.*slot.hide)();
        EXPECT_FALSE(visible(lowUnit(slot)));
        EXPECT_FALSE(visible(mediumUnit(slot)));
        EXPECT_EQ(views(lowUnit(slot)).size(), 1u);
    }
}

TEST_F(BannerSlotsTest, AFailedLoadReadsNoInventoryOnSideSlotsAndNotLoadedOnMediumRectangles) {
    for (const Slot& slot : kSlots) {
        SCOPED_TRACE(slot.name);
        TearDown();
        SetUp();
        M& manager = startWithMediumFailing(slot, UnitBehaviour::noFill());
        const char* failed = slot.medium ? "NotLoaded" : "NoInventory";
        EXPECT_EQ(state(slot), std::string("low, not loaded, ") + failed);
        // Both units failed: a later load asks the low unit again, never the medium one.
        script(lowUnit(slot), UnitBehaviour::fill());
        (manager.*slot.load)();
        settle();
        EXPECT_EQ(created(mediumUnit(slot)), 1);
        EXPECT_EQ(created(lowUnit(slot)), 2);
        EXPECT_EQ(admobCalls("banner.destroy", lowUnit(slot)), 1);
        EXPECT_EQ(state(slot), "low, loaded, Loaded");
    }
}

TEST_F(BannerSlotsTest, ALoadWhileARequestIsPendingChangesNothing) {
    for (const Slot& slot : kSlots) {
        SCOPED_TRACE(slot.name);
        TearDown();
        SetUp();
        script(ids.*slot.mediumUnit, UnitBehaviour::noFill(1.0));
        M& manager = startedManager();
        if (slot.mediumUnit == &ADMobID::MediumBanner2_Medium_Ecpm) manager.LoadMediumBanner2();
        // Two more loads before the first answers: without the Loading mark
        // each would destroy the pending view and add a reload entry, and the
        // failure would then request the low unit three times.
        (manager.*slot.load)();
        (manager.*slot.load)();
        EXPECT_EQ(created(mediumUnit(slot)), 1);
        EXPECT_EQ(admobCalls("banner.destroy", mediumUnit(slot)), 0);
        EXPECT_EQ(entries(slot), 1);
        settle();
        EXPECT_EQ(created(lowUnit(slot)), 1);
        // A failure leaves its entry; only a medium ad that loads removes one.
        EXPECT_EQ(entries(slot), 1);
    }
}

TEST_F(BannerSlotsTest, ALoadedSlotIsNeverReloaded) {
    for (const Slot& slot : kSlots) {
        SCOPED_TRACE(slot.name);
        TearDown();
        SetUp();
        M& manager = started(slot);
        for (int i = 0; i < 5; ++i) (manager.*slot.load)();
        manager.ShowLeftRightBanners();
        manager.ShowLeftRightLoadingBanners();
        manager.ShowLargeBanner();
        manager.ShowLargeBanner2();
        EXPECT_EQ(created(mediumUnit(slot)), 1);
        EXPECT_EQ(admobCalls("banner.load", mediumUnit(slot)), 1);
    }
}

TEST_F(BannerSlotsTest, AMediumViewThatFailsAfterLoadingFallsWithoutALowRequest) {
    for (const Slot& slot : kSlots) {
        SCOPED_TRACE(slot.name);
        TearDown();
        SetUp();
        M& manager = started(slot);
        ASSERT_EQ(state(slot), "medium, loaded, Loaded");
        script(mediumUnit(slot), UnitBehaviour::noFill());
        sdk::Networks::admob().refreshBanners(mediumUnit(slot));
        settle();
        EXPECT_EQ(state(slot),
                  std::string("low, not loaded, ") + (slot.medium ? "NotLoaded" : "NoInventory"));
        EXPECT_EQ(created(lowUnit(slot)), 0);
        // Until then the slot shows nothing.
        show(manager, slot);
        EXPECT_FALSE(visible(lowUnit(slot)));
        (manager.*slot.load)();
        EXPECT_EQ(created(lowUnit(slot)), 1);
    }
}

TEST_F(BannerSlotsTest, AShowMakesAPendingViewVisibleAndTheAdFillsItOnArrival) {
    script(ids.SmallBanner_L_Medium_Ecpm, UnitBehaviour::fill(1.0));
    M& manager = startedManager();
    manager.Show_Left_SmallBanner();
    EXPECT_TRUE(visible(ids.SmallBanner_L_Medium_Ecpm));
    EXPECT_TRUE(sdk::Networks::admob().visibleBanners().empty());
    settle();
    EXPECT_EQ(sdk::Networks::admob().visibleBanners(),
              std::vector<std::string>{ids.SmallBanner_L_Medium_Ecpm});
}

TEST_F(BannerSlotsTest, OfflineALoadCreatesNothing) {
    M& manager = startedManager([](M&) { setOnline(false); });
    for (const Slot& slot : kSlots) (manager.*slot.load)();
    settle();
    EXPECT_TRUE(sdk::Networks::admob().banners().empty());
}

// ---------------------------------------------------------------- pairs

TEST_F(BannerSlotsTest, PairShowsAttemptAReloadEveryIntervalPlusOneCallsAndCountSeparately) {
    struct Case {
        int intervals;
        std::vector<int> attemptCalls;  // the calls (1-based) that reload
    };
    for (const Case& c :
         {Case{2, {3, 6, 9}}, Case{0, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, Case{-3, {1, 2, 3, 4, 5, 6, 7, 8, 9}}}) {
        SCOPED_TRACE(c.intervals);
        TearDown();
        SetUp();
        // Every side unit fails, so each reload attempt is one low request per slot.
        for (const Slot& slot : kSlots) {
            script(mediumUnit(slot), UnitBehaviour::noFill());
            script(lowUnit(slot), UnitBehaviour::noFill());
        }
        M& manager = startedManager([&](M& m) { m.bannerCounterIntervals = c.intervals; });
        settle();
        std::vector<int> attempts;
        for (int call = 1; call <= 9; ++call) {
            const int before = created(ids.Small_banners_L_Low_Ecpm);
            manager.ShowLeftRightBanners();
            settle(1.0);
            if (created(ids.Small_banners_L_Low_Ecpm) > before) attempts.push_back(call);
            EXPECT_EQ(created(ids.Small_banners_R_Low_Ecpm), created(ids.Small_banners_L_Low_Ecpm));
        }
        EXPECT_EQ(attempts, c.attemptCalls);
        EXPECT_EQ(manager.counter2(), 0);
        EXPECT_EQ(created(ids.Loading_banners_L_Low_Ecpm), 1);
        manager.ShowLeftRightLoadingBanners();
        EXPECT_EQ(manager.counter2(), c.intervals > 0 ? 1 : 0);
        EXPECT_EQ(manager.counter(), 9 % (std::max(c.intervals, 0) + 1));
    }
}

TEST_F(BannerSlotsTest, PairShowsAndHidesCoverBothSlotsAtTheirPlaces) {
    M& manager = startedManager();
    settle();
    manager.ShowLeftRightBanners();
    manager.ShowLeftRightLoadingBanners();
    std::vector<std::pair<std::string, AdPosition>> shown;
    for (const auto& banner : sdk::Networks::admob().banners())
        if (banner.visible()) shown.emplace_back(banner.unit, banner.position);
    const std::vector<std::pair<std::string, AdPosition>> expected{
        {ids.SmallBanner_L_Medium_Ecpm, AdPosition::TopLeft},
        {ids.SmallBanner_R_Medium_Ecpm, AdPosition::TopRight},
        {ids.Loading_Banner_L_Medium_Ecpm, AdPosition::BottomLeft},
        {ids.Loading_Banner_R_Medium_Ecpm, AdPosition::BottomRight},
    };
    EXPECT_EQ(shown, expected);
    manager.HideLeftRightBanners();
    EXPECT_FALSE(visible(ids.SmallBanner_L_Medium_Ecpm));
    EXPECT_FALSE(visible(ids.SmallBanner_R_Medium_Ecpm));
    EXPECT_TRUE(visible(ids.Loading_Banner_L_Medium_Ecpm));
    manager.HideLeftRightLoadingBanners();
    EXPECT_TRUE(sdk::Networks::admob().visibleBanners().empty());
}

TEST_F(BannerSlotsTest, SideSlotsReportNoAnalytics) {
    for (const Slot& slot : kSlots) {
        if (slot.medium) continue;
        script(mediumUnit(slot), UnitBehaviour::noFill());
    }
    M& manager = startedManager();
    settle();
    const int before = Admob_LogHelper::sentTotal();
    int small = 0;
    AnalyticsObserverScope watch(
        [&small](const std::string& name) { small += name.find("SmallBanner") != std::string::npos; });
    manager.ShowLeftRightBanners();
    manager.ShowLeftRightLoadingBanners();
    manager.HideLeftRightBanners();
    settle();
    EXPECT_EQ(small, 0);
    EXPECT_EQ(Admob_LogHelper::sentTotal(), before);
}

// ---------------------------------------------------------------- debug lines

class DebugLines {
public:
    std::vector<std::string> take() { return std::exchange(lines_, {}); }

private:
    std::vector<std::string> lines_;
    LoggingObserverScope watch_{[this](const std::string& line) { lines_.push_back(line); }};
};

TEST_F(BannerSlotsTest, StartUpWritesTheSideSlotsLoadAndLoadedLines) {
    DebugLines lines;
    startedManager();
    settle();
    const std::vector<std::string> expected{
        "FirstSmallBanner_M_Ecpm",
        "SecondSmallBanner_M_Ecpm",
        "SecondSmallBanner_M_Ecpm",  // the right loading banner reuses it
        "QV >> FirstSmallBanner_M_Loaded_Ecpm",
        "QV >> 2ndSmallBanner_M_Loaded_Ecpm",
    };
    EXPECT_EQ(lines.take(), expected);
}

TEST_F(BannerSlotsTest, EachSideSlotWritesItsOwnDebugLines) {
    const std::string hideM = "QV >> Admob:smallBanner:Hide_M_Ecpm";
    const std::string hideL = "QV >> Admob:smallBanner:Hide_L_Ecpm";
    struct Row {
        const Slot* slot;
        std::vector<std::string> expected;
    };
    // Show, hide, medium failure, low load and answer, show, low failure.
    const std::vector<Row> rows{
        {&kSlots[0],
         {hideM, "QV >> FirstBanner_Medium_Ecpm_Show", hideM, "QV >> FirstSmallBanner_M_Fail_Ecpm",
          "FirstSmallBanner_L_Ecpm", "QV >> FirstSmallBanner_l_Loaded_Ecpm", hideM, hideL,
          "QV >> SmallBanner_First_ECPM_Show", "QV >> FirstSmallBanner_l_Fail_Ecpm"}},
        {&kSlots[1],
         {hideM, "QV >> SecondBanner_Medium__Ecpm_Show", hideM, "QV >> 2ndSmallBanner_M_Failed_Ecpm",
          "SecondSmallBanner_L_Ecpm", "QV >> 2ndSmallBanner_l_Loaded_Ecpm", hideM, hideL,
          "QV >> SecondBanner_Low_Ecpm_Show", "QV >> 2ndSmallBanner_l_Fail_Ecpm"}},
        {&kSlots[2],
         {"QV >> FirstBanner_Medium_Ecpm_Show", "FirstSmallBanner_L_Ecpm",
          "QV >> SmallBanner_First_ECPM_Show"}},
        {&kSlots[3],
         {hideM, "QV >> SecondBanner_Medium__Ecpm_Show", hideM, "SecondSmallBanner_L_Ecpm", hideM, hideL,
          "QV >> SecondBanner_Low_Ecpm_Show"}},
    };
    for (const Row& row : rows) {
        const Slot& slot = *row.slot;
        SCOPED_TRACE(slot.name);
        TearDown();
        SetUp();
        M& manager = startedManager();
        settle();
        DebugLines lines;
        (manager.*slot.show)();
        (manager.*slot.hide)();
        script(mediumUnit(slot), UnitBehaviour::noFill());
        sdk::Networks::admob().refreshBanners(mediumUnit(slot));
        settle();
        (manager.*slot.load)();
        settle();
        (manager.*slot.show)();
        script(lowUnit(slot), UnitBehaviour::noFill());
        sdk::Networks::admob().refreshBanners(lowUnit(slot));
        settle();
        EXPECT_EQ(lines.take(), row.expected);
    }
}

}  // namespace
}  // namespace stampede::test
