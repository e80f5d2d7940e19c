#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sdk/AdEvent.h"
#include "sdk/AdTypes.h"
#include "sdk/AdmobBackend.h"

namespace stampede::sdk {

// What every loaded AdMob full-screen ad (interstitial, rewarded, rewarded
// interstitial, app-open) offers. Ads are made by the kinds' static Load and
// handed out as shared pointers; the game attaches its handlers after the load.
// Handlers run on the main thread. Once Destroy() has been called, nothing of
// the ad reaches the game any more.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // False once shown (an ad shows once), expired, or destroyed.
    bool CanShowAd() const;
    // Safe at any time, also twice.
    void Destroy();
    ResponseInfo GetResponseInfo() const;
    const std::string& GetAdUnitID() const;

    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;
    AdEvent<AdError> OnAdFullScreenContentFailed;

    // The network binding's own record of this ad.
    FullScreenAdHandle& handle() const { return *handle_; }

protected:
    explicit FullScreenAd(std::shared_ptr<FullScreenAdHandle> handle);
    void showAd(std::function<void(Reward)> onReward);

private:
    std::shared_ptr<FullScreenAdHandle> handle_;
};

}  // namespace stampede::sdk
