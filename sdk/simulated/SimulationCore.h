#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Object.h"
#include "sdk/AdTypes.h"
#include "sdk/AdmobBackend.h"
#include "sdk/Pelora.h"
#include "sdk/simulated/Simulation.h"

namespace engine {
class Runtime;
}

namespace stampede::sdk {
class FullScreenAd;
class BannerView;
}  // namespace stampede::sdk

// The state behind both simulated networks. Everything here is guarded by
// SimulationCore::mutex; what reaches the game is posted to the engine's
// main-thread queue and checked again there (generation, destroyed flags,
// listener liveness) before the game's handler runs outside the lock.
namespace stampede::sdk::detail {

using AdKind = AdFormat;
const char* kindName(AdKind kind);

// A loaded full-screen ad as the simulated AdMob keeps it; the handle behind
// the game's FullScreenAd.
struct AdState : FullScreenAdHandle {
    bool canShow() const override;
    void destroy() override;
    ResponseInfo responseInfo() const override;
    const std::string& unit() const override { return unitId; }
    void show(const std::shared_ptr<FullScreenAd>& ad, std::function<void(Reward)> onReward) override;

    AdKind kind = AdKind::Interstitial;
    std::string unitId;
    UnitBehaviour behaviour;
    std::uint64_t generation = 0;
    double loadedAt = 0.0;
    double lifetime = 0.0;
    ResponseInfo response;
    bool shown = false;
    bool destroyed = false;
};

struct BannerState {
    std::string unit;
    AdSize size;
    AdPosition position = AdPosition::Top;
    std::uint64_t generation = 0;
    BannerView* view = nullptr;  // main thread only; null once destroyed
    bool shown = false;
    bool loaded = false;
    bool impressed = false;  // the current ad has counted an impression
    bool loadRequested = false;
    bool destroyed = false;
    ResponseInfo responseInfo;
};

// A listener pointer, held weakly when the listener is a scene object.
template <class Listener>
class ListenerRef {
public:
    ListenerRef() = default;
    explicit ListenerRef(Listener* listener) : raw_(listener) {
        if (auto* object = dynamic_cast<engine::Object*>(listener)) liveness_ = object->liveness();
    }
    Listener* get() const {
        if (raw_ == nullptr) return nullptr;
        if (liveness_ && !liveness_->alive) return nullptr;
        return raw_;
    }

private:
    Listener* raw_ = nullptr;
    std::shared_ptr<engine::Liveness> liveness_;
};

enum class InitState { NotRequested, Pending, Done, Failed };

struct NetworkScript {
    std::map<std::string, UnitBehaviour> behaviours;
    InitBehaviour init;
    InitState initState = InitState::NotRequested;
    double initDue = 0.0;
};

struct PeloraUnit {
    bool loaded = false;
    UnitBehaviour behaviour;  // as it was when the ad loaded
};

// What is on the full-screen slot both networks share.
struct Screen {
    enum class Kind { None, Admob, Pelora, BannerPage };
    Kind kind = Kind::None;
    std::string label;
    std::shared_ptr<FullScreenAd> ad;  // Admob
    std::function<void(Reward)> onReward;
    bool rewarded = false;
    bool rewardGiven = false;
    std::uint64_t showNumber = 0;  // counts full-screen shows of the run
    std::string peloraUnit;        // Pelora
    ListenerRef<IPeloraShowListener> peloraListener;
    std::shared_ptr<BannerState> banner;  // BannerPage
};

class SimulationCore {
public:
    using Lock = std::lock_guard<std::recursive_mutex>;

    // The process-wide core, bound to the running engine (from its main thread).
    static SimulationCore& get();
    // The core without binding it (resets, static destruction).
    static SimulationCore& raw();

    void install(engine::Runtime& runtime);
    void reset();
    void tick(double realSeconds);

    std::recursive_mutex mutex;

    // ---- everything below: call with `mutex` held
    double now() const { return clock_; }
    std::uint64_t generation() const { return generation_; }
    NetworkScript& script(const std::string& network);
    UnitBehaviour behaviourFor(const std::string& network, const std::string& unit);

    void recordCall(const std::string& network, const std::string& operation, const std::string& unit,
                    std::string detail = {});
    void recordCallback(const std::string& network, const std::string& name, const std::string& unit,
                        std::string detail = {});
    int count(LedgerEntry::Type type, std::string_view network, std::string_view operation,
              std::optional<std::string_view> unit) const;
    std::vector<LedgerEntry> ledger() const { return {ledger_.begin(), ledger_.end()}; }
    void keepRecentLedger(std::size_t entries);
    void addObserver(NetworkObserver* observer);
    void removeObserver(NetworkObserver* observer);

    // After `delay` seconds of the networks' clock (at once when <= 0) the
    // main thread runs `prepare` with the lock held (it checks that the
    // target still lives and writes the ledger) and then, without the lock,
    // the call it returns (none: the callback is dropped). Nothing runs if
    // the networks were reset in between.
    using Prepare = std::function<std::function<void()>()>;
    void deliver(double delay, Prepare prepare);
    // Whether the device is offline, when that can be asked (main thread).
    bool offline() const;

    // The application goes to the background behind a full-screen ad, and back.
    void pauseForAd();
    void resumeAfterAd();

    Screen screen;
    // The last rewarded AdMob show, kept after it closes so its reward can
    // be told again (late or twice, as networks sometimes do).
    Screen lastRewardedShow;
    std::uint64_t shows = 0;
    std::vector<std::shared_ptr<BannerState>> banners;
    std::map<std::string, PeloraUnit> peloraUnits;
    std::string peloraGameId;
    bool peloraTestMode = false;
    std::uint64_t nextResponseId = 1;

private:
    SimulationCore() = default;
    void postNow(std::function<void()> work);
    void requestPause(bool paused);
    void resetLocked();

    double clock_ = 0.0;
    std::uint64_t generation_ = 1;
    std::uint64_t sequence_ = 0;
    std::map<std::pair<double, std::uint64_t>, std::function<void()>> scheduled_;
    std::map<std::string, NetworkScript> scripts_;
    void record(LedgerEntry entry);
    std::deque<LedgerEntry> ledger_;
    std::size_t ledgerLimit_ = SIZE_MAX;
    // How often each (type, network, operation, unit) was written, for the
    // whole run, however little of the ledger is kept.
    std::map<std::tuple<LedgerEntry::Type, std::string, std::string, std::string>, int> counts_;
    std::vector<NetworkObserver*> observers_;
    bool pausedByAd_ = false;
    std::optional<bool> pendingPause_;
    engine::Runtime* installRequestedFor_ = nullptr;  // compared, never used
    std::weak_ptr<int> hookToken_;
    bool everInstalled_ = false;
};

// The core with its lock held for as long as this lives, the way every
// entry point into the simulation starts:
//   const LockedCore locked;  SimulationCore& core = *locked;
// or, for one read, `return LockedCore()->now();`.
class LockedCore {
public:
    // The core bound to the running engine.
    LockedCore() : LockedCore(SimulationCore::get()) {}
    explicit LockedCore(SimulationCore& core) : core_(core), lock_(core.mutex) {}
    LockedCore(const LockedCore&) = delete;
    LockedCore& operator=(const LockedCore&) = delete;

    SimulationCore& operator*() const { return core_; }
    SimulationCore* operator->() const { return &core_; }

private:
    SimulationCore& core_;
    SimulationCore::Lock lock_;
};

// The simulated record behind a game's ad object.
AdState& stateOf(const FullScreenAd& ad);

// AdMob's answer to a load of `unit` under `behaviour`: the error, or none
// when it fills. Every answer, an empty unit id's refusal too, comes after the
// unit's latency, so a game retrying on failure cannot spin once per frame.
std::optional<LoadAdError> admobLoadError(SimulationCore& core, const UnitBehaviour& behaviour,
                                          const std::string& unit);
ResponseInfo admobResponseInfo(SimulationCore& core, const UnitBehaviour& behaviour);
// The banner answers a load after `behaviour`'s latency.
void answerBannerLoad(SimulationCore& core, const std::shared_ptr<BannerState>& banner,
                      const UnitBehaviour& behaviour);
// A life-cycle event of the full-screen ad `ad`, dropped once it is destroyed.
void deliverShownAdEvent(SimulationCore& core, const std::shared_ptr<FullScreenAd>& ad,
                         const std::string& name, std::function<void(FullScreenAd&)> raise,
                         std::string detailText = {});
// Impression and paid event of an ad that has just appeared.
void deliverBannerImpression(SimulationCore& core, const std::shared_ptr<BannerState>& banner);

}  // namespace stampede::sdk::detail
