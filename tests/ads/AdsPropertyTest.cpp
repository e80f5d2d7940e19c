// Random sessions against the ad manager with misbehaving networks. The
// normal suite runs a short batch; STAMPEDE_LONG_PROPERTY=1 runs thousands
// (STAMPEDE_PROPERTY_SESSIONS and STAMPEDE_PROPERTY_SEED override the count
// and the seed).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "ads/AdTestSupport.h"
#include "ads/Admob_LogHelper.h"
#include "ads/AdsCall.h"
#include "core/DataController.h"
#include "core/PreferenceKeys.h"
#include "engine/Preferences.h"
#include "sdk/Admob.h"
#include "sdk/simulated/SimulationCore.h"
#include "support/WebSkips.h"

namespace stampede::test {
namespace {

using sdk::UnitBehaviour;
using S = AdsLoadingStatus;

long envNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != nullptr && *end == '\0' ? value : fallback;
}

// Watches everything the game does towards the networks, from any thread.
class Watch : public sdk::NetworkObserver {
public:
    explicit Watch(std::thread::id mainThread) : main_(mainThread) {}

    void networkCall(const sdk::LedgerEntry& entry) override {
        if (std::this_thread::get_id() != main_) offMainThread = true;
        if (entry.network == "pelora" && entry.operation == "show" && entry.unit == peloraRewardedUnit)
            ++peloraRewardedUnanswered;
        // Held weakly: the session may destroy the manager.
        AdmobAdsManager* held = manager.get();
        if (held == nullptr) return;
        if (entry.operation == "banner.create" && loadedSlotOf && loadedSlotOf(entry.unit))
            reloadedLoaded = "a new view for the loaded slot of " + entry.unit;
        if (entry.operation == "rewarded.load" && held->IsRewardedAdReady())
            reloadedLoaded = "a rewarded video request while one is ready";
        if (entry.operation == "rewardedinterstitial.load" && held->IsRewardedInterstitialAdReady())
            reloadedLoaded = "a rewarded interstitial request while one is ready";
        if (entry.operation == "appopen.show") {
            const auto& ad = held->appOpenAd();
            if (ad == nullptr || sdk::detail::stateOf(*ad).destroyed) destroyedShown = true;
        }
        if (entry.operation == "interstitial.show") {
            bool live = false;
            for (const auto& ad : {held->Interstitial_High_Ecpm, held->Interstitial_Low_Ecpm}) {
                if (ad != nullptr && ad->GetAdUnitID() == entry.unit && !sdk::detail::stateOf(*ad).destroyed)
                    live = true;
            }
            if (!live) destroyedShown = true;
        }
    }
    void networkCallback(const sdk::LedgerEntry& entry) override {
        if (std::this_thread::get_id() != main_) offMainThread = true;
        // A reward notification reaching the game: one per show, however
        // often the network tells it.
        if (entry.operation == "rewarded.reward" || entry.operation == "rewardedinterstitial.reward") {
            const auto at = entry.detail.rfind("show ");
            rewardedShows.insert(entry.detail.substr(at == std::string::npos ? 0 : at));
        }
        if (entry.network == "pelora" && entry.unit == peloraRewardedUnit) peloraRewardedAnswered(entry);
    }
    // Pelora names no show in its answers. Each show request is answered by
    // a start or a refusal; a started show is on screen until it completes,
    // and a refusal of a later request (a second tap) leaves it there. A
    // video completed to the end pays when its show is out, once. This also
    // follows the echoes the test delivers itself.
    void peloraRewardedAnswered(const sdk::LedgerEntry& entry) {
        if (entry.operation == "showstart") {
            if (peloraRewardedUnanswered == 0) return;
            --peloraRewardedUnanswered;
            peloraRewardedOnScreen = true;
        } else if (entry.operation == "showfailure") {
            if (peloraRewardedUnanswered > 0) --peloraRewardedUnanswered;
        } else if (entry.operation == "showcomplete") {
            bool out = peloraRewardedOnScreen;
            if (out) {
                peloraRewardedOnScreen = false;
            } else if (peloraRewardedUnanswered > 0) {
                --peloraRewardedUnanswered;
                out = true;
            }
            if (out && entry.detail == "COMPLETED") ++peloraRewardsOwed;
        }
    }
    int rewardsOwed() const { return static_cast<int>(rewardedShows.size()) + peloraRewardsOwed; }

    engine::Ref<AdmobAdsManager> manager;
    std::string peloraRewardedUnit;
    std::function<bool(const std::string& unit)> loadedSlotOf;
    std::set<std::string> rewardedShows;
    int peloraRewardedUnanswered = 0;
    bool peloraRewardedOnScreen = false;
    int peloraRewardsOwed = 0;
    std::string reloadedLoaded;
    std::atomic<bool> offMainThread{false};
    bool destroyedShown = false;

private:
    std::thread::id main_;
};

class AdsPropertyTest : public AdsFixture {
protected:
    using Rng = std::mt19937_64;

    UnitBehaviour randomBehaviour(Rng& rng) {
        std::uniform_int_distribution<int> kind(0, 9);
        std::uniform_real_distribution<double> latency(0.0, 3.0);
        const double wait = std::uniform_int_distribution<int>(0, 9)(rng) == 0 ? 0.0 : latency(rng);
        switch (kind(rng)) {
            case 0:
            case 1:
            case 2:
                return UnitBehaviour::fill(wait);
            case 3:
            case 4:
                return UnitBehaviour::noFill(wait);
            case 5:
                return UnitBehaviour::error(sdk::AdError::kInternalError, wait);
            case 6:
                return UnitBehaviour::error(sdk::AdError::kInvalidRequest, wait);
            case 7:
                return UnitBehaviour::error(sdk::AdError::kNetworkError, wait);
            case 8:
                return UnitBehaviour::showFail(wait);
            default:
                return UnitBehaviour::fill(1e9);  // never answers
        }
    }

    void scriptEverything(Rng& rng) {
        for (const std::string* unit : {&ids.IntersitialHighId, &ids.IntersitialLowId, &ids.appOpenId,
                                        &ids.RewardedVideo, &ids.RewardedInt}) {
            script(*unit, randomBehaviour(rng));
        }
        for (const BannerUnits& slot : bannerSlots()) {
            script(ids.*slot.medium, randomBehaviour(rng));
            script(ids.*slot.low, randomBehaviour(rng));
        }
        for (const std::string* unit : {&ids.Pelora_Interstitial_ID, &ids.Pelora_RewardedVideo}) {
            scriptPelora(*unit, randomBehaviour(rng));
        }
    }

    // The banner slots: their units, tier flags, loaded flag and views.
    struct BannerUnits {
        std::string ADMobID::*medium;
        std::string ADMobID::*low;
        bool* mediumTier;
        bool* lowTier;
        bool* loaded;
        std::shared_ptr<sdk::BannerView> AdmobAdsManager::*mediumView;
        std::shared_ptr<sdk::BannerView> AdmobAdsManager::*lowView;
    };
    static const std::vector<BannerUnits>& bannerSlots() {
        using M = AdmobAdsManager;
        static const std::vector<BannerUnits> slots{
            {&ADMobID::SmallBanner_L_Medium_Ecpm, &ADMobID::Small_banners_L_Low_Ecpm,
             &bannerSlotState(BannerSlotId::LeftSmall).mediumTier,
             &bannerSlotState(BannerSlotId::LeftSmall).lowTier,
             &bannerSlotState(BannerSlotId::LeftSmall).loaded, &M::SmallBanner_L_Medium_Ecpm,
             &M::SmallBanner_L_Low_ECPM},
            {&ADMobID::SmallBanner_R_Medium_Ecpm, &ADMobID::Small_banners_R_Low_Ecpm,
             &bannerSlotState(BannerSlotId::RightSmall).mediumTier,
             &bannerSlotState(BannerSlotId::RightSmall).lowTier,
             &bannerSlotState(BannerSlotId::RightSmall).loaded, &M::SmallBanner_R_Medium_Ecpm,
             &M::SmallBanner_R_Low_ECPM},
            {&ADMobID::Loading_Banner_L_Medium_Ecpm, &ADMobID::Loading_banners_L_Low_Ecpm,
             &bannerSlotState(BannerSlotId::LeftLoading).mediumTier,
             &bannerSlotState(BannerSlotId::LeftLoading).lowTier,
             &bannerSlotState(BannerSlotId::LeftLoading).loaded, &M::LoadingBanner_L_Medium_Ecpm,
             &M::LoadingBanner_L_Low_ECPM},
            {&ADMobID::Loading_Banner_R_Medium_Ecpm, &ADMobID::Loading_banners_R_Low_Ecpm,
             &bannerSlotState(BannerSlotId::RightLoading).mediumTier,
             &bannerSlotState(BannerSlotId::RightLoading).lowTier,
             &bannerSlotState(BannerSlotId::RightLoading).loaded, &M::LoadingBanner_R_Medium_Ecpm,
             &M::LoadingBanner_R_Low_ECPM},
            {&ADMobID::MediumBanner_Medium_Ecpm, &ADMobID::MediumBanner_Low_Ecpm,
             &bannerSlotState(BannerSlotId::Medium).mediumTier,
             &bannerSlotState(BannerSlotId::Medium).lowTier, &bannerSlotState(BannerSlotId::Medium).loaded,
             &M::MediumBannerMediumEcpm, &M::MediumBannerLowEcpm},
            {&ADMobID::MediumBanner2_Medium_Ecpm, &ADMobID::MediumBanner2_Low_Ecpm,
             &bannerSlotState(BannerSlotId::Medium2).mediumTier,
             &bannerSlotState(BannerSlotId::Medium2).lowTier, &bannerSlotState(BannerSlotId::Medium2).loaded,
             &M::MediumBanner2MediumEcpm, &M::MediumBanner2LowEcpm},
        };
        return slots;
    }
    bool slotLoadedFor(const std::string& unit) const {
        for (const BannerUnits& slot : bannerSlots())
            if (ids.*slot.medium == unit || ids.*slot.low == unit) return *slot.loaded;
        return false;
    }

    // The reward, banner and rewarded-source rules; an empty text when they hold.
    std::string brokenRewardsOrBanners(AdmobAdsManager* manager, const Watch& watch) {
        if (!watch.reloadedLoaded.empty()) return watch.reloadedLoaded;
        if (RewardedAds::admob() && RewardedAds::pelora()) return "both rewarded video sources set";
        if (DataController* store = DataController::instance()) {
            const int added = store->coins() - kStartCoins;
            if (added != AdsCall::kRewardCoins * watch.rewardsOwed())
                return std::to_string(added) + " coins added for " + std::to_string(watch.rewardsOwed()) +
                       " rewards";
            if (engine::Preferences::GetInt(prefkeys::kCoins, kStartCoins) != store->coins())
                return "the coins were not written through";
        }
        int owned = 0;
        for (const BannerUnits& slot : bannerSlots()) {
            if (int(*slot.mediumTier) + int(*slot.lowTier) != 1) return "a banner slot with both or no tier";
            if (manager != nullptr && manager->isAlive())
                owned += int(manager->*slot.mediumView != nullptr) + int(manager->*slot.lowView != nullptr);
        }
        const auto live = sdk::Networks::admob().banners().size();
        if (live != static_cast<std::size_t>(owned))
            return std::to_string(live) + " live banner views, " + std::to_string(owned) + " owned";
        return {};
    }

    int outstanding(const char* network, const std::string& load, const std::string& loaded,
                    const std::string& failed, const std::string& unit) {
        return sdk::Networks::calls(network, load, unit) - sdk::Networks::callbacks(network, loaded, unit) -
               sdk::Networks::callbacks(network, failed, unit);
    }
    int peloraOutstanding(const std::string& unit) {
        return outstanding("pelora", "load", "loaded", "failedtoload", unit);
    }
    int peloraOutstanding() { return peloraOutstanding(ids.Pelora_Interstitial_ID); }

    // What must hold after every step; an empty text when it does.
    std::string broken(AdmobAdsManager* manager, const Watch& watch) {
        const int flags = int(InterstitialWaterfall::highEcpm()) + int(InterstitialWaterfall::lowEcpm()) +
                          int(InterstitialWaterfall::pelora());
        if (flags != 1) return "interstitial source flags set: " + std::to_string(flags);
        if (watch.offMainThread) return "the network was used off the main thread";
        if (offMainThreadLines > 0) return "the ad layer logged off the main thread";
        if (watch.destroyedShown) return "a destroyed or unknown ad was shown";
        for (const std::string& line : errorLines()) {
            if (!line.starts_with("interstitial ad failed to load an ad with error : ") &&
                !line.starts_with("app open ad failed to load an ad with error : ") &&
                !line.starts_with("Rewarded ad failed to load an ad with error : ") &&
                !line.starts_with("rewarded interstitial ad failed to load an ad with error : ")) {
                return "unexpected error line: " + line;
            }
        }
        if (auto p = brokenRewardsOrBanners(manager, watch); !p.empty()) return p;
        if (manager == nullptr || !manager->isAlive()) return {};
        if (InterstitialWaterfall::fallback().subscriberCount() > 1) {
            return "fallback subscriptions: " +
                   std::to_string(InterstitialWaterfall::fallback().subscriberCount());
        }
        for (const std::string* unit : {&ids.IntersitialHighId, &ids.IntersitialLowId}) {
            const int out = outstanding("admob", "interstitial.load", "interstitial.loaded",
                                        "interstitial.failedtoload", *unit);
            if (out < 0 || out > 1) return std::to_string(out) + " requests out for " + *unit;
        }
        if (const int out = peloraOutstanding(); out < 0 || out > 1) {
            return std::to_string(out) + " Pelora interstitial loads out";
        }
        if (RewardedAds::fallback().subscriberCount() > 1) {
            return "rewarded fallback subscriptions: " +
                   std::to_string(RewardedAds::fallback().subscriberCount());
        }
        if (const int out = peloraOutstanding(ids.Pelora_RewardedVideo); out < 0 || out > 1) {
            return std::to_string(out) + " Pelora rewarded loads out";
        }
        auto held = [&](const std::shared_ptr<sdk::InterstitialAd>& ad,
                        const std::string& unit) -> std::string {
            if (ad == nullptr) return {};
            if (ad->GetAdUnitID() != unit)
                return "held ad of " + ad->GetAdUnitID() + " in the field of " + unit;
            if (sdk::detail::stateOf(*ad).destroyed) return "holds a destroyed ad of " + unit;
            if (sdk::Networks::callbacks("admob", "interstitial.loaded", unit) == 0)
                return "holds an undelivered ad";
            return {};
        };
        if (auto p = held(manager->Interstitial_High_Ecpm, ids.IntersitialHighId); !p.empty()) return p;
        if (auto p = held(manager->Interstitial_Low_Ecpm, ids.IntersitialLowId); !p.empty()) return p;
        if (manager->IsInterstitialAdReady() !=
            (manager->Interstitial_High_Ecpm != nullptr && manager->Interstitial_High_Ecpm->CanShowAd())) {
            return "readiness disagrees with the held ad";
        }
        if (const auto& ad = manager->appOpenAd()) {
            if (ad->GetAdUnitID() != ids.appOpenId || sdk::detail::stateOf(*ad).destroyed)
                return "bad app-open ad held";
        }
        return {};
    }

    // A repeated or late Pelora answer, on the main thread or another one.
    std::string peloraEcho(Rng& rng, AdmobAdsManager& manager) {
        const std::string unit = std::bernoulli_distribution(0.8)(rng)   ? ids.Pelora_Interstitial_ID
                                 : std::bernoulli_distribution(0.5)(rng) ? ids.Pelora_RewardedVideo
                                                                         : std::string("unknown-unit");
        const int which = std::uniform_int_distribution<int>(0, 5)(rng);
        // A load answer is only repeated once the real one has come, and not
        // while the game stands still behind an ad: the copy would wait in
        // the main-thread queue until after the next load and pass for its
        // answer (Pelora answers carry no request identity).
        if (which <= 1 && (peloraOutstanding(unit) != 0 || engine::Application::isPaused()))
            return " (skipped)";
        auto deliver = [&manager, unit, which] {
            switch (which) {
                case 0:
                    manager.OnPeloraAdsAdLoaded(unit);
                    break;
                case 1:
                    manager.OnPeloraAdsFailedToLoad(unit, sdk::PeloraLoadError::NO_FILL, "no fill");
                    break;
                case 2:
                    manager.OnPeloraAdsShowFailure(unit, sdk::PeloraShowError::NOT_READY, "not ready");
                    break;
                case 3:
                    manager.OnPeloraAdsShowComplete(unit, sdk::PeloraShowCompletionState::COMPLETED);
                    break;
                case 4:
                    manager.OnPeloraAdsShowComplete(unit, sdk::PeloraShowCompletionState::SKIPPED);
                    break;
                default:
                    manager.OnPeloraAdsShowStart(unit);
                    break;
            }
        };
        // The reward oracle follows an echo of the rewarded unit when it is
        // delivered, so those stay on the main thread.
        // The web build runs one thread: there every answer comes on it, from the same random session.
        const bool otherThread =
            unit != ids.Pelora_RewardedVideo && std::bernoulli_distribution(0.5)(rng) && kThreadsAvailable;
        if (unit == ids.Pelora_RewardedVideo && which >= 2) {
            sdk::LedgerEntry echo;
            echo.operation = which == 2 ? "showfailure" : which == 5 ? "showstart" : "showcomplete";
            echo.detail = which == 3 ? "COMPLETED" : "SKIPPED";
            watch_->peloraRewardedAnswered(echo);
        }
        if (otherThread) {
            std::thread other(deliver);
            other.join();
        } else {
            deliver();
        }
        return " " + std::to_string(which) + " " + unit + (otherThread ? " from another thread" : "");
    }

    // The steps taken and the ledger, for a failure's report.
    static std::string story(const std::vector<std::string>& history) {
        std::ostringstream text;
        for (std::size_t h = 0; h < history.size(); ++h) text << "  step " << h << ": " << history[h] << "\n";
        text << "ledger:\n";
        for (const auto& e : sdk::Networks::ledger()) {
            text << "  " << e.time << (e.type == sdk::LedgerEntry::Type::Call ? " call " : " callback ")
                 << e.network << " " << e.operation << " " << e.unit << " " << e.detail << "\n";
        }
        return text.str();
    }

    void runSession(std::uint64_t seed) {
        Rng rng(seed);
        granted.clear();
        forfeited.clear();
        scriptEverything(rng);
        if (std::bernoulli_distribution(0.1)(rng))
            sdk::Networks::admob().setInitBehaviour({sdk::InitOutcome::Never, 0});
        if (std::bernoulli_distribution(0.1)(rng))
            sdk::Networks::pelora().setInitBehaviour({sdk::InitOutcome::Fail, 0.5});

        Watch watch(std::this_thread::get_id());
        sdk::Networks::addObserver(&watch);
        const auto mainThread = std::this_thread::get_id();
        offMainThreadLines = 0;
        const int logListener = engine::Logger::addListener([&](engine::LogLevel, const std::string&) {
            if (std::this_thread::get_id() != mainThread) ++offMainThreadLines;
        });
        AnalyticsObserverScope analytics([&](const std::string&) {
            if (std::this_thread::get_id() != mainThread) ++offMainThreadLines;
        });

        // The save data and the facade live apart from the manager, so a
        // reward still finds them when the manager is destroyed.
        AdmobAdsManager* manager = &createManager([](AdmobAdsManager&) {
            auto& store = engine::GameObject::Create("Store");
            store.AddComponent<DataController>();
            store.AddComponent<AdsCall>();
        });
        watch.manager = manager;
        watch.peloraRewardedUnit = ids.Pelora_RewardedVideo;
        watch.loadedSlotOf = [this](const std::string& unit) { return slotLoadedFor(unit); };
        watch_ = &watch;
        const int steps = std::uniform_int_distribution<int>(40, 160)(rng);
        std::string last = "start";
        std::vector<std::string> history;
        for (int i = 0; i < steps; ++i) {
            AdmobAdsManager* live = AdmobAdsManager::_instance.get();
            const int move = std::uniform_int_distribution<int>(0, 29)(rng);
            switch (move) {
                case 0:
                case 1:
                case 2:
                    last = "ShowInterstitialAd";
                    if (live) live->ShowInterstitialAd();
                    break;
                case 3:
                    last = "LoadInterstitialAd";
                    if (live) live->LoadInterstitialAd();
                    break;
                case 4:
                    last = "ShowAppOpenAdAdmob";
                    if (live) live->ShowAppOpenAdAdmob();
                    break;
                case 5:
                    last = "leave and return";
                    leaveAndReturn();
                    break;
                case 6: {
                    last = "reachability";
                    const int r = std::uniform_int_distribution<int>(0, 2)(rng);
                    engine::Application::setInternetReachability(static_cast<engine::NetworkReachability>(r));
                    break;
                }
                case 7:
                    last = "close shown ad";
                    sdk::Networks::closeShownAd();
                    break;
                case 8:
                    last = "complete shown ad";
                    sdk::Networks::completeShownAd(std::bernoulli_distribution(0.5)(rng)
                                                       ? sdk::PeloraShowCompletionState::COMPLETED
                                                       : sdk::PeloraShowCompletionState::SKIPPED);
                    break;
                case 9:
                    last = "click shown ad";
                    sdk::Networks::clickShownAd();
                    break;
                case 10:
                    last = "rescript";
                    scriptEverything(rng);
                    break;
                case 11:
                    last = "repeated opened event";
                    if (live) {
                        for (const auto& ad : {live->Interstitial_High_Ecpm, live->Interstitial_Low_Ecpm}) {
                            if (ad && std::bernoulli_distribution(0.5)(rng))
                                ad->OnAdFullScreenContentOpened.invoke();
                        }
                    }
                    break;
                case 12:
                    last = "Pelora echo";
                    if (live) last += peloraEcho(rng, *live);
                    break;
                case 13:
                    if (live && std::bernoulli_distribution(0.05)(rng)) {
                        last = "destroy manager";
                        engine::Object::Destroy(&live->gameObject());
                    }
                    break;
                case 14:
                    last = "ShowRewardedVideo";
                    if (live) live->ShowRewardedVideo();
                    break;
                case 15:
                    // The player taps again while an ad is on screen, or a frame after the first tap.
                    last = "ShowRewardedVideo twice";
                    if (live) {
                        live->ShowRewardedVideo();
                        if (std::bernoulli_distribution(0.5)(rng)) step();
                        live->ShowRewardedVideo();
                    }
                    break;
                case 16:
                    last = "LoadRewardedVideo and LoadRewardedInterstitial";
                    if (live) {
                        live->LoadRewardedVideo();
                        live->LoadRewardedInterstitial();
                    }
                    break;
                case 17:
                    last = "ShowRewardedInterstitialAd";
                    if (live) live->ShowRewardedInterstitialAd();
                    break;
                case 18: {
                    last = "reward shown ad";
                    const std::uint64_t show = sdk::detail::SimulationCore::get().screen.showNumber;
                    // The reward of an ad destroyed on screen never reaches the game.
                    if (sdk::Networks::rewardShownAd() && !forfeited.contains(show)) {
                        granted.insert("show " + std::to_string(show));
                        last += " (show " + std::to_string(show) + ")";
                    }
                    break;
                }
                case 19:
                    last = "the last reward told again";
                    sdk::Networks::repeatLastReward();
                    break;
                case 20: {
                    last = "destroy the rewarded ad on screen";
                    sdk::detail::SimulationCore& core = sdk::detail::SimulationCore::get();
                    sdk::detail::SimulationCore::Lock lock(core.mutex);
                    // Rewarded ads only: the other kinds have rules of their own about what they hold.
                    if (core.screen.ad && core.screen.rewarded) {
                        core.screen.ad->Destroy();
                        granted.erase("show " + std::to_string(core.screen.showNumber));
                        forfeited.insert(core.screen.showNumber);
                        last += " (show " + std::to_string(core.screen.showNumber) + ")";
                    }
                    break;
                }
                case 21:
                case 22: {
                    const int which = std::uniform_int_distribution<int>(0, 5)(rng);
                    last = "banner call " + std::to_string(which);
                    if (!live) break;
                    switch (which) {
                        case 0:
                            live->ShowLeftRightBanners();
                            break;
                        case 1:
                            live->ShowLeftRightLoadingBanners();
                            break;
                        case 2:
                            live->ShowLargeBanner();
                            break;
                        case 3:
                            live->ShowLargeBanner2();
                            break;
                        case 4:
                            live->HideLeftRightBanners();
                            live->HideMediumBannerEvent();
                            break;
                        default:
                            live->bannerCounterIntervals = std::uniform_int_distribution<int>(-1, 3)(rng);
                            break;
                    }
                    break;
                }
                case 23: {
                    const BannerUnits& slot = bannerSlots()[std::uniform_int_distribution<std::size_t>(
                        0, bannerSlots().size() - 1)(rng)];
                    const std::string& unit =
                        std::bernoulli_distribution(0.5)(rng) ? ids.*slot.medium : ids.*slot.low;
                    last = "refresh " + unit;
                    sdk::Networks::admob().refreshBanners(unit);
                    break;
                }
                default: {
                    last = "time passes";
                    const int frames = std::uniform_int_distribution<int>(1, 90)(rng);
                    step(frames, std::uniform_real_distribution<double>(0.005, 0.1)(rng));
                    break;
                }
            }
            step();
            const std::string problem = broken(AdmobAdsManager::_instance.get(), watch);
            history.push_back(last);
            if (!problem.empty()) {
                ADD_FAILURE() << "after step " << i << " (" << last << "): " << problem << "\n"
                              << story(history);
                break;
            }
        }
        // Every reward the player earned on an ad left alive reaches the game
        // once the ads are closed.
        if (!HasFailure()) {
            while (sdk::Networks::closeShownAd()) step();
            step(120);
            for (const std::string& show : granted) {
                if (!watch.rewardedShows.contains(show))
                    ADD_FAILURE() << "the reward of " << show << " was lost\n" << story(history);
            }
            const std::string problem = broken(AdmobAdsManager::_instance.get(), watch);
            if (!problem.empty()) ADD_FAILURE() << "after the last close: " << problem;
        }
        engine::Logger::removeListener(logListener);
        sdk::Networks::removeObserver(&watch);
    }

    std::atomic<int> offMainThreadLines{0};
    Watch* watch_ = nullptr;
    std::set<std::string> granted;           // rewarded shows whose reward the player earned
    std::set<std::uint64_t> forfeited;       // rewarded shows the test destroyed on screen
    static constexpr int kStartCoins = 100;  // a fresh save
};

TEST_F(AdsPropertyTest, RandomSessionsKeepTheManagerConsistent) {
    const bool longRun = envNumber("STAMPEDE_LONG_PROPERTY", 0) != 0;
    const long sessions = envNumber("STAMPEDE_PROPERTY_SESSIONS", longRun ? 5000 : 150);
    const auto seed = static_cast<std::uint64_t>(envNumber("STAMPEDE_PROPERTY_SEED", 20240611));
    for (long session = 0; session < sessions; ++session) {
        const std::uint64_t sessionSeed = seed + static_cast<std::uint64_t>(session) * 7919;
        SCOPED_TRACE("STAMPEDE_PROPERTY_SEED=" + std::to_string(seed) + " session " +
                     std::to_string(session) + " (session seed " + std::to_string(sessionSeed) + ")");
        TearDown();
        SetUp();
        runSession(sessionSeed);
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace stampede::test
