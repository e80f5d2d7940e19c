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

void loadBannerSlot(AdmobAdsManager& manager, const BannerSlot& slot) {
    if (!manager.adsConfigured()) return;
    if (*slot.loaded) return;  // a loaded slot is never reloaded
    // A request is pending: a second one would destroy its view and leave a
    // second reload entry behind.
    if (*slot.status == AdsLoadingStatus::Loading) return;
    if (!detail::online()) return;
    const bool medium = *slot.mediumTier;
    if (!medium && !*slot.lowTier) return;
    std::shared_ptr<sdk::BannerView>& view = manager.*(medium ? slot.mediumView : slot.lowView);
    if (medium) {
        say(slot.texts.loadMedium);
        slot.fallback->subscribe(&manager, slot.reload);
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
        if (!*s->mediumTier) return;
        *s->status = AdsLoadingStatus::Loaded;
        report(s->events.loadedMedium);
        s->fallback->unsubscribe(&m, s->reload);
        *s->loaded = true;
        say(s->texts.mediumLoaded);
    });
    view.OnBannerAdLoadFailed += forSlot(manager, [s](AdmobAdsManager&) {
        if (!*s->mediumTier) return;
        *s->status = s->format->failedStatus;
        report(s->events.failedMedium);
        *s->mediumTier = false;
        *s->lowTier = true;
        *s->loaded = false;
        say(s->texts.mediumFailed);
        // Every pending reload entry loads again, now from the low unit.
        if (s->fallback->subscriberCount() > 0) s->fallback->raise();
    });
    if (!slot.format->followsFullScreen) return;
    view.OnAdFullScreenContentOpened += forSlot(manager, [s](AdmobAdsManager& m) {
        if (!*s->mediumTier) return;
        report(s->events.displayedMedium);
        s->fallback->unsubscribe(&m, s->reload);
    });
    view.OnAdFullScreenContentClosed +=
        forSlot(manager, [s](AdmobAdsManager& m) { s->fallback->unsubscribe(&m, s->reload); });
}

void bindLowTier(AdmobAdsManager& manager, const BannerSlot& slot) {
    sdk::BannerView& view = *(manager.*slot.lowView);
    const BannerSlot* s = &slot;
    view.OnBannerAdLoaded += forSlot(manager, [s](AdmobAdsManager&) {
        if (!*s->lowTier) return;
        *s->status = AdsLoadingStatus::Loaded;
        report(s->events.loadedLow);
        *s->loaded = true;
        say(s->texts.lowLoaded);
    });
    view.OnBannerAdLoadFailed += forSlot(manager, [s](AdmobAdsManager&) {
        if (!*s->lowTier) return;
        *s->status = s->format->failedStatus;
        report(s->events.failedLow);
        *s->loaded = false;
        say(s->texts.lowFailed);
    });
    if (!slot.format->followsFullScreen) return;
    view.OnAdFullScreenContentOpened += forSlot(manager, [s](AdmobAdsManager&) {
        if (*s->lowTier) report(s->events.displayedLow);
    });
    view.OnAdFullScreenContentClosed += forSlot(manager, [s](AdmobAdsManager&) { say(s->texts.lowClosed); });
}

void showBannerSlot(AdmobAdsManager& manager, const BannerSlot& slot) {
    if (slot.format->showHidesFirst) hideBannerSlot(manager, slot);
    try {
        if (!manager.isAdmobInitialized()) return;
        const bool medium = *slot.mediumTier;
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
