#include "sdk/simulated/SimulatedBanner.h"

#include "sdk/BannerView.h"
#include "sdk/simulated/SimulatedAdmob.h"
#include "sdk/simulated/SimulationCore.h"

namespace stampede::sdk {

using detail::BannerState;
using detail::LockedCore;
using detail::SimulationCore;

namespace {

constexpr const char* kAdmob = "admob";

std::string sizeText(AdSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

}  // namespace

namespace detail {

void answerBannerLoad(SimulationCore& core, const std::shared_ptr<BannerState>& banner,
                      const UnitBehaviour& behaviour) {
    const std::optional<LoadAdError> error = admobLoadError(core, behaviour, banner->unit);
    core.deliver(behaviour.latency, [&core, banner, behaviour, error]() -> std::function<void()> {
        if (banner->destroyed || banner->view == nullptr) return {};
        BannerView* view = banner->view;
        if (error) {
            // A banner that fails a later load keeps showing the ad it has.
            core.recordCallback(kAdmob, "banner.failedtoload", banner->unit, error->ToString());
            return [view, e = *error] { view->OnBannerAdLoadFailed.invoke(e); };
        }
        banner->loaded = true;
        banner->impressed = false;
        banner->responseInfo = admobResponseInfo(core, behaviour);
        core.recordCallback(kAdmob, "banner.loaded", banner->unit);
        if (banner->shown) deliverBannerImpression(core, banner);
        return [view] { view->OnBannerAdLoaded.invoke(); };
    });
}

void deliverBannerImpression(SimulationCore& core, const std::shared_ptr<BannerState>& banner) {
    banner->impressed = true;
    core.deliver(0.0, [&core, banner]() -> std::function<void()> {
        if (banner->destroyed || banner->view == nullptr) return {};
        BannerView* view = banner->view;
        core.recordCallback(kAdmob, "banner.impression", banner->unit);
        core.recordCallback(kAdmob, "banner.paid", banner->unit, "100 USD");
        return [&core, banner, view] {
            view->OnAdImpressionRecorded.invoke();
            // docs/decisions.md, "A banner's paid callback checks that its view still exists".
            // The impression's handler may have destroyed the view.
            BannerView* stillThere = nullptr;
            {
                SimulationCore::Lock lock(core.mutex);
                if (!banner->destroyed) stillThere = banner->view;
            }
            if (stillThere != nullptr)
                stillThere->OnAdPaid.invoke(AdValue{100, "USD", AdValue::PrecisionType::Estimated});
        };
    });
}

}  // namespace detail

SimulatedBanner::SimulatedBanner(BannerView& view, const std::string& adUnitId, AdSize size,
                                 AdPosition position)
    : state_(std::make_shared<BannerState>()) {
    const LockedCore locked;
    SimulationCore& core = *locked;
    state_->unit = adUnitId;
    state_->size = size;
    state_->position = position;
    state_->generation = core.generation();
    state_->view = &view;
    core.banners.push_back(state_);
    core.recordCall(kAdmob, "banner.create", adUnitId, sizeText(size) + " " + toString(position));
}

SimulatedBanner::~SimulatedBanner() {
    const LockedCore locked(SimulationCore::raw());
    state_->destroyed = true;
    state_->shown = false;
    state_->view = nullptr;
}

namespace {

// Runs `change` on a banner of the current run, after writing the call.
template <class Change>
void bannerCall(const std::shared_ptr<BannerState>& banner, const char* operation, std::string detailText,
                Change change) {
    const LockedCore locked;
    SimulationCore& core = *locked;
    if (banner->generation != core.generation()) return;
    core.recordCall(kAdmob, operation, banner->unit, std::move(detailText));
    if (banner->destroyed) return;
    change(core, *banner);
}

}  // namespace

void SimulatedBanner::load() {
    bannerCall(state_, "banner.load", {}, [this](SimulationCore& core, BannerState& banner) {
        banner.loadRequested = true;
        detail::answerBannerLoad(core, state_, core.behaviourFor(kAdmob, banner.unit));
    });
}

void SimulatedBanner::show() {
    bannerCall(state_, "banner.show", {}, [this](SimulationCore& core, BannerState& banner) {
        banner.shown = true;
        if (banner.loaded && !banner.impressed) detail::deliverBannerImpression(core, state_);
    });
}

void SimulatedBanner::hide() {
    bannerCall(state_, "banner.hide", {}, [](SimulationCore&, BannerState& banner) { banner.shown = false; });
}

void SimulatedBanner::setPosition(AdPosition position) {
    bannerCall(state_, "banner.position", toString(position),
               [position](SimulationCore&, BannerState& banner) { banner.position = position; });
}

void SimulatedBanner::destroy() {
    bannerCall(state_, "banner.destroy", {}, [](SimulationCore&, BannerState& banner) {
        banner.destroyed = true;
        banner.shown = false;
        banner.view = nullptr;
    });
}

const std::string& SimulatedBanner::unit() const { return state_->unit; }

AdSize SimulatedBanner::size() const { return state_->size; }

AdPosition SimulatedBanner::position() const {
    const LockedCore locked(SimulationCore::raw());
    return state_->position;
}

bool SimulatedBanner::visible() const {
    const LockedCore locked(SimulationCore::raw());
    return state_->shown && !state_->destroyed;
}

ResponseInfo SimulatedBanner::responseInfo() const {
    const LockedCore locked(SimulationCore::raw());
    return state_->responseInfo;
}

std::unique_ptr<BannerHandle> SimulatedAdmob::createBanner(BannerView& view, const std::string& unit,
                                                           AdSize size, AdPosition position) {
    return std::make_unique<SimulatedBanner>(view, unit, size, position);
}

}  // namespace stampede::sdk
