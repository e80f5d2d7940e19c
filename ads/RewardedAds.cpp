// Rewarded video and rewarded interstitial. Their waterfall comes with the
// rewarded issue; until then nothing is requested and nothing is ready.
#include "ads/AdmobAdsManager.h"

namespace stampede {

bool AdmobAdsManager::IsRewardedAdReady() { return false; }
void AdmobAdsManager::LoadRewardedVideo() {}
void AdmobAdsManager::ShowRewardedVideo() {}
void AdmobAdsManager::LoadRewardedInterstitial() {}
void AdmobAdsManager::ShowRewardedInterstitialAd() {}
bool AdmobAdsManager::IsRewardedInterstitialAdReady() { return false; }

}  // namespace stampede
