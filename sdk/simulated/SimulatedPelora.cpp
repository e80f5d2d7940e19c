#include "sdk/simulated/SimulatedPelora.h"

#include <cmath>
#include <limits>

#include "sdk/simulated/SimulationCore.h"

namespace stampede::sdk {

using detail::InitState;
using detail::ListenerRef;
using detail::LockedCore;
using detail::SimulationCore;

namespace {

constexpr const char* kPelora = "pelora";

PeloraLoadError loadErrorFor(const UnitBehaviour& behaviour) {
    if (behaviour.kind == Outcome::NoFill) return PeloraLoadError::NO_FILL;
    const int code = behaviour.errorCode;
    if (code >= 0 && code <= static_cast<int>(PeloraLoadError::TIMEOUT))
        return static_cast<PeloraLoadError>(code);
    return PeloraLoadError::INTERNAL_ERROR;
}

PeloraShowError showErrorFor(const UnitBehaviour& behaviour) {
    const int code = behaviour.errorCode;
    if (code >= 0 && code <= static_cast<int>(PeloraShowError::INTERNAL_ERROR))
        return static_cast<PeloraShowError>(code);
    return PeloraShowError::VIDEO_PLAYER_ERROR;
}

void deliverShowFailure(SimulationCore& core, const std::string& unit,
                        const ListenerRef<IPeloraShowListener>& listener, PeloraShowError error,
                        const std::string& message, double delay) {
    core.deliver(delay, [&core, unit, listener, error, message]() -> std::function<void()> {
        IPeloraShowListener* target = listener.get();
        if (target == nullptr) return {};
        core.recordCallback(kPelora, "showfailure", unit, std::string(toString(error)) + ": " + message);
        return [target, unit, error, message] { target->OnPeloraAdsShowFailure(unit, error, message); };
    });
}

}  // namespace

void SimulatedPelora::initialize(const std::string& gameId, bool testMode,
                                 IPeloraInitializationListener* listener) {
    const LockedCore locked;
    SimulationCore& core = *locked;
    core.recordCall(kPelora, "initialize", "",
                    "gameId=" + gameId + " testMode=" + (testMode ? "true" : "false"));
    core.peloraGameId = gameId;
    core.peloraTestMode = testMode;
    detail::NetworkScript& script = core.script(kPelora);
    const ListenerRef<IPeloraInitializationListener> target(listener);

    std::optional<std::pair<PeloraInitializationError, std::string>> failure;
    double delay = 0.0;
    if (gameId.empty()) {
        failure = {PeloraInitializationError::INVALID_ARGUMENT, "The game id is empty."};
        delay = script.init.latency;
    } else if (script.initState != InitState::Done) {
        if (script.initState != InitState::Pending) {
            script.initState = InitState::Pending;
            script.initDue = script.init.kind == InitOutcome::Never ? std::numeric_limits<double>::infinity()
                                                                    : core.now() + script.init.latency;
        }
        if (std::isinf(script.initDue)) return;  // never answers
        delay = script.initDue - core.now();
        if (script.init.kind == InitOutcome::Fail) {
            failure = {PeloraInitializationError::INTERNAL_ERROR, "Initialization failed."};
        }
    }
    core.deliver(delay, [&core, target, failure]() -> std::function<void()> {
        core.script(kPelora).initState = failure ? InitState::Failed : InitState::Done;
        IPeloraInitializationListener* to = target.get();
        if (to == nullptr) return {};
        if (failure) {
            core.recordCallback(kPelora, "initialization.failed", "",
                                std::string(toString(failure->first)) + ": " + failure->second);
            return [to, failure] { to->OnInitializationFailed(failure->first, failure->second); };
        }
        core.recordCallback(kPelora, "initialization.complete", "");
        return [to] { to->OnInitializationComplete(); };
    });
}

bool SimulatedPelora::isInitialized() { return LockedCore()->script(kPelora).initState == InitState::Done; }

void SimulatedPelora::load(const std::string& unitId, IPeloraLoadListener* listener) {
    const LockedCore locked;
    SimulationCore& core = *locked;
    core.recordCall(kPelora, "load", unitId);
    const UnitBehaviour behaviour = core.behaviourFor(kPelora, unitId);
    const detail::NetworkScript& script = core.script(kPelora);
    const ListenerRef<IPeloraLoadListener> target(listener);

    std::optional<std::pair<PeloraLoadError, std::string>> failure;
    double delay = behaviour.latency;
    if (unitId.empty()) {
        failure = {PeloraLoadError::INVALID_ARGUMENT, "The unit id is empty."};
    } else if (script.initState == InitState::NotRequested || script.initState == InitState::Failed ||
               (script.initState == InitState::Pending && std::isinf(script.initDue))) {
        failure = {PeloraLoadError::INITIALIZE_FAILED, "Pelora is not initialized."};
    } else if (core.offline()) {
        failure = {PeloraLoadError::TIMEOUT, "No internet connection."};
    } else if (behaviour.kind == Outcome::NoFill || behaviour.kind == Outcome::Error) {
        failure = {loadErrorFor(behaviour), behaviour.message.empty()
                                                ? "No ad available for unit " + unitId + "."
                                                : behaviour.message};
    }
    // A load made while initialisation is under way answers once it is done.
    if (!failure && script.initState == InitState::Pending)
        delay = std::max(delay, script.initDue - core.now());

    core.deliver(delay, [&core, unitId, behaviour, target, failure]() -> std::function<void()> {
        auto outcome = failure;
        // Initialisation that was under way at the request may have failed since.
        if (!outcome && core.script(kPelora).initState != InitState::Done) {
            outcome = {PeloraLoadError::INITIALIZE_FAILED, "Pelora is not initialized."};
        }
        if (!outcome) core.peloraUnits[unitId] = detail::PeloraUnit{true, behaviour};
        IPeloraLoadListener* to = target.get();
        if (to == nullptr) return {};
        if (outcome) {
            core.recordCallback(kPelora, "failedtoload", unitId,
                                std::string(toString(outcome->first)) + ": " + outcome->second);
            return [to, unitId, outcome] {
                to->OnPeloraAdsFailedToLoad(unitId, outcome->first, outcome->second);
            };
        }
        core.recordCallback(kPelora, "loaded", unitId);
        return [to, unitId] { to->OnPeloraAdsAdLoaded(unitId); };
    });
}

void SimulatedPelora::show(const std::string& unitId, IPeloraShowListener* listener) {
    const LockedCore locked;
    SimulationCore& core = *locked;
    core.recordCall(kPelora, "show", unitId);
    const ListenerRef<IPeloraShowListener> target(listener);
    auto unit = core.peloraUnits.find(unitId);

    if (unitId.empty()) {
        deliverShowFailure(core, unitId, target, PeloraShowError::INVALID_ARGUMENT, "The unit id is empty.",
                           0.0);
    } else if (core.script(kPelora).initState != InitState::Done) {
        deliverShowFailure(core, unitId, target, PeloraShowError::NOT_INITIALIZED,
                           "Pelora is not initialized.", 0.0);
    } else if (core.screen.kind != detail::Screen::Kind::None) {
        deliverShowFailure(core, unitId, target, PeloraShowError::ALREADY_SHOWING,
                           "Another ad is already showing.", 0.0);
    } else if (unit == core.peloraUnits.end() || !unit->second.loaded) {
        deliverShowFailure(core, unitId, target, PeloraShowError::NOT_READY,
                           "Unit " + unitId + " is not ready.", 0.0);
    } else {
        unit->second.loaded = false;  // a loaded ad shows once
        const UnitBehaviour& behaviour = unit->second.behaviour;
        if (behaviour.kind == Outcome::ShowFail) {
            deliverShowFailure(
                core, unitId, target, showErrorFor(behaviour),
                behaviour.message.empty() ? "The video could not be played." : behaviour.message,
                behaviour.latency);
            return;
        }
        detail::Screen& screen = core.screen;
        screen = detail::Screen{};
        screen.kind = detail::Screen::Kind::Pelora;
        screen.label = std::string(kPelora) + ":ad:" + unitId;
        screen.peloraUnit = unitId;
        screen.peloraListener = target;
        core.pauseForAd();
        core.deliver(0.0, [&core, unitId, target]() -> std::function<void()> {
            IPeloraShowListener* to = target.get();
            if (to == nullptr) return {};
            core.recordCallback(kPelora, "showstart", unitId);
            return [to, unitId] { to->OnPeloraAdsShowStart(unitId); };
        });
    }
}

}  // namespace stampede::sdk
