#include "gameplay/InSight.h"

#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "gameplay/HudProjection.h"
#include "gameplay/LevelObstacles.h"
#include "gameplay/MyGamePlay.h"

namespace stampede {

bool inCameraSight(const glm::vec3& point) {
    const auto* camera = engine::graphics::Camera::main();
    const auto anchor = hudAnchorOf(point);
    if (camera == nullptr || !anchor || !AnchorBox{}.contains(*anchor)) return false;
    const engine::GameObject* level = MyGamePlay::playedLevel();
    const auto* obstacles = level != nullptr ? level->GetComponentInChildren<LevelObstacles>() : nullptr;
    return obstacles == nullptr || obstacles->firstHit(camera->transform().position(), point) >= 1.0f;
}

}  // namespace stampede
