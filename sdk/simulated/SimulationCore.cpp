#include "sdk/simulated/SimulationCore.h"

#include <algorithm>
#include <utility>

#include "engine/Application.h"
#include "engine/MainThreadQueue.h"
#include "engine/Runtime.h"
#include "sdk/FullScreenAd.h"

namespace stampede::sdk::detail {
namespace {

// Answers due within this much of the clock count as due: sums of frame
// times drift in the last bits.
constexpr double kDueEpsilon = 1e-9;

}  // namespace

const char* kindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::RewardedInterstitial:
            return "rewardedinterstitial";
        case AdKind::AppOpen:
            return "appopen";
    }
    return "unknown";
}

SimulationCore& SimulationCore::raw() {
    static SimulationCore core;
    return core;
}

SimulationCore& SimulationCore::get() {
    SimulationCore& core = raw();
    engine::Runtime* runtime = engine::Runtime::tryCurrent();
    if (runtime == nullptr) return core;
    if (runtime->queue().onMainThread()) {
        core.install(*runtime);
        return core;
    }
    // Tick hooks may only be added on the main thread: a first use from
    // another thread asks the main thread to bind the networks.
    Lock lock(core.mutex);
    if (core.hookToken_.expired() && core.installRequestedFor_ != runtime) {
        core.installRequestedFor_ = runtime;
        runtime->queue().enqueue([] { SimulationCore::get(); });
    }
    return core;
}

void SimulationCore::install(engine::Runtime& runtime) {
    Lock lock(mutex);
    if (!hookToken_.expired()) return;
    // Bound to an engine that has gone away since: the new one starts clean.
    if (everInstalled_) resetLocked();
    // The hook owns the token, so the token dies with the Runtime.
    auto token = std::make_shared<int>(0);
    hookToken_ = token;
    everInstalled_ = true;
    installRequestedFor_ = nullptr;
    runtime.addTickHook([token](double realSeconds) { SimulationCore::raw().tick(realSeconds); });
}

void SimulationCore::reset() {
    Lock lock(mutex);
    resetLocked();
    if (hookToken_.expired()) {
        everInstalled_ = false;
        installRequestedFor_ = nullptr;
    }
}

void SimulationCore::resetLocked() {
    ++generation_;
    // Moved out first: destroying old callbacks may run game destructors that
    // come back here.
    auto oldScheduled = std::move(scheduled_);
    auto oldScreen = std::move(screen);
    auto oldRewardedShow = std::move(lastRewardedShow);
    auto oldBanners = std::move(banners);
    scheduled_.clear();
    screen = Screen{};
    lastRewardedShow = Screen{};
    shows = 0;
    banners.clear();
    for (auto& banner : oldBanners) {
        banner->destroyed = true;
        banner->shown = false;
    }
    scripts_.clear();
    ledger_.clear();
    ledgerLimit_ = SIZE_MAX;
    counts_.clear();
    observers_.clear();
    peloraUnits.clear();
    peloraGameId.clear();
    peloraTestMode = false;
    nextResponseId = 1;
    clock_ = 0.0;
    sequence_ = 0;
    // An ad that was on screen no longer holds the application in the background.
    resumeAfterAd();
}

void SimulationCore::tick(double realSeconds) {
    Lock lock(mutex);
    // Hooks run on the main thread, also while the frame loop stands still,
    // so a pause change asked for elsewhere is made here.
    if (pendingPause_) engine::Application::requestPause(*std::exchange(pendingPause_, std::nullopt));
    clock_ += std::max(0.0, realSeconds);
    while (!scheduled_.empty() && scheduled_.begin()->first.first <= clock_ + kDueEpsilon) {
        auto node = scheduled_.extract(scheduled_.begin());
        postNow(std::move(node.mapped()));
    }
}

NetworkScript& SimulationCore::script(const std::string& network) { return scripts_[network]; }

UnitBehaviour SimulationCore::behaviourFor(const std::string& network, const std::string& unit) {
    const NetworkScript& s = script(network);
    if (auto it = s.behaviours.find(unit); it != s.behaviours.end()) return it->second;
    if (auto it = s.behaviours.find(AdNetworkSimulation::kAnyUnit); it != s.behaviours.end())
        return it->second;
    return UnitBehaviour{};
}

void SimulationCore::record(LedgerEntry entry) {
    ++counts_[{entry.type, entry.network, entry.operation, entry.unit}];
    ledger_.push_back(std::move(entry));
    while (ledger_.size() > ledgerLimit_) ledger_.pop_front();
}

void SimulationCore::keepRecentLedger(std::size_t entries) {
    ledgerLimit_ = entries;
    while (ledger_.size() > ledgerLimit_) ledger_.pop_front();
}

void SimulationCore::recordCall(const std::string& network, const std::string& operation,
                                const std::string& unit, std::string detail) {
    const LedgerEntry entry{LedgerEntry::Type::Call, network, operation, unit, std::move(detail), clock_};
    record(entry);
    const auto observers = observers_;
    for (NetworkObserver* observer : observers) observer->networkCall(entry);
}

void SimulationCore::recordCallback(const std::string& network, const std::string& name,
                                    const std::string& unit, std::string detail) {
    const LedgerEntry entry{LedgerEntry::Type::Callback, network, name, unit, std::move(detail), clock_};
    record(entry);
    const auto observers = observers_;
    for (NetworkObserver* observer : observers) observer->networkCallback(entry);
}

int SimulationCore::count(LedgerEntry::Type type, std::string_view network, std::string_view operation,
                          std::optional<std::string_view> unit) const {
    int total = 0;
    for (const auto& [key, times] : counts_) {
        const auto& [kind, onNetwork, named, forUnit] = key;
        if (kind == type && onNetwork == network && named == operation && (!unit || forUnit == *unit))
            total += times;
    }
    return total;
}

void SimulationCore::addObserver(NetworkObserver* observer) {
    if (observer != nullptr &&
        std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
        observers_.push_back(observer);
    }
}

void SimulationCore::removeObserver(NetworkObserver* observer) { std::erase(observers_, observer); }

void SimulationCore::deliver(double delay, Prepare prepare) {
    const std::uint64_t generation = generation_;
    auto guarded = [this, generation, prepare = std::move(prepare)] {
        std::function<void()> call;
        {
            Lock lock(mutex);
            if (generation != generation_) return;
            call = prepare();
        }
        // The game's handler runs outside the lock: it may call the SDK.
        if (call) call();
    };
    if (delay <= 0.0 && engine::Runtime::tryCurrent() != nullptr) {
        postNow(std::move(guarded));
    } else {
        scheduled_.emplace(std::make_pair(clock_ + std::max(0.0, delay), sequence_++), std::move(guarded));
    }
}

void SimulationCore::postNow(std::function<void()> work) {
    if (engine::Runtime* runtime = engine::Runtime::tryCurrent()) runtime->queue().enqueue(std::move(work));
}

bool SimulationCore::offline() const {
    engine::Runtime* runtime = engine::Runtime::tryCurrent();
    if (runtime == nullptr || !runtime->queue().onMainThread()) return false;
    return runtime->application().reachability == engine::NetworkReachability::NotReachable;
}

void SimulationCore::requestPause(bool paused) {
    engine::Runtime* runtime = engine::Runtime::tryCurrent();
    if (runtime == nullptr) return;
    if (runtime->queue().onMainThread()) {
        pendingPause_.reset();
        engine::Application::requestPause(paused);
    } else {
        pendingPause_ = paused;  // made by the next tick
    }
}

void SimulationCore::pauseForAd() {
    pausedByAd_ = true;
    requestPause(true);
}

void SimulationCore::resumeAfterAd() {
    if (!pausedByAd_) return;
    pausedByAd_ = false;
    requestPause(false);
}

}  // namespace stampede::sdk::detail
