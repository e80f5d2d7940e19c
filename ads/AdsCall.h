#pragma once

#include "engine/Ref.h"
#include "engine/SingleInstance.h"

namespace stampede {

class Handler;

// The facade screen controls use for ads: one operation per button-sized
// request. Every request first checks for a network connection and does
// nothing offline; the ad manager picks the network and the tier, so the
// operations that name one are the same request. The facade also pays every
// ad reward into the save data.
class AdsCall : public engine::SingleInstance<AdsCall> {
public:
    // Set when a facade is created (the newest wins); instance() also finds
    // one in the loaded scenes.
    static inline engine::Ref<AdsCall>& Instance = _instance;

    // What one watched rewarded ad pays, whatever the network hands over.
    static constexpr int kRewardCoins = 100;

    void ShowNormalBanners();
    void ShowLoadingBanners();
    void HideNormalBanners();
    void HideLoadingBanners();
    void ShowLargeBanner();
    void HideLargeBanner();
    void ShowAlternatePelora_AdmobInterstitial();
    void ShowAlternatePelora_AdmobInterstitialMenu();
    void PeloraVideo();
    void AdmobRewardedAd();
    void AdmobRewardedInterstitialAd();
    void PeloraRewardedAd();
    void ShowAdmob_PeloraRewarded();
    void ShowRewardedInterstitial();
    // No network test: the ad has already been watched.
    void OnCompleteRewarded();

    // The screens' own route to the ad manager (the game state controller,
    // the menus, the splash): they call the manager itself, without the
    // facade's network test, and skip the call while no manager exists.
    struct Direct {
        // The manager as the ad contract, or null.
        static Handler* handler();
        // The manager's operations outside the contract that screens ask for.
        static void ShowLargeBanner();
        static void ShowAppOpenAdAdmob();
    };
};

}  // namespace stampede
