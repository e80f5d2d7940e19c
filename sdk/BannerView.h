#pragma once

#include <memory>
#include <string>

#include "sdk/AdEvent.h"
#include "sdk/AdTypes.h"
#include "sdk/AdmobBackend.h"

namespace stampede::sdk {

// An AdMob banner. It starts hidden and stays hidden until Show(); a loaded
// ad appears on screen while the view is shown. Handlers run on the main
// thread. Destroy() (or deleting the view) removes it from the screen and
// drops its pending callbacks; Destroy is safe at any time and twice.
class BannerView {
public:
    BannerView(const std::string& adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    void Destroy();

    const std::string& GetAdUnitID() const;
    AdSize GetSize() const;
    AdPosition GetPosition() const;
    bool IsVisible() const;
    ResponseInfo GetResponseInfo() const;

    AdEvent<> OnBannerAdLoaded;
    AdEvent<LoadAdError> OnBannerAdLoadFailed;
    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdClicked;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;

private:
    std::unique_ptr<BannerHandle> handle_;
};

}  // namespace stampede::sdk
