#include "scenes/LoadingOverlay.h"

#include "core/LoadingController.h"
#include "scenes/SceneKit.h"

namespace stampede {

LoadingController& buildLoadingOverlay(int timeToLoad) {
    using namespace scenekit;
    // Above every other canvas of a scene.
    constexpr int kLoadingSortingOrder = 1000;
    auto& overlay = canvas("LoadingOverlay",
                           {.sortingOrder = kLoadingSortingOrder, .blocksInputBelow = true, .shown = false});
    auto& root = overlay.gameObject();
    image("Background", root, fill(), colors::kNight);
    text("LoadingText", root, at(0.5f, 0.5f, {0.0f, 0.0f}, {800.0f, 120.0f}), "Loading...", 64);

    auto& loading = root.AddComponent<LoadingController>();
    loading.containerGO = &overlay;
    loading.TimeToLoad = timeToLoad;
    return loading;
}

}  // namespace stampede
