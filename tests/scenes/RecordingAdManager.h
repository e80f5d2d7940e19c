#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"

namespace stampede::test {

// An ad manager that only writes down which of the contract's requests the
// game made, into a journal it shares with the test. It starts no network.
// (ShowLargeBanner and ShowAppOpenAdAdmob are not part of the overridable
// contract, so they reach the real code, which does nothing while no network
// was started.)
class RecordingAdManager : public AdmobAdsManager {
public:
    struct Entry {
        std::string request;
        float time;
    };
    std::vector<Entry> requests;
    // Called with each request as it is made, to order requests against
    // other happenings.
    std::function<void(const std::string&)> onRequest;

    std::vector<std::string> names() const;

    void ShowInterstitialAd() override { note("ShowInterstitialAd"); }
    void HideMediumBannerEvent() override { note("HideMediumBannerEvent"); }
    void Show_Left_SmallBanner() override { note("Show_Left_SmallBanner"); }
    void Show_Right_SmallBanner() override { note("Show_Right_SmallBanner"); }

protected:
    void Start() override {}
    void OnApplicationPause(bool) override {}

private:
    void note(const std::string& request);
};

// Adds a recording manager on its own root object (kept across loads); being
// the newest, it becomes AdmobAdsManager::_instance.
RecordingAdManager& addRecordingAdManager();

}  // namespace stampede::test
