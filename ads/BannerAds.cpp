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
         &FirstBanner_Medium_Ecpm,
         &FirstBanner_Low_Ecpm,
         &isSmallBannerLoadedFirst,
         &smallBannerStatus,
         &First_Small_Banner_Low_Ecpm,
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
         &SecondBanner_Medium_Ecpm,
         &SecondBanner_Low_Ecpm,
         &isSmallBannerLoadedSecond,
         &small2ndBannerStatus,
         &Second_Small_banner_Low_Ecpm,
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
         &LoadingLeftBanner_Medium_Ecpm,
         &LoadingLeftBanner_Low_Ecpm,
         &isLoadingBannerLoadedLeft,
         &loadingLeftBannerStatus,
         &Left_Loading_Banner_Low_Ecpm,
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
         &LoadingRightBanner_Medium_Ecpm,
         &LoadingRightBanner_Low_Ecpm,
         &isLoadingBannerLoadedRight,
         &loadingRightBannerStatus,
         &Right_Loading_banner_Low_Ecpm,
         &M::Load_Right_LoadingBanner,
         kRightLoadingTexts,
         {}},
        {"medium banner", &kMediumRectangle, &M::MediumBannerMediumEcpm, &M::MediumBannerLowEcpm,
         &ADMobID::MediumBanner_Medium_Ecpm, &ADMobID::MediumBanner_Low_Ecpm, &ADMobID::mediumBannerPosition,
         &MediumBanner_Medium_Ecpm, &MediumBanner_Low_Ecpm, &isMediumBannerLoaded, &mediumBannerStatus,
         &MediumbannerLowEcpm, &M::LoadMediumBanner, kMediumTexts, kMediumEvents},
        {"medium banner 2", &kMediumRectangle, &M::MediumBanner2MediumEcpm, &M::MediumBanner2LowEcpm,
         &ADMobID::MediumBanner2_Medium_Ecpm, &ADMobID::MediumBanner2_Low_Ecpm,
         &ADMobID::mediumBanner2Position, &MediumBanner2_Medium_Ecpm, &MediumBanner2_Low_Ecpm,
         &isMediumBanner2Loaded, &mediumBanner2Status, &Mediumbanner2LowEcpm, &M::LoadMediumBanner2,
         kMediumTexts, kMediumEvents},
    };
    return slots[static_cast<int>(id)];
}

// ---------------------------------------------------------------- side slots

bool AdmobAdsManager::IsSmallFirstBannerReady() { return isSmallBannerLoadedFirst; }
bool AdmobAdsManager::IsSecondBannerReady() { return isSmallBannerLoadedSecond; }
bool AdmobAdsManager::IsLoadingFirstBannerReady() { return isLoadingBannerLoadedLeft; }
bool AdmobAdsManager::IsLoadingSecondBannerReady() { return isLoadingBannerLoadedRight; }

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
    if (reloadAttemptDue(_counter, bannerCounterIntervals)) {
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
    if (reloadAttemptDue(_counter2, bannerCounterIntervals)) {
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

bool AdmobAdsManager::IsMediumBannerReady() { return isMediumBannerLoaded; }
bool AdmobAdsManager::IsMediumBanner2Ready() { return isMediumBanner2Loaded; }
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
    if (reloadAttemptDue(_counter3, bannerCounterIntervals)) LoadMediumBanner();
    ShowMediumBanner(AndroidAdmob_ID.mediumBannerPosition);
}

void AdmobAdsManager::HideLargeBanner() { HideMediumBannerEvent(); }

void AdmobAdsManager::ShowLargeBanner2() {
    if (reloadAttemptDue(_counter4, bannerCounterIntervals)) LoadMediumBanner2();
    ShowMediumBanner2(AndroidAdmob_ID.mediumBanner2Position);
}

void AdmobAdsManager::HideLargeBanner2() { HideMediumBanner2Event(); }

// ---------------------------------------------------------------- registry

namespace {

template <engine::Event<>* Fallback>
int entriesOf() {
    return static_cast<int>(Fallback->subscriberCount());
}

}  // namespace

template <std::shared_ptr<sdk::BannerView> AdmobAdsManager::*View>
std::string AdmobAdsManager::bannerViewUnit() const {
    const auto& view = this->*View;
    return view != nullptr ? view->GetAdUnitID() : std::string();
}

void registerBannerFields(engine::ClassBuilder<AdmobAdsManager>& cls) {
    cls.staticReset([] {
        using M = AdmobAdsManager;
        for (bool* medium : {&M::FirstBanner_Medium_Ecpm, &M::SecondBanner_Medium_Ecpm,
                             &M::LoadingLeftBanner_Medium_Ecpm, &M::LoadingRightBanner_Medium_Ecpm,
                             &M::MediumBanner_Medium_Ecpm, &M::MediumBanner2_Medium_Ecpm})
            *medium = true;
        for (bool* flag :
             {&M::FirstBanner_Low_Ecpm, &M::SecondBanner_Low_Ecpm, &M::LoadingLeftBanner_Low_Ecpm,
              &M::LoadingRightBanner_Low_Ecpm, &M::MediumBanner_Low_Ecpm, &M::MediumBanner2_Low_Ecpm,
              &M::isSmallBannerLoadedFirst, &M::isSmallBannerLoadedSecond, &M::isLoadingBannerLoadedLeft,
              &M::isLoadingBannerLoadedRight, &M::isMediumBannerLoaded, &M::isMediumBanner2Loaded})
            *flag = false;
    });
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
    cls.staticField("FirstBanner_Medium_Ecpm", &M::FirstBanner_Medium_Ecpm)
        .staticField("FirstBanner_Low_Ecpm", &M::FirstBanner_Low_Ecpm)
        .staticField("SecondBanner_Medium_Ecpm", &M::SecondBanner_Medium_Ecpm)
        .staticField("SecondBanner_Low_Ecpm", &M::SecondBanner_Low_Ecpm)
        .staticField("LoadingLeftBanner_Medium_Ecpm", &M::LoadingLeftBanner_Medium_Ecpm)
        .staticField("LoadingLeftBanner_Low_Ecpm", &M::LoadingLeftBanner_Low_Ecpm)
        .staticField("LoadingRightBanner_Medium_Ecpm", &M::LoadingRightBanner_Medium_Ecpm)
        .staticField("LoadingRightBanner_Low_Ecpm", &M::LoadingRightBanner_Low_Ecpm)
        .staticField("MediumBanner_Medium_Ecpm", &M::MediumBanner_Medium_Ecpm)
        .staticField("MediumBanner_Low_Ecpm", &M::MediumBanner_Low_Ecpm)
        .staticField("MediumBanner2_Medium_Ecpm", &M::MediumBanner2_Medium_Ecpm)
        .staticField("MediumBanner2_Low_Ecpm", &M::MediumBanner2_Low_Ecpm)
        .staticField("isSmallBannerLoadedFirst", &M::isSmallBannerLoadedFirst)
        .staticField("isSmallBannerLoadedSecond", &M::isSmallBannerLoadedSecond)
        .staticField("isLoadingBannerLoadedLeft", &M::isLoadingBannerLoadedLeft)
        .staticField("isLoadingBannerLoadedRight", &M::isLoadingBannerLoadedRight)
        .staticField("isMediumBannerLoaded", &M::isMediumBannerLoaded)
        .staticField("isMediumBanner2Loaded", &M::isMediumBanner2Loaded)
        .staticProperty("First_Small_Banner_Low_Ecpm_Subscriptions",
                        &entriesOf<&M::First_Small_Banner_Low_Ecpm>)
        .staticProperty("Second_Small_banner_Low_Ecpm_Subscriptions",
                        &entriesOf<&M::Second_Small_banner_Low_Ecpm>)
        .staticProperty("Left_Loading_Banner_Low_Ecpm_Subscriptions",
                        &entriesOf<&M::Left_Loading_Banner_Low_Ecpm>)
        .staticProperty("Right_Loading_banner_Low_Ecpm_Subscriptions",
                        &entriesOf<&M::Right_Loading_banner_Low_Ecpm>)
        .staticProperty("MediumbannerLowEcpm_Subscriptions", &entriesOf<&M::MediumbannerLowEcpm>)
        .staticProperty("Mediumbanner2LowEcpm_Subscriptions", &entriesOf<&M::Mediumbanner2LowEcpm>)
        .staticEvent("First_Small_Banner_Low_Ecpm", M::First_Small_Banner_Low_Ecpm)
        .staticEvent("Second_Small_banner_Low_Ecpm", M::Second_Small_banner_Low_Ecpm)
        .staticEvent("Left_Loading_Banner_Low_Ecpm", M::Left_Loading_Banner_Low_Ecpm)
        .staticEvent("Right_Loading_banner_Low_Ecpm", M::Right_Loading_banner_Low_Ecpm)
        .staticEvent("MediumbannerLowEcpm", M::MediumbannerLowEcpm)
        .staticEvent("Mediumbanner2LowEcpm", M::Mediumbanner2LowEcpm)
        .property("_counter", &M::counter)
        .property("_counter2", &M::counter2)
        .property("_counter3", &M::counter3)
        .property("_counter4", &M::counter4)
        .operation("ShowLeftBanner", &M::ShowLeftBanner)
        .operation("ShowRightBanner", &M::ShowRightBanner)
        .operation("ShowLeftLoadingBanner", &M::ShowLeftLoadingBanner)
        .operation("ShowRightLoadingBanner", &M::ShowRightLoadingBanner);
}

}  // namespace stampede
