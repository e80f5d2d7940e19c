#include "ads/RewardedAds.h"

#include "ads/AdCallbacks.h"
#include "ads/AdmobAdsManager.h"
#include "ads/Admob_LogHelper.h"
#include "ads/AdsCall.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "sdk/Admob.h"

namespace stampede {

RewardedAds::Source RewardedAds::source_ = Source::Admob;

RewardedAds::RewardedAds(AdmobAdsManager& manager) : manager_(manager) {}

bool RewardedAds::admob() { return source_ == Source::Admob; }
bool RewardedAds::pelora() { return source_ == Source::Pelora; }
void RewardedAds::setAdmob(bool on) { setSource(Source::Admob, on); }
void RewardedAds::setPelora(bool on) { setSource(Source::Pelora, on); }

void RewardedAds::setSource(Source source, bool on) {
    if (on) {
        source_ = source;
    } else if (source_ == source) {
        source_ = Source::RewardedInterstitial;
    }
}

engine::Event<>& RewardedAds::fallback() {
    static engine::Event<> rewardVideoPelora;
    return rewardVideoPelora;
}

void RewardedAds::restart() { source_ = Source::Admob; }

// ---------------------------------------------------------------- rewarded video

bool RewardedAds::videoReady() const {
    return manager_.rewardBasedVideo != nullptr && manager_.rewardBasedVideo->CanShowAd();
}

void RewardedAds::loadVideo() {
    if (!manager_.isAdmobInitialized() || videoReady() || Handler::rAdStatus == AdsLoadingStatus::Loading ||
        !detail::online())
        return;
    if (source_ == Source::Admob) {
        // docs/decisions.md, "The rewarded video's fallback cannot run away".
        // As designed every request added a fallback subscription, so each
        // round of "AdMob fails, Pelora is watched" asked Pelora once more
        // than the last. The manager keeps a single one.
        fallback().unsubscribe(&manager_, &AdmobAdsManager::LoadRewardedVideo);
        fallback().subscribe(&manager_, &AdmobAdsManager::LoadRewardedVideo);
        if (std::shared_ptr<sdk::RewardedAd>& video = manager_.rewardBasedVideo) {
            // docs/decisions.md, "A shown rewarded video is released, not destroyed, and pays once".
            // The ad on screen is let go, not destroyed: destroying it would
            // drop the reward the player is watching for.
            if (video != shownVideo_) video->Destroy();
            video.reset();
        }
        Admob_LogHelper::LogSender(AdmobEvents::LoadRewardedVideo_High_Ecpm);
        const std::uint64_t request = nextRequest_++;
        videoRequestOut_ = request;
        const engine::Ref<AdmobAdsManager> self(&manager_);
        sdk::RewardedAd::Load(
            manager_.ADMOB_ID.RewardedVideo, sdk::AdRequest{}, [self, request](auto ad, auto error) {
                detail::onMainThread(
                    self, [=](AdmobAdsManager& m) { m.rewarded_.videoArrived(request, ad, error); });
            });
        Handler::rAdStatus = AdsLoadingStatus::Loading;
    } else if (source_ == Source::Pelora) {
        if (peloraLoadOut_) return;
        peloraLoadOut_ = true;
        sdk::Pelora::Load(manager_.ADMOB_ID.Pelora_RewardedVideo, &manager_);
    }
}

void RewardedAds::videoArrived(std::uint64_t request, std::shared_ptr<sdk::RewardedAd> ad,
                               std::optional<sdk::LoadAdError> error) {
    if (videoRequestOut_ != request) return;  // a repeated answer
    videoRequestOut_.reset();
    manager_.BindRewardedEvents_H_Ecpm(std::move(ad), std::move(error));
}

void RewardedAds::videoAnswered(std::shared_ptr<sdk::RewardedAd> ad,
                                const std::optional<sdk::LoadAdError>& error) {
    if (ad != nullptr && !error) {
        engine::Debug::Log("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
        manager_.rewardBasedVideo = ad;
        const engine::Ref<AdmobAdsManager> self(&manager_);
        ad->OnAdFullScreenContentOpened +=
            [self] { detail::onMainThread(self, [](AdmobAdsManager& m) { m.rewarded_.videoOpened(); }); };
        ad->OnAdFullScreenContentClosed +=
            [self] { detail::onMainThread(self, [](AdmobAdsManager& m) { m.rewarded_.videoClosed(); }); };
        ad->OnAdFullScreenContentFailed += [](sdk::AdError) {};
        return;
    }
    engine::Debug::LogError("Rewarded ad failed to load an ad with error : " + detail::errorText(error));
    if (source_ != Source::Admob) return;
    Handler::rAdStatus = AdsLoadingStatus::NoInventory;
    source_ = Source::Pelora;
    if (fallback().subscriberCount() > 0) {
        fallback().raise();
        engine::Debug::Log("Pelora rewarded loaded bcz admob failed");
    }
}

void RewardedAds::videoOpened() {
    if (source_ != Source::Admob) return;
    fallback().unsubscribe(&manager_, &AdmobAdsManager::LoadRewardedVideo);
    Handler::rAdStatus = AdsLoadingStatus::NotLoaded;
    Admob_LogHelper::LogSender(AdmobEvents::RewardedVideo_Displayed_High_Ecpm);
    loadVideo();
}

void RewardedAds::videoClosed() {
    if (source_ != Source::Admob) return;
    // The request made when the ad opened keeps its fallback: without it, a
    // failure of that request would leave the video with no source at all.
    if (!videoRequestOut_) fallback().unsubscribe(&manager_, &AdmobAdsManager::LoadRewardedVideo);
    Handler::rAdStatus = AdsLoadingStatus::NotLoaded;
}

void RewardedAds::showVideo() {
    switch (source_) {
        case Source::Admob: {
            Admob_LogHelper::LogSender(AdmobEvents::ShowRewardedVideo_High_Ecpm);
            const std::shared_ptr<sdk::RewardedAd>& video = manager_.rewardBasedVideo;
            if (video == nullptr || !video->CanShowAd()) return;
            manager_.minimizedByAdShow = true;
            Admob_LogHelper::LogSender(AdmobEvents::RewardedVideo_WillDisplay_High_Ecpm);
            shownVideo_ = video;
            video->Show(rewardOfOneShow());
            break;
        }
        case Source::Pelora:
            manager_.minimizedByAdShow = true;
            peloraShows_.requested();
            sdk::Pelora::Show(manager_.ADMOB_ID.Pelora_RewardedVideo, &manager_);
            break;
        case Source::RewardedInterstitial:
            manager_.ShowRewardedInterstitialAd();
            break;
    }
}

// A network that repeats the reward of a show pays once; a reward that
// arrives after the manager is gone (or after the close) is still paid.
std::function<void(sdk::Reward)> RewardedAds::rewardOfOneShow() {
    auto paid = std::make_shared<bool>(false);
    const engine::Ref<AdmobAdsManager> manager(&manager_);
    return [manager, paid](sdk::Reward) {
        engine::runOnMainThread([manager, paid] {
            if (*paid) return;
            *paid = true;
            if (AdmobAdsManager* live = manager.get()) {
                live->OnCompleteRewards();
            } else if (AdsCall* facade = AdsCall::instance()) {
                facade->OnCompleteRewarded();
            }
        });
    };
}

// ---------------------------------------------------------------- rewarded interstitial

bool RewardedAds::interstitialReady() const {
    return manager_.rewardedInterstitialAd != nullptr && manager_.rewardedInterstitialHighECPMLoaded;
}

void RewardedAds::loadInterstitial() {
    if (!manager_.isAdmobInitialized() || interstitialReady() ||
        Handler::riAdStatus == AdsLoadingStatus::Loading || !detail::online()) {
        return;
    }
    const std::uint64_t request = nextRequest_++;
    interstitialRequestOut_ = request;
    const engine::Ref<AdmobAdsManager> self(&manager_);
    sdk::RewardedInterstitialAd::Load(
        manager_.ADMOB_ID.RewardedInt, sdk::AdRequest{}, [self, request](auto ad, auto error) {
            detail::onMainThread(
                self, [=](AdmobAdsManager& m) { m.rewarded_.interstitialArrived(request, ad, error); });
        });
    Handler::riAdStatus = AdsLoadingStatus::Loading;
}

void RewardedAds::interstitialArrived(std::uint64_t request, std::shared_ptr<sdk::RewardedInterstitialAd> ad,
                                      std::optional<sdk::LoadAdError> error) {
    if (interstitialRequestOut_ != request) return;  // a repeated answer
    interstitialRequestOut_.reset();
    manager_.adLoadCallbackHighECPM(std::move(ad), std::move(error));
}

void RewardedAds::interstitialAnswered(std::shared_ptr<sdk::RewardedInterstitialAd> ad,
                                       const std::optional<sdk::LoadAdError>& error) {
    if (ad == nullptr || error) {
        engine::Debug::LogError("rewarded interstitial ad failed to load an ad with error : " +
                                detail::errorText(error));
        // Left at Loading, no rewarded interstitial would ever be asked for
        // again in this run.
        Handler::riAdStatus = AdsLoadingStatus::NotLoaded;
        return;
    }
    engine::Debug::Log("rewarded interstitial ad loaded ");
    manager_.rewardedInterstitialAd = ad;
    const engine::Ref<AdmobAdsManager> self(&manager_);
    ad->OnAdPaid += [](sdk::AdValue) {
        Admob_LogHelper::LogSender(AdmobEvents::RewardedInterstitialAdReward_H_ECPM);
        Logging::Log("ZT >> give reward to user after watching riAd_H_Ecpm");
    };
    ad->OnAdFullScreenContentOpened +=
        [self] { detail::onMainThread(self, [](AdmobAdsManager& m) { m.rewarded_.interstitialOpened(); }); };
    ad->OnAdFullScreenContentFailed +=
        [](sdk::AdError) { Handler::riAdStatus = AdsLoadingStatus::NotLoaded; };
    manager_.rewardedInterstitialHighECPMLoaded = true;
}

void RewardedAds::interstitialOpened() {
    manager_.rewardedInterstitialHighECPMLoaded = false;
    Handler::riAdStatus = AdsLoadingStatus::NotLoaded;
    loadInterstitial();
    // Opening a rewarded interstitial brings the rewarded video back to AdMob.
    source_ = Source::Admob;
    loadVideo();
}

void RewardedAds::showInterstitial() {
    if (!interstitialReady()) return;
    manager_.minimizedByAdShow = true;
    manager_.rewardedInterstitialAd->Show(rewardOfOneShow());
}

// ---------------------------------------------------------------- Pelora

void RewardedAds::peloraLoaded() {
    peloraLoadOut_ = false;
    Handler::rAdStatus = AdsLoadingStatus::Loaded;
    source_ = Source::Pelora;
}

void RewardedAds::peloraFailedToLoad() {
    peloraLoadOut_ = false;
    Handler::rAdStatus = AdsLoadingStatus::Loaded;
    source_ = Source::RewardedInterstitial;
    engine::Debug::Log("Ad_Failed");
}

void RewardedAds::peloraShowStarted() { peloraShows_.started(); }

void RewardedAds::peloraShowFailed() {
    peloraShows_.failed();
    Handler::rAdStatus = AdsLoadingStatus::Loaded;
    source_ = Source::Admob;
}

void RewardedAds::peloraShowCompleted(sdk::PeloraShowCompletionState state) {
    const bool showOut = peloraShows_.completed();
    source_ = Source::Admob;
    loadVideo();
    // A skipped video pays nothing.
    if (showOut && state == sdk::PeloraShowCompletionState::COMPLETED) manager_.OnCompleteRewards();
}

void RewardedAds::PeloraShows::started() {
    if (unanswered == 0) return;  // a start nobody asked for
    --unanswered;
    onScreen = true;
}

void RewardedAds::PeloraShows::failed() {
    if (unanswered > 0) --unanswered;
}

bool RewardedAds::PeloraShows::completed() {
    if (onScreen) {
        onScreen = false;
        return true;
    }
    if (unanswered == 0) return false;  // a repeated completion
    --unanswered;
    return true;
}

}  // namespace stampede
