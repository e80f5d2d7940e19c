// Rewarded video (AdMob first, Pelora as the fallback) and the rewarded
// interstitial, shown when neither video source is current. Every reward is
// paid by OnCompleteRewards through the ad facade.
#include "ads/AdCallbacks.h"
#include "ads/AdmobAdsManager.h"
#include "ads/Admob_LogHelper.h"
#include "ads/AdsCall.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "sdk/Admob.h"

namespace stampede {
namespace {

void payReward() {
    if (AdsCall* facade = AdsCall::instance()) facade->OnCompleteRewarded();
}

// The reward callback of one AdMob show. A network that repeats the reward
// of a show pays once; a reward that arrives after the manager is gone (or
// after the close) is still paid.
std::function<void(sdk::Reward)> rewardOfOneShow(const engine::Ref<AdmobAdsManager>& manager) {
    auto paid = std::make_shared<bool>(false);
    return [manager, paid](sdk::Reward) {
        engine::runOnMainThread([manager, paid] {
            if (*paid) return;
            *paid = true;
            if (AdmobAdsManager* live = manager.get()) {
                live->OnCompleteRewards();
            } else {
                payReward();
            }
        });
    };
}

}  // namespace

// ---------------------------------------------------------------- rewarded video

bool AdmobAdsManager::IsRewardedAdReady() {
    return rewardBasedVideo != nullptr && rewardBasedVideo->CanShowAd();
}

void AdmobAdsManager::LoadRewardedVideo() {
    if (!_isAdmobInitialized || IsRewardedAdReady() || rAdStatus == AdsLoadingStatus::Loading ||
        !detail::online())
        return;
    if (RewardVideo_High_Ecpm) {
        // docs/decisions.md, "The rewarded video's fallback cannot run away".
        // As designed every request added a fallback subscription, so each
        // round of "AdMob fails, Pelora is watched" asked Pelora once more
        // than the last. The manager keeps a single one.
        RewardVideo_Pelora.unsubscribe(this, &AdmobAdsManager::LoadRewardedVideo);
        RewardVideo_Pelora.subscribe(this, &AdmobAdsManager::LoadRewardedVideo);
        if (rewardBasedVideo != nullptr) {
            // docs/decisions.md, "A shown rewarded video is released, not destroyed, and pays once".
            // The ad on screen is let go, not destroyed: destroying it would
            // drop the reward the player is watching for.
            if (rewardBasedVideo != _shownRewardedVideo) rewardBasedVideo->Destroy();
            rewardBasedVideo.reset();
        }
        Admob_LogHelper::LogSender(AdmobEvents::LoadRewardedVideo_High_Ecpm);
        const std::uint64_t request = _nextRequest++;
        _rewardedRequestOut = request;
        const engine::Ref<AdmobAdsManager> self(this);
        sdk::RewardedAd::Load(ADMOB_ID.RewardedVideo, sdk::AdRequest{}, [self, request](auto ad, auto error) {
            detail::onMainThread(self,
                                 [=](AdmobAdsManager& m) { m.rewardedVideoAnswered(request, ad, error); });
        });
        rAdStatus = AdsLoadingStatus::Loading;
    } else if (PeloraRewarded) {
        if (peloraRewardedLoadOut_) return;
        peloraRewardedLoadOut_ = true;
        sdk::Pelora::Load(ADMOB_ID.Pelora_RewardedVideo, this);
    }
}

void AdmobAdsManager::rewardedVideoAnswered(std::uint64_t request, std::shared_ptr<sdk::RewardedAd> ad,
                                            std::optional<sdk::LoadAdError> error) {
    if (_rewardedRequestOut != request) return;  // a repeated answer
    _rewardedRequestOut.reset();
    BindRewardedEvents_H_Ecpm(std::move(ad), std::move(error));
}

void AdmobAdsManager::BindRewardedEvents_H_Ecpm(std::shared_ptr<sdk::RewardedAd> ad,
                                                std::optional<sdk::LoadAdError> error) {
    if (ad != nullptr && !error) {
        engine::Debug::Log("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
        rewardBasedVideo = ad;
        const engine::Ref<AdmobAdsManager> self(this);
        ad->OnAdFullScreenContentOpened +=
            [self] { detail::onMainThread(self, [](AdmobAdsManager& m) { m.onRewardedVideoOpened(); }); };
        ad->OnAdFullScreenContentClosed +=
            [self] { detail::onMainThread(self, [](AdmobAdsManager& m) { m.onRewardedVideoClosed(); }); };
        ad->OnAdFullScreenContentFailed += [](sdk::AdError) {};
        return;
    }
    engine::Debug::LogError("Rewarded ad failed to load an ad with error : " + detail::errorText(error));
    if (!RewardVideo_High_Ecpm) return;
    rAdStatus = AdsLoadingStatus::NoInventory;
    setRewardedSource(RewardedSource::Pelora);
    if (RewardVideo_Pelora.subscriberCount() > 0) {
        RewardVideo_Pelora.raise();
        engine::Debug::Log("Pelora rewarded loaded bcz admob failed");
    }
}

void AdmobAdsManager::onRewardedVideoOpened() {
    if (!RewardVideo_High_Ecpm) return;
    RewardVideo_Pelora.unsubscribe(this, &AdmobAdsManager::LoadRewardedVideo);
    rAdStatus = AdsLoadingStatus::NotLoaded;
    Admob_LogHelper::LogSender(AdmobEvents::RewardedVideo_Displayed_High_Ecpm);
    LoadRewardedVideo();
}

void AdmobAdsManager::onRewardedVideoClosed() {
    if (!RewardVideo_High_Ecpm) return;
    // The request made when the ad opened keeps its fallback: without it, a
    // failure of that request would leave the video with no source at all.
    if (!_rewardedRequestOut) RewardVideo_Pelora.unsubscribe(this, &AdmobAdsManager::LoadRewardedVideo);
    rAdStatus = AdsLoadingStatus::NotLoaded;
}

void AdmobAdsManager::ShowRewardedVideo() {
    if (RewardVideo_High_Ecpm) {
        Admob_LogHelper::LogSender(AdmobEvents::ShowRewardedVideo_High_Ecpm);
        if (rewardBasedVideo == nullptr || !rewardBasedVideo->CanShowAd()) return;
        minimizedByAdShow = true;
        Admob_LogHelper::LogSender(AdmobEvents::RewardedVideo_WillDisplay_High_Ecpm);
        _shownRewardedVideo = rewardBasedVideo;
        rewardBasedVideo->Show(rewardOfOneShow(engine::Ref<AdmobAdsManager>(this)));
    } else if (PeloraRewarded) {
        minimizedByAdShow = true;
        peloraRewardedShows_.requested();
        sdk::Pelora::Show(ADMOB_ID.Pelora_RewardedVideo, this);
    } else {
        ShowRewardedInterstitialAd();
    }
}

void AdmobAdsManager::ShowRewarded(RewardUserDelegate) { ShowRewardedVideo(); }

// ---------------------------------------------------------------- rewarded interstitial

bool AdmobAdsManager::IsRewardedInterstitialAdReady() {
    return rewardedInterstitialAd != nullptr && rewardedInterstitialHighECPMLoaded;
}

void AdmobAdsManager::LoadRewardedInterstitial() {
    if (!_isAdmobInitialized || IsRewardedInterstitialAdReady() || riAdStatus == AdsLoadingStatus::Loading ||
        !detail::online()) {
        return;
    }
    const std::uint64_t request = _nextRequest++;
    _rewardedInterstitialRequestOut = request;
    const engine::Ref<AdmobAdsManager> self(this);
    sdk::RewardedInterstitialAd::Load(
        ADMOB_ID.RewardedInt, sdk::AdRequest{}, [self, request](auto ad, auto error) {
            detail::onMainThread(
                self, [=](AdmobAdsManager& m) { m.rewardedInterstitialAnswered(request, ad, error); });
        });
    riAdStatus = AdsLoadingStatus::Loading;
}

void AdmobAdsManager::rewardedInterstitialAnswered(std::uint64_t request,
                                                   std::shared_ptr<sdk::RewardedInterstitialAd> ad,
                                                   std::optional<sdk::LoadAdError> error) {
    if (_rewardedInterstitialRequestOut != request) return;  // a repeated answer
    _rewardedInterstitialRequestOut.reset();
    adLoadCallbackHighECPM(std::move(ad), std::move(error));
}

void AdmobAdsManager::adLoadCallbackHighECPM(std::shared_ptr<sdk::RewardedInterstitialAd> ad,
                                             std::optional<sdk::LoadAdError> error) {
    if (ad == nullptr || error) {
        engine::Debug::LogError("rewarded interstitial ad failed to load an ad with error : " +
                                detail::errorText(error));
        // Left at Loading, no rewarded interstitial would ever be asked for
        // again in this run.
        riAdStatus = AdsLoadingStatus::NotLoaded;
        return;
    }
    engine::Debug::Log("rewarded interstitial ad loaded ");
    rewardedInterstitialAd = ad;
    const engine::Ref<AdmobAdsManager> self(this);
    ad->OnAdPaid += [](sdk::AdValue) {
        Admob_LogHelper::LogSender(AdmobEvents::RewardedInterstitialAdReward_H_ECPM);
        Logging::Log("ZT >> give reward to user after watching riAd_H_Ecpm");
    };
    ad->OnAdFullScreenContentOpened +=
        [self] { detail::onMainThread(self, [](AdmobAdsManager& m) { m.onRewardedInterstitialOpened(); }); };
    ad->OnAdFullScreenContentFailed += [](sdk::AdError) { riAdStatus = AdsLoadingStatus::NotLoaded; };
    rewardedInterstitialHighECPMLoaded = true;
}

void AdmobAdsManager::onRewardedInterstitialOpened() {
    rewardedInterstitialHighECPMLoaded = false;
    riAdStatus = AdsLoadingStatus::NotLoaded;
    LoadRewardedInterstitial();
    // Opening a rewarded interstitial brings the rewarded video back to AdMob.
    setRewardedSource(RewardedSource::Admob);
    LoadRewardedVideo();
}

void AdmobAdsManager::ShowRewardedInterstitialAd() {
    if (rewardedInterstitialAd == nullptr || !rewardedInterstitialHighECPMLoaded) return;
    minimizedByAdShow = true;
    rewardedInterstitialAd->Show(rewardOfOneShow(engine::Ref<AdmobAdsManager>(this)));
}

void AdmobAdsManager::userEarnedRewardCallback(sdk::Reward) {}

// ---------------------------------------------------------------- paying

void AdmobAdsManager::OnCompleteRewards() { payReward(); }

}  // namespace stampede
