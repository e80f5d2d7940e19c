#include "scenes/LoadingOverlay.h"

#include "core/LoadingController.h"
#include "scenes/SceneKit.h"

namespace stampede {

LoadingController& buildLoadingOverlay(int timeToLoad) {
    using namespace scenekit;
    // Above every other canvas of a scene.
    constexpr int kLoadingSortingOrder = 1000;
    auto& overlay = loadingScreen(
        "LoadingOverlay", {.sortingOrder = kLoadingSortingOrder, .blocksInputBelow = true, .shown = false});
    auto& root = overlay.gameObject();

    auto& loading = root.AddComponent<LoadingController>();
    loading.containerGO = &overlay;
    loading.TimeToLoad = timeToLoad;
    return loading;
}

}  // namespace stampede
