#pragma once

// Everything of the AdMob SDK the game uses.
#include "sdk/AdTypes.h"
#include "sdk/AppOpenAd.h"
#include "sdk/BannerView.h"
#include "sdk/InterstitialAd.h"
#include "sdk/MobileAds.h"
#include "sdk/RewardedAd.h"
#include "sdk/RewardedInterstitialAd.h"
