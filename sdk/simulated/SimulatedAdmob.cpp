#include "sdk/simulated/SimulatedAdmob.h"

#include <cmath>
#include <limits>

#include "sdk/FullScreenAd.h"
#include "sdk/simulated/SimulationCore.h"

namespace stampede::sdk {

using detail::AdKind;
using detail::AdState;
using detail::LockedCore;
using detail::SimulationCore;

namespace {

constexpr const char* kAdmob = "admob";
constexpr double kAdLifetime = 3600.0;
constexpr double kAppOpenLifetime = 4 * 3600.0;

std::string usualLoadMessage(int code) {
    switch (code) {
        case AdError::kInternalError:
            return "Internal error.";
        case AdError::kInvalidRequest:
            return "Invalid request.";
        case AdError::kNetworkError:
            return "Network error.";
        case AdError::kNoFill:
            return "No fill.";
        case 8:
            return "App ID missing.";
        case 9:
            return "Mediation adapter returned no fill.";
        default:
            return "Error code " + std::to_string(code) + ".";
    }
}

// Answers a full-screen load after the unit's latency; a filled load makes
// the ad's record when it is handed over.
void loadFullScreen(AdKind kind, const std::string& unit, std::string detail,
                    AdmobBackend::LoadCallback onLoaded) {
    const LockedCore locked;
    SimulationCore& core = *locked;
    const std::string kindText = detail::kindName(kind);
    core.recordCall(kAdmob, kindText + ".load", unit, std::move(detail));
    const UnitBehaviour behaviour = core.behaviourFor(kAdmob, unit);
    const std::optional<LoadAdError> error = detail::admobLoadError(core, behaviour, unit);
    core.deliver(behaviour.latency,
                 [&core, kind, kindText, unit, behaviour, error,
                  onLoaded = std::move(onLoaded)]() -> std::function<void()> {
                     if (error) {
                         core.recordCallback(kAdmob, kindText + ".failedtoload", unit, error->ToString());
                         return [onLoaded, error] {
                             if (onLoaded) onLoaded(nullptr, error);
                         };
                     }
                     auto state = std::make_shared<AdState>();
                     state->kind = kind;
                     state->unitId = unit;
                     state->behaviour = behaviour;
                     state->generation = core.generation();
                     state->loadedAt = core.now();
                     state->lifetime = kind == AdKind::AppOpen ? kAppOpenLifetime : kAdLifetime;
                     state->response = detail::admobResponseInfo(core, behaviour);
                     core.recordCallback(kAdmob, kindText + ".loaded", unit);
                     return [onLoaded, state] {
                         if (onLoaded) onLoaded(state, std::nullopt);
                     };
                 });
}

// One life-cycle event of a shown ad, dropped once the ad is destroyed.
void deliverAdEvent(SimulationCore& core, const std::shared_ptr<FullScreenAd>& ad, const std::string& name,
                    std::function<void(FullScreenAd&)> raise, std::string detailText = {}) {
    core.deliver(0.0, [&core, ad, name, raise = std::move(raise), detailText]() -> std::function<void()> {
        const AdState& state = detail::stateOf(*ad);
        if (state.destroyed) return {};
        core.recordCallback(kAdmob, std::string(detail::kindName(state.kind)) + "." + name, state.unitId,
                            detailText);
        return [ad, raise] { raise(*ad); };
    });
}

}  // namespace

namespace detail {

AdState& stateOf(const FullScreenAd& ad) { return dynamic_cast<AdState&>(ad.handle()); }

std::optional<LoadAdError> admobLoadError(SimulationCore& core, const UnitBehaviour& behaviour,
                                          const std::string& unit) {
    // docs/decisions.md, "An empty ad unit id is refused after the unit's latency".
    if (unit.empty())
        return LoadAdError(AdError::kInvalidRequest, "Invalid request: the ad unit ID is empty.");
    if (core.offline()) return LoadAdError(AdError::kNetworkError, "Network error: the device is offline.");
    int code = 0;
    switch (behaviour.kind) {
        case Outcome::Fill:
        case Outcome::ShowFail:
            return std::nullopt;
        case Outcome::NoFill:
            code = behaviour.errorCode == UnitBehaviour::kUsualCode ? AdError::kNoFill : behaviour.errorCode;
            break;
        case Outcome::Error:
            code = behaviour.errorCode == UnitBehaviour::kUsualCode ? AdError::kInternalError
                                                                    : behaviour.errorCode;
            break;
    }
    return LoadAdError(code, behaviour.message.empty() ? usualLoadMessage(code) : behaviour.message);
}

ResponseInfo admobResponseInfo(SimulationCore& core, const UnitBehaviour& behaviour) {
    const std::string id = "sim-" + std::to_string(core.nextResponseId++);
    const std::string adapter = "com.google.ads.mediation.admob.AdMobAdapter";
    std::string text =
        behaviour.responseInfo
            ? *behaviour.responseInfo
            : "{ \"Response ID\": \"" + id + "\", \"Mediation Adapter Class Name\": \"" + adapter + "\" }";
    return ResponseInfo(id, adapter, std::move(text));
}

}  // namespace detail

// ---------------------------------------------------------------- initialisation

void SimulatedAdmob::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    const LockedCore locked;
    SimulationCore& core = *locked;
    core.recordCall(kAdmob, "initialize", "");
    detail::NetworkScript& script = core.script(kAdmob);
    if (script.initState != detail::InitState::Done && script.initState != detail::InitState::Pending) {
        script.initState = detail::InitState::Pending;
        script.initDue = script.init.kind == InitOutcome::Never ? std::numeric_limits<double>::infinity()
                                                                : core.now() + script.init.latency;
    }
    if (script.initState == detail::InitState::Pending && std::isinf(script.initDue))
        return;  // never answers
    const bool ready = script.initState == detail::InitState::Done || script.init.kind == InitOutcome::Ok;
    const double delay = script.initState == detail::InitState::Done ? 0.0 : script.initDue - core.now();
    core.deliver(delay, [&core, ready, onComplete = std::move(onComplete)]() -> std::function<void()> {
        detail::NetworkScript& s = core.script(kAdmob);
        s.initState = ready ? detail::InitState::Done : detail::InitState::Failed;
        core.recordCallback(kAdmob, "initialize.complete", "", ready ? "ready" : "not ready");
        AdapterStatus status{ready ? AdapterStatus::State::Ready : AdapterStatus::State::NotReady,
                             ready ? "Ready" : "Timeout", 0};
        InitializationStatus result({{"com.google.android.gms.ads.MobileAds", status}});
        return [onComplete, result] {
            if (onComplete) onComplete(result);
        };
    });
}

// ---------------------------------------------------------------- full-screen ads

namespace detail {

bool AdState::canShow() const {
    const LockedCore locked;
    SimulationCore& core = *locked;
    return generation == core.generation() && !destroyed && !shown && core.now() - loadedAt < lifetime;
}

void AdState::destroy() {
    const LockedCore locked;
    SimulationCore& core = *locked;
    if (generation == core.generation()) {
        core.recordCall(kAdmob, std::string(kindName(kind)) + ".destroy", unitId);
    }
    destroyed = true;
}

ResponseInfo AdState::responseInfo() const {
    const LockedCore locked(SimulationCore::raw());
    return response;
}

void AdState::show(const std::shared_ptr<FullScreenAd>& owner, std::function<void(Reward)> onReward) {
    const LockedCore locked;
    SimulationCore& core = *locked;
    AdState& state = *this;
    const std::string kindText = kindName(state.kind);
    if (state.generation != core.generation()) return;  // an ad of a previous run
    core.recordCall(kAdmob, kindText + ".show", state.unitId);
    if (state.destroyed) return;
    const std::shared_ptr<FullScreenAd>& self = owner;

    std::optional<AdError> failure;
    double delay = 0.0;
    if (state.shown) {
        failure = AdError(AdError::kAdReused, "The ad has already been shown (ad reused).");
    } else if (core.now() - state.loadedAt >= state.lifetime) {
        failure = AdError(AdError::kAdNotReady, "The ad has expired.");
    } else if (core.screen.kind != detail::Screen::Kind::None) {
        failure = AdError(AdError::kAppNotInForeground, "Another full-screen ad is already showing.");
    } else if (state.behaviour.kind == Outcome::ShowFail) {
        state.shown = true;
        const int code = state.behaviour.errorCode == UnitBehaviour::kUsualCode ? AdError::kShowInternalError
                                                                                : state.behaviour.errorCode;
        failure = AdError(code, state.behaviour.message.empty() ? "Internal error: the ad could not be shown."
                                                                : state.behaviour.message);
        delay = state.behaviour.latency;
    }
    if (failure) {
        const AdError error = *failure;
        core.deliver(delay, [&core, self, kindText, error]() -> std::function<void()> {
            const AdState& s = stateOf(*self);
            if (s.destroyed) return {};
            core.recordCallback(kAdmob, kindText + ".failedtoshow", s.unitId, error.ToString());
            return [self, error] { self->OnAdFullScreenContentFailed.invoke(error); };
        });
        return;
    }

    state.shown = true;
    detail::Screen& screen = core.screen;
    screen = detail::Screen{};
    screen.kind = detail::Screen::Kind::Admob;
    screen.label = std::string(kAdmob) + ":" + kindText + ":" + state.unitId;
    screen.ad = self;
    screen.onReward = std::move(onReward);
    screen.rewarded = state.kind == AdKind::Rewarded || state.kind == AdKind::RewardedInterstitial;
    screen.showNumber = ++core.shows;
    if (screen.rewarded) core.lastRewardedShow = screen;
    core.pauseForAd();
    deliverAdEvent(core, self, "opened", [](FullScreenAd& ad) { ad.OnAdFullScreenContentOpened.invoke(); });
    deliverAdEvent(core, self, "impression", [](FullScreenAd& ad) { ad.OnAdImpressionRecorded.invoke(); });
    deliverAdEvent(
        core, self, "paid",
        [](FullScreenAd& ad) {
            ad.OnAdPaid.invoke(AdValue{1000, "USD", AdValue::PrecisionType::Estimated});
        },
        "1000 USD");
}

// The closing, reward and click of the ad on screen (player actions).
void deliverShownAdEvent(SimulationCore& core, const std::shared_ptr<FullScreenAd>& ad,
                         const std::string& name, std::function<void(FullScreenAd&)> raise,
                         std::string detailText) {
    deliverAdEvent(core, ad, name, std::move(raise), std::move(detailText));
}

}  // namespace detail

void SimulatedAdmob::load(AdFormat format, const std::string& unit,
                          std::optional<ScreenOrientation> orientation, LoadCallback onLoaded) {
    loadFullScreen(format, unit,
                   orientation ? std::string("orientation=") + toString(*orientation) : std::string(),
                   std::move(onLoaded));
}

}  // namespace stampede::sdk
