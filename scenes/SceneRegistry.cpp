#include "scenes/SceneRegistry.h"

#include "core/Scenes.h"
#include "scenes/UiSprites.h"

namespace stampede {

void registerScenes(engine::Runtime& runtime) {
    runtime.registerScene(*sceneName(Scenes::Splash), &buildSplashScene);
    runtime.registerScene(*sceneName(Scenes::Mainmenu), &buildMainmenuScene);
    runtime.registerScene(*sceneName(Scenes::Gameplay), &buildGameplayScene);
    runtime.registerScene(kProvingGround, &buildProvingGroundScene);
    sprites::registerAll(runtime.sprites());
}

}  // namespace stampede
