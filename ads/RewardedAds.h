#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/Event.h"
#include "sdk/AdTypes.h"
#include "sdk/Pelora.h"

namespace stampede {

class AdmobAdsManager;
namespace sdk {
class RewardedAd;
class RewardedInterstitialAd;
}  // namespace sdk

// The ad manager's rewarded ads: the rewarded video from AdMob first and
// Pelora as its fallback, and the rewarded interstitial, shown when neither
// video source is current. The current source is process-wide, as its
// designed flags are; the requests and shows out belong to the manager.
class RewardedAds {
public:
    explicit RewardedAds(AdmobAdsManager& manager);

    // The designed source flags (RewardVideo_High_Ecpm, PeloraRewarded): at
    // most one reads true; with neither, the rewarded interstitial stands in.
    // Setting one makes it the source; clearing the current one leaves none.
    static bool admob();
    static bool pelora();
    static void setAdmob(bool on);
    static void setPelora(bool on);
    // RewardVideo_Pelora: a manager's LoadRewardedVideo, raised when AdMob has
    // no video.
    static engine::Event<>& fallback();
    // A fresh run's source.
    static void restart();

    bool videoReady() const;
    void loadVideo();
    void showVideo();
    // Completion of an AdMob rewarded request.
    void videoAnswered(std::shared_ptr<sdk::RewardedAd> ad, const std::optional<sdk::LoadAdError>& error);

    bool interstitialReady() const;
    void loadInterstitial();
    void showInterstitial();
    // Completion of a rewarded-interstitial request.
    void interstitialAnswered(std::shared_ptr<sdk::RewardedInterstitialAd> ad,
                              const std::optional<sdk::LoadAdError>& error);

    // Pelora's answers about the rewarded unit.
    void peloraLoaded();
    void peloraFailedToLoad();
    void peloraShowStarted();
    void peloraShowFailed();
    void peloraShowCompleted(sdk::PeloraShowCompletionState state);

private:
    enum class Source { Admob, Pelora, RewardedInterstitial };
    static Source source_;
    static void setSource(Source source, bool on);

    void videoArrived(std::uint64_t request, std::shared_ptr<sdk::RewardedAd> ad,
                      std::optional<sdk::LoadAdError> error);
    void videoOpened();
    void videoClosed();
    void interstitialArrived(std::uint64_t request, std::shared_ptr<sdk::RewardedInterstitialAd> ad,
                             std::optional<sdk::LoadAdError> error);
    void interstitialOpened();
    // The reward callback of one AdMob show.
    std::function<void(sdk::Reward)> rewardOfOneShow();

    // docs/decisions.md, "A second tap during a Pelora video keeps its reward".
    // Pelora's show callbacks name no show, so the shows are counted: every
    // request is answered by a start or a failure, and a started show ends
    // with its completion. Only a show that is out can pay, and once; the
    // refusal of a later request (a second tap while the video plays) does
    // not end the show on screen.
    struct PeloraShows {
        int unanswered = 0;
        bool onScreen = false;
        void requested() { ++unanswered; }
        void started();
        void failed();
        // Whether a completion belongs to a show that is out; ends that show.
        bool completed();
    };

    AdmobAdsManager& manager_;
    // Each AdMob request carries a number, so a repeated completion is dropped.
    std::uint64_t nextRequest_ = 1;
    std::optional<std::uint64_t> videoRequestOut_;
    std::optional<std::uint64_t> interstitialRequestOut_;
    // The rewarded video handed to the screen. It is never destroyed by the
    // game: its reward may still be on its way after it opened or closed.
    std::shared_ptr<sdk::RewardedAd> shownVideo_;
    PeloraShows peloraShows_;
    // One Pelora rewarded load at a time: each answer restarts the rewarded
    // source, so duplicates would multiply the requests round after round.
    bool peloraLoadOut_ = false;
};

}  // namespace stampede
