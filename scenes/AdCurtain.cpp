#include "scenes/AdCurtain.h"

#include "ads/AdmobAdsManager.h"
#include "ads/LoadingAds.h"
#include "scenes/SceneKit.h"

namespace stampede {

engine::GameObject& buildAdCurtain() {
    using namespace scenekit;
    // Above the screens and their overlays, below the scene loading overlay.
    constexpr int kCurtainSortingOrder = 900;
    auto& root = loadingScreen("AdCurtain", {.sortingOrder = kCurtainSortingOrder, .blocksInputBelow = true})
                     .gameObject();
    // Inactive before the sequence is added, so it starts only when raised.
    root.SetActive(false);
    auto& sequence = root.AddComponent<LoadingAds>();
    if (AdmobAdsManager* manager = AdmobAdsManager::instance()) {
        sequence.handler = manager;
        manager->Loading = &root;
    }
    return root;
}

}  // namespace stampede
