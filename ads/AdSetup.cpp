#include "ads/AdSetup.h"

#include "ads/ADMobID.h"
#include "ads/AdmobAdsManager.h"
#include "engine/Log.h"

namespace stampede::ads {

AdSetupResult configureAdManager(AdmobAdsManager& manager) {
    return configureAdManager(manager, adAssetDirectory());
}

AdSetupResult configureAdManager(AdmobAdsManager& manager, const std::filesystem::path& assetDirectory) {
    AdSetupResult result;
    auto read = [&](const char* file, ADMobID& into) {
        ADMobIDLoad load = loadADMobID(assetDirectory / file);
        if (load) {
            into = std::move(*load.asset);
        } else {
            result.errors.push_back(load.error->message());
            engine::Debug::LogError(load.error->message());
        }
    };
    read(kProductionAdAsset, manager.AndroidAdmob_ID);
    read(kTestAdAsset, manager.TestAdmob_ID);
    // Configured after creation (added outside a scene build): choose again.
    if (manager.isAwake())
        manager.ADMOB_ID = manager.EnableTestModeAds ? manager.TestAdmob_ID : manager.AndroidAdmob_ID;
    return result;
}

}  // namespace stampede::ads
