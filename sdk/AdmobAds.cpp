#include "sdk/AppOpenAd.h"
#include "sdk/Backends.h"
#include "sdk/InterstitialAd.h"
#include "sdk/MobileAds.h"
#include "sdk/RewardedAd.h"
#include "sdk/RewardedInterstitialAd.h"

namespace stampede::sdk {
namespace {

// Hands the loaded ad over as its kind's class.
template <class Ad>
void load(AdFormat format, const std::string& unit, std::optional<ScreenOrientation> orientation,
          typename Ad::LoadCallback onLoaded) {
    admobBackend().load(format, unit, orientation,
                        [onLoaded = std::move(onLoaded)](std::shared_ptr<FullScreenAdHandle> handle,
                                                         std::optional<LoadAdError> error) {
                            if (!onLoaded) return;
                            onLoaded(handle ? std::make_shared<Ad>(std::move(handle)) : nullptr,
                                     std::move(error));
                        });
}

}  // namespace

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    admobBackend().initialize(std::move(onComplete));
}

FullScreenAd::FullScreenAd(std::shared_ptr<FullScreenAdHandle> handle) : handle_(std::move(handle)) {}
FullScreenAd::~FullScreenAd() = default;

bool FullScreenAd::CanShowAd() const { return handle_->canShow(); }
void FullScreenAd::Destroy() { handle_->destroy(); }
ResponseInfo FullScreenAd::GetResponseInfo() const { return handle_->responseInfo(); }
const std::string& FullScreenAd::GetAdUnitID() const { return handle_->unit(); }
void FullScreenAd::showAd(std::function<void(Reward)> onReward) {
    handle_->show(shared_from_this(), std::move(onReward));
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    load<InterstitialAd>(AdFormat::Interstitial, adUnitId, std::nullopt, std::move(onLoaded));
}
void InterstitialAd::Show() { showAd({}); }

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    load<RewardedAd>(AdFormat::Rewarded, adUnitId, std::nullopt, std::move(onLoaded));
}
void RewardedAd::Show(std::function<void(Reward)> onReward) { showAd(std::move(onReward)); }

void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    load<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, adUnitId, std::nullopt, std::move(onLoaded));
}
void RewardedInterstitialAd::Show(std::function<void(Reward)> onReward) { showAd(std::move(onReward)); }

void AppOpenAd::Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest&,
                     LoadCallback onLoaded) {
    load<AppOpenAd>(AdFormat::AppOpen, adUnitId, orientation, std::move(onLoaded));
}
void AppOpenAd::Show() { showAd({}); }

}  // namespace stampede::sdk
