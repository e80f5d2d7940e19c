#include "ads/BannerSlot.h"

#include <exception>

#include "ads/AdCallbacks.h"
#include "ads/AdmobAdsManager.h"
#include "ads/Admob_LogHelper.h"
#include "sdk/BannerView.h"

namespace stampede {
namespace {

void say(const char* text) {
    if (text != nullptr) Logging::Log(text);
}

void report(const std::optional<AdmobEvents>& event) {
    if (event) Admob_LogHelper::LogSender(*event);
}

// Runs `work` for the slot on the main thread while the manager lives.
template <class Work>
auto forSlot(AdmobAdsManager& manager, Work work) {
    const engine::Ref<AdmobAdsManager> self(&manager);
    return [self, work](auto&&...) { detail::onMainThread(self, work); };
}

}  // namespace

BannerSlotState& bannerSlotState(BannerSlotId id) {
    static BannerSlotState states[6];
    return states[static_cast<int>(id)];
}

void restartBannerSlots() {
    for (BannerSlotId id : {BannerSlotId::LeftSmall, BannerSlotId::RightSmall, BannerSlotId::LeftLoading,
                            BannerSlotId::RightLoading, BannerSlotId::Medium, BannerSlotId::Medium2}) {
        BannerSlotState& state = bannerSlotState(id);
        state.mediumTier = true;
        state.lowTier = false;
        state.loaded = false;
    }
}

void loadBannerSlot(AdmobAdsManager& manager, const BannerSlot& slot) {
    if (!manager.adsConfigured()) return;
    if (slot.state->loaded) return;  // a loaded slot is never reloaded
    // A request is pending: a second one would destroy its view and leave a
    // second reload entry behind.
    if (*slot.status == AdsLoadingStatus::Loading) return;
    if (!detail::online()) return;
    const bool medium = slot.state->mediumTier;
    if (!medium && !slot.state->lowTier) return;
    std::shared_ptr<sdk::BannerView>& view = manager.*(medium ? slot.mediumView : slot.lowView);
    if (medium) {
        say(slot.texts.loadMedium);
        slot.state->fallback.subscribe(&manager, slot.reload);
    } else {
        say(slot.texts.loadLow);
        report(slot.events.loadLow);
    }
    if (view != nullptr) {
        view->Destroy();
        view.reset();
    }
    const std::string& unit = manager.ADMOB_ID.*(medium ? slot.mediumUnit : slot.lowUnit);
    view = std::make_shared<sdk::BannerView>(unit, slot.format->size, manager.AndroidAdmob_ID.*slot.position);
    if (medium) {
        bindMediumTier(manager, slot);
    } else {
        bindLowTier(manager, slot);
    }
    *slot.status = AdsLoadingStatus::Loading;
    view->LoadAd(sdk::AdRequest{});
    view->Hide();
}

void bindMediumTier(AdmobAdsManager& manager, const BannerSlot& slot) {
    sdk::BannerView& view = *(manager.*slot.mediumView);
    const BannerSlot* s = &slot;
    view.OnBannerAdLoaded += forSlot(manager, [s](AdmobAdsManager& m) {
        if (!s->state->mediumTier) return;
        *s->status = AdsLoadingStatus::Loaded;
        report(s->events.loadedMedium);
        s->state->fallback.unsubscribe(&m, s->reload);
        s->state->loaded = true;
        say(s->texts.mediumLoaded);
    });
    view.OnBannerAdLoadFailed += forSlot(manager, [s](AdmobAdsManager&) {
        if (!s->state->mediumTier) return;
        *s->status = s->format->failedStatus;
        report(s->events.failedMedium);
        s->state->mediumTier = false;
        s->state->lowTier = true;
        s->state->loaded = false;
        say(s->texts.mediumFailed);
        // Every pending reload entry loads again, now from the low unit.
        if (s->state->fallback.subscriberCount() > 0) s->state->fallback.raise();
    });
    if (!slot.format->followsFullScreen) return;
    view.OnAdFullScreenContentOpened += forSlot(manager, [s](AdmobAdsManager& m) {
        if (!s->state->mediumTier) return;
        report(s->events.displayedMedium);
        s->state->fallback.unsubscribe(&m, s->reload);
    });
    view.OnAdFullScreenContentClosed +=
        forSlot(manager, [s](AdmobAdsManager& m) { s->state->fallback.unsubscribe(&m, s->reload); });
}

void bindLowTier(AdmobAdsManager& manager, const BannerSlot& slot) {
    sdk::BannerView& view = *(manager.*slot.lowView);
    const BannerSlot* s = &slot;
    view.OnBannerAdLoaded += forSlot(manager, [s](AdmobAdsManager&) {
        if (!s->state->lowTier) return;
        *s->status = AdsLoadingStatus::Loaded;
        report(s->events.loadedLow);
        s->state->loaded = true;
        say(s->texts.lowLoaded);
    });
    view.OnBannerAdLoadFailed += forSlot(manager, [s](AdmobAdsManager&) {
        if (!s->state->lowTier) return;
        *s->status = s->format->failedStatus;
        report(s->events.failedLow);
        s->state->loaded = false;
        say(s->texts.lowFailed);
    });
    if (!slot.format->followsFullScreen) return;
    view.OnAdFullScreenContentOpened += forSlot(manager, [s](AdmobAdsManager&) {
        if (s->state->lowTier) report(s->events.displayedLow);
    });
    view.OnAdFullScreenContentClosed += forSlot(manager, [s](AdmobAdsManager&) { say(s->texts.lowClosed); });
}

void showBannerSlot(AdmobAdsManager& manager, const BannerSlot& slot) {
    if (slot.format->showHidesFirst) hideBannerSlot(manager, slot);
    try {
        if (!manager.isAdmobInitialized()) return;
        const bool medium = slot.state->mediumTier;
        report(medium ? slot.events.showMedium : slot.events.showLow);
        const std::shared_ptr<sdk::BannerView>& view = manager.*(medium ? slot.mediumView : slot.lowView);
        if (view == nullptr) return;
        view->Hide();
        view->Show();
        // Always the configured place, whatever the caller asked for.
        view->SetPosition(manager.AndroidAdmob_ID.*slot.position);
        say(medium ? slot.texts.showMedium : slot.texts.showLow);
    } catch (const std::exception& failure) {
        Logging::Log(std::string(slot.format->showErrorPrefix) + failure.what());
    }
}

void hideBannerSlot(AdmobAdsManager& manager, const BannerSlot& slot) {
    if (const auto& view = manager.*slot.mediumView) {
        view->Hide();
        say(slot.texts.hideMedium);
    }
    if (const auto& view = manager.*slot.lowView) {
        view->Hide();
        say(slot.texts.hideLow);
    }
    say(slot.texts.hidden);
}

}  // namespace stampede
