#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Subscription.h"
#include "sdk/AdTypes.h"
#include "sdk/Pelora.h"

namespace engine {
class Runtime;
}

namespace stampede::sdk {

// What a simulated network does with a request for one ad unit.
enum class Outcome {
    Fill,      // the load succeeds
    NoFill,    // the load fails with the network's no-fill error
    Error,     // the load fails with `errorCode`
    ShowFail,  // the load succeeds, the show fails
};

struct UnitBehaviour {
    static constexpr int kUsualCode = -1;  // the network's own code for the outcome

    UnitBehaviour() = default;
    UnitBehaviour(Outcome outcome, int code = kUsualCode, double seconds = 0.5, std::string text = {})
        : kind(outcome), errorCode(code), latency(seconds), message(std::move(text)) {}

    Outcome kind = Outcome::Fill;
    int errorCode = kUsualCode;
    double latency = 0.5;  // seconds of real time until the answer
    std::string message;   // empty: the network's usual text for the code
    // Text of the loaded ad's response information; unset: a generated one.
    std::optional<std::string> responseInfo;

    static UnitBehaviour fill(double latency = 0.5) { return {Outcome::Fill, kUsualCode, latency}; }
    static UnitBehaviour noFill(double latency = 0.5) { return {Outcome::NoFill, kUsualCode, latency}; }
    static UnitBehaviour error(int code, double latency = 0.5) { return {Outcome::Error, code, latency}; }
    static UnitBehaviour showFail(double latency = 0.5) { return {Outcome::ShowFail, kUsualCode, latency}; }
};

// How a network's initialisation ends: after `latency`, or never (AdMob's
// way of not starting), or with a failure (Pelora's).
enum class InitOutcome { Ok, Never, Fail };
struct InitBehaviour {
    InitOutcome kind = InitOutcome::Ok;
    double latency = 0.5;
};

// One line of the ledger: a call the game made ("admob", "interstitial.load",
// unit) or a callback the network delivered to the game ("admob",
// "interstitial.loaded", unit). `detail` carries arguments and error codes.
struct LedgerEntry {
    enum class Type { Call, Callback };
    Type type = Type::Call;
    std::string network;
    std::string operation;
    std::string unit;
    std::string detail;
    double time = 0.0;  // the networks' clock
};

// Sees every ledger entry as it is written (calls on the caller's thread,
// callbacks on the main thread just before the game's handler runs).
class NetworkObserver {
public:
    virtual ~NetworkObserver() = default;
    virtual void networkCall(const LedgerEntry& /*entry*/) {}
    virtual void networkCallback(const LedgerEntry& /*entry*/) {}
};

// One simulated ad network's script: a behaviour per ad unit ("*" stands for
// every unit without its own), and how its initialisation ends. By default
// every unit fills after 0.5 s and initialisation succeeds after 0.5 s.
class AdNetworkSimulation {
public:
    static constexpr const char* kAnyUnit = "*";

    const std::string& name() const { return name_; }
    void setBehaviour(const std::string& unit, UnitBehaviour behaviour);
    void clearBehaviour(const std::string& unit);
    UnitBehaviour behaviourFor(const std::string& unit) const;
    void setInitBehaviour(InitBehaviour behaviour);
    InitBehaviour initBehaviour() const;
    // Initialisation was asked for and has completed successfully.
    bool initialized() const;
    // How often this network was called, for one unit or any.
    int calls(std::string_view operation, std::optional<std::string_view> unit = std::nullopt) const;

protected:
    explicit AdNetworkSimulation(std::string name) : name_(std::move(name)) {}
    ~AdNetworkSimulation() = default;

private:
    std::string name_;
};

// A banner as the simulated AdMob knows it.
struct BannerInfo {
    std::string unit;
    AdSize size;
    AdPosition position = AdPosition::Top;
    bool shown = false;   // Show() called, not hidden since
    bool loaded = false;  // holds an ad
    std::string network = "admob";
    bool visible() const { return shown && loaded; }
};

class AdmobSimulation : public AdNetworkSimulation {
public:
    AdmobSimulation() : AdNetworkSimulation("admob") {}
    // Unit ids of the banners on screen (shown and holding an ad), in
    // creation order.
    std::vector<std::string> visibleBanners() const;
    // Every live (not destroyed) banner view.
    std::vector<BannerInfo> banners() const;
    // The banner views on screen (shown and holding an ad) with their network,
    // unit, size and position, in creation order: what a front-end draws.
    std::vector<BannerInfo> visibleBannerViews() const;
    // The network refreshes the unit's live banners: each answers again with
    // the unit's current behaviour after its latency.
    void refreshBanners(const std::string& unit);
    // The player taps a visible banner of the unit: clicked, then its landing
    // page opens full screen (the application pauses until closeShownAd()).
    bool clickBanner(const std::string& unit);
};

class PeloraSimulation : public AdNetworkSimulation {
public:
    PeloraSimulation() : AdNetworkSimulation("pelora") {}
    // Arguments of the last Initialize call.
    std::string gameId() const;
    bool testMode() const;
    // The unit holds a loaded ad that can be shown.
    bool isLoaded(const std::string& unit) const;
};

// The process-wide simulated networks behind both SDKs, with the screen they
// share. Installed into the running engine on first use (its clock advances
// with the engine's ticks, also while the application is paused) and reset
// for every new Runtime and by engine::StaticState::resetAll().
class Networks {
public:
    static AdmobSimulation& admob();
    static PeloraSimulation& pelora();

    // Seconds of real time the networks have seen.
    static double now();

    // The ledger of both networks, oldest first: every entry, or the most
    // recent ones once keepRecentLedger() bounded it. calls() and
    // callbacks() count the whole run either way.
    static std::vector<LedgerEntry> ledger();
    // Keeps only the last `entries` of the ledger, so a long game's memory
    // stays flat; reset() keeps everything again.
    static void keepRecentLedger(std::size_t entries);
    // Number of calls of `operation` on `network` ("admob", "pelora"), for
    // one unit or any.
    static int calls(std::string_view network, std::string_view operation,
                     std::optional<std::string_view> unit = std::nullopt);
    // Number of callbacks named `name` delivered to the game.
    static int callbacks(std::string_view network, std::string_view name,
                         std::optional<std::string_view> unit = std::nullopt);
    static void addObserver(NetworkObserver* observer);
    static void removeObserver(NetworkObserver* observer);
    // The observer sees the ledger until the returned token goes.
    [[nodiscard]] static engine::Subscription observe(NetworkObserver& observer);

    // The full-screen ad on screen as "NETWORK:KIND:UNIT" (for example
    // "admob:interstitial:IntersitialHighId", "pelora:ad:video"), or none.
    static std::optional<std::string> shownAd();
    // The player closes the ad on screen; the application resumes. A Pelora
    // ad closed this way counts as skipped. False when nothing is shown.
    static bool closeShownAd();
    // The player earns the reward of the rewarded ad on screen (once per
    // show); the ad stays on screen. False for ads without a reward.
    static bool rewardShownAd();
    // The network tells the reward of the last rewarded AdMob show again,
    // also after it closed (a late or repeated reward). False before any.
    static bool repeatLastReward();
    // The player watches the ad to the end (COMPLETED: a rewarded AdMob ad
    // pays its reward first) or skips it, and it closes.
    static bool completeShownAd(PeloraShowCompletionState state);
    // The player taps the ad on screen.
    static bool clickShownAd();

    // Binds the networks to `runtime` (done on first use anyway).
    static void install(engine::Runtime& runtime);
    // Back to the start: default behaviours, empty ledger, nothing pending,
    // nothing on screen, no observers.
    static void reset();
};

}  // namespace stampede::sdk
