#pragma once

#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace stampede {

// The scene the application starts with.
inline constexpr const char* kFirstScene = "Splash";

// Registers "Splash", "Mainmenu" and "Gameplay" with their builders, the
// developers' "ProvingGround", and the sprites their images name; the app and
// the scenario runner call it before loading kFirstScene.
void registerScenes(engine::Runtime& runtime);

void buildSplashScene(engine::Scene& scene);
void buildMainmenuScene(engine::Scene& scene);
void buildGameplayScene(engine::Scene& scene);
// No game: a field where people walk, for trying physics and drawing.
inline constexpr const char* kProvingGround = "ProvingGround";
void buildProvingGroundScene(engine::Scene& scene);

}  // namespace stampede
