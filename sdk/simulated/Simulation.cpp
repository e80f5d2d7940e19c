#include "sdk/simulated/Simulation.h"

#include "sdk/BannerView.h"
#include "sdk/FullScreenAd.h"
#include "sdk/simulated/SimulationCore.h"

namespace stampede::sdk {

using detail::LockedCore;
using detail::Screen;
using detail::SimulationCore;

// ---------------------------------------------------------------- one network's script

void AdNetworkSimulation::setBehaviour(const std::string& unit, UnitBehaviour behaviour) {
    LockedCore()->script(name_).behaviours[unit] = std::move(behaviour);
}

void AdNetworkSimulation::clearBehaviour(const std::string& unit) {
    LockedCore()->script(name_).behaviours.erase(unit);
}

UnitBehaviour AdNetworkSimulation::behaviourFor(const std::string& unit) const {
    return LockedCore()->behaviourFor(name_, unit);
}

void AdNetworkSimulation::setInitBehaviour(InitBehaviour behaviour) {
    LockedCore()->script(name_).init = behaviour;
}

InitBehaviour AdNetworkSimulation::initBehaviour() const { return LockedCore()->script(name_).init; }

bool AdNetworkSimulation::initialized() const {
    return LockedCore()->script(name_).initState == detail::InitState::Done;
}

int AdNetworkSimulation::calls(std::string_view operation, std::optional<std::string_view> unit) const {
    return Networks::calls(name_, operation, unit);
}

// ---------------------------------------------------------------- AdMob banners

std::vector<std::string> AdmobSimulation::visibleBanners() const {
    std::vector<std::string> units;
    for (const BannerInfo& banner : visibleBannerViews()) units.push_back(banner.unit);
    return units;
}

std::vector<BannerInfo> AdmobSimulation::visibleBannerViews() const {
    std::vector<BannerInfo> views = banners();
    std::erase_if(views, [](const BannerInfo& banner) { return !banner.visible(); });
    return views;
}

std::vector<BannerInfo> AdmobSimulation::banners() const {
    const LockedCore locked;
    SimulationCore& core = *locked;
    std::vector<BannerInfo> result;
    for (const auto& banner : core.banners) {
        if (banner->destroyed) continue;
        result.push_back({banner->unit, banner->size, banner->position, banner->shown, banner->loaded});
    }
    return result;
}

void AdmobSimulation::refreshBanners(const std::string& unit) {
    const LockedCore locked;
    SimulationCore& core = *locked;
    const UnitBehaviour behaviour = core.behaviourFor("admob", unit);
    for (const auto& banner : core.banners) {
        if (!banner->destroyed && banner->unit == unit && banner->loadRequested) {
            detail::answerBannerLoad(core, banner, behaviour);
        }
    }
}

bool AdmobSimulation::clickBanner(const std::string& unit) {
    const LockedCore locked;
    SimulationCore& core = *locked;
    if (core.screen.kind != Screen::Kind::None) return false;
    for (const auto& banner : core.banners) {
        if (banner->destroyed || banner->unit != unit || !banner->shown || !banner->loaded) continue;
        core.screen = Screen{};
        core.screen.kind = Screen::Kind::BannerPage;
        core.screen.label = "admob:banner:" + unit;
        core.screen.banner = banner;
        core.pauseForAd();
        for (const char* name : {"banner.clicked", "banner.opened"}) {
            const std::string event = name;
            core.deliver(0.0, [&core, banner, event]() -> std::function<void()> {
                if (banner->destroyed || banner->view == nullptr) return {};
                BannerView* view = banner->view;
                core.recordCallback("admob", event, banner->unit);
                if (event == "banner.clicked") return [view] { view->OnAdClicked.invoke(); };
                return [view] { view->OnAdFullScreenContentOpened.invoke(); };
            });
        }
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- Pelora

std::string PeloraSimulation::gameId() const { return LockedCore()->peloraGameId; }

bool PeloraSimulation::testMode() const { return LockedCore()->peloraTestMode; }

bool PeloraSimulation::isLoaded(const std::string& unit) const {
    const LockedCore locked;
    SimulationCore& core = *locked;
    auto it = core.peloraUnits.find(unit);
    return it != core.peloraUnits.end() && it->second.loaded;
}

// ---------------------------------------------------------------- Networks

AdmobSimulation& Networks::admob() {
    static AdmobSimulation network;
    SimulationCore::get();
    return network;
}

PeloraSimulation& Networks::pelora() {
    static PeloraSimulation network;
    SimulationCore::get();
    return network;
}

double Networks::now() { return LockedCore()->now(); }

std::vector<LedgerEntry> Networks::ledger() { return LockedCore()->ledger(); }

void Networks::keepRecentLedger(std::size_t entries) { LockedCore()->keepRecentLedger(entries); }

int Networks::calls(std::string_view network, std::string_view operation,
                    std::optional<std::string_view> unit) {
    return LockedCore()->count(LedgerEntry::Type::Call, network, operation, unit);
}

int Networks::callbacks(std::string_view network, std::string_view name,
                        std::optional<std::string_view> unit) {
    return LockedCore()->count(LedgerEntry::Type::Callback, network, name, unit);
}

void Networks::addObserver(NetworkObserver* observer) { LockedCore()->addObserver(observer); }

engine::Subscription Networks::observe(NetworkObserver& observer) {
    addObserver(&observer);
    return engine::Subscription([&observer] { removeObserver(&observer); });
}

void Networks::removeObserver(NetworkObserver* observer) {
    LockedCore(SimulationCore::raw())->removeObserver(observer);
}

std::optional<std::string> Networks::shownAd() {
    const LockedCore locked;
    SimulationCore& core = *locked;
    if (core.screen.kind == Screen::Kind::None) return std::nullopt;
    return core.screen.label;
}

namespace {

// Takes the Pelora ad off the screen with its completion state.
bool completePelora(SimulationCore& core, PeloraShowCompletionState state) {
    const std::string unit = core.screen.peloraUnit;
    const auto listener = core.screen.peloraListener;
    core.screen = Screen{};
    core.resumeAfterAd();
    core.deliver(0.0, [&core, unit, listener, state]() -> std::function<void()> {
        IPeloraShowListener* to = listener.get();
        if (to == nullptr) return {};
        core.recordCallback("pelora", "showcomplete", unit, toString(state));
        return [to, unit, state] { to->OnPeloraAdsShowComplete(unit, state); };
    });
    return true;
}

}  // namespace

bool Networks::closeShownAd() {
    const LockedCore locked;
    SimulationCore& core = *locked;
    switch (core.screen.kind) {
        case Screen::Kind::None:
            return false;
        case Screen::Kind::Pelora:
            return completePelora(core, PeloraShowCompletionState::SKIPPED);
        case Screen::Kind::Admob: {
            const auto ad = core.screen.ad;
            core.screen = Screen{};
            core.resumeAfterAd();
            detail::deliverShownAdEvent(
                core, ad, "closed", [](FullScreenAd& shown) { shown.OnAdFullScreenContentClosed.invoke(); });
            return true;
        }
        case Screen::Kind::BannerPage: {
            const auto banner = core.screen.banner;
            core.screen = Screen{};
            core.resumeAfterAd();
            core.deliver(0.0, [&core, banner]() -> std::function<void()> {
                if (banner->destroyed || banner->view == nullptr) return {};
                BannerView* view = banner->view;
                core.recordCallback("admob", "banner.closed", banner->unit);
                return [view] { view->OnAdFullScreenContentClosed.invoke(); };
            });
            return true;
        }
    }
    return false;
}

namespace {

// The reward callback of `show`, dropped once its ad is destroyed.
void deliverReward(SimulationCore& core, const Screen& show) {
    const auto onReward = show.onReward;
    detail::deliverShownAdEvent(
        core, show.ad, "reward",
        [onReward](FullScreenAd&) {
            if (onReward) onReward(Reward{"coins", 10.0});
        },
        "coins 10 show " + std::to_string(show.showNumber));
}

}  // namespace

bool Networks::rewardShownAd() {
    const LockedCore locked;
    SimulationCore& core = *locked;
    Screen& screen = core.screen;
    if (screen.kind != Screen::Kind::Admob || !screen.rewarded || screen.rewardGiven) return false;
    screen.rewardGiven = true;
    deliverReward(core, screen);
    return true;
}

bool Networks::repeatLastReward() {
    const LockedCore locked;
    SimulationCore& core = *locked;
    if (core.lastRewardedShow.ad == nullptr) return false;
    deliverReward(core, core.lastRewardedShow);
    return true;
}

bool Networks::completeShownAd(PeloraShowCompletionState state) {
    const LockedCore locked;
    SimulationCore& core = *locked;
    switch (core.screen.kind) {
        case Screen::Kind::None:
            return false;
        case Screen::Kind::Pelora:
            return completePelora(core, state);
        case Screen::Kind::Admob:
            if (state == PeloraShowCompletionState::COMPLETED) rewardShownAd();
            return closeShownAd();
        case Screen::Kind::BannerPage:
            return closeShownAd();
    }
    return false;
}

bool Networks::clickShownAd() {
    const LockedCore locked;
    SimulationCore& core = *locked;
    Screen& screen = core.screen;
    if (screen.kind == Screen::Kind::Admob) {
        detail::deliverShownAdEvent(core, screen.ad, "clicked",
                                    [](FullScreenAd& ad) { ad.OnAdClicked.invoke(); });
        return true;
    }
    if (screen.kind == Screen::Kind::Pelora) {
        const std::string unit = screen.peloraUnit;
        const auto listener = screen.peloraListener;
        core.deliver(0.0, [&core, unit, listener]() -> std::function<void()> {
            IPeloraShowListener* to = listener.get();
            if (to == nullptr) return {};
            core.recordCallback("pelora", "showclick", unit);
            return [to, unit] { to->OnPeloraAdsShowClick(unit); };
        });
        return true;
    }
    return false;
}

void Networks::install(engine::Runtime& runtime) { SimulationCore::raw().install(runtime); }

void Networks::reset() { SimulationCore::raw().reset(); }

}  // namespace stampede::sdk
