#include "gameplay/CameraSight.h"

#include "core/GameController.h"
#include "engine/Registry.h"
#include "engine/graphics/Camera.h"
#include "gameplay/HudProjection.h"
#include "gameplay/LevelObstacles.h"
#include "gameplay/MyGamePlay.h"

namespace stampede {

// After the chase camera has moved (it is added after it on the camera).
void CameraSight::LateUpdate() {
    if (!Bull || GameController::gameStatus() != GameStatus::INGAME) return;
    if (engine::graphics::Camera::main() != GetComponent<engine::graphics::Camera>()) return;
    if (!level_) {
        if (engine::GameObject* level = MyGamePlay::playedLevel())
            level_ = level->GetComponentInChildren<LevelObstacles>();
    }
    const glm::vec3 body = Bull->transform().position() + glm::vec3(0.0f, 1.2f, 0.0f);
    const auto anchor = hudAnchorOf(body);
    const bool onScreen =
        anchor && anchor->x >= 0.0f && anchor->x <= 1.0f && anchor->y >= 0.0f && anchor->y <= 1.0f;
    const bool clear = !level_ || level_->firstHit(transform().position(), body) >= 1.0f;
    ++framesInPlay;
    if (onScreen && clear) ++framesSeen;
    seenShare = static_cast<float>(framesSeen) / static_cast<float>(framesInPlay);
}

ENGINE_REGISTER_AS(CameraSight, "CameraSight") {
    cls.base<engine::Behaviour>()
        .field("Bull", &CameraSight::Bull)
        .staticField("framesInPlay", &CameraSight::framesInPlay)
        .staticField("framesSeen", &CameraSight::framesSeen)
        .staticField("seenShare", &CameraSight::seenShare)
        .staticReset([] {
            CameraSight::framesInPlay = 0;
            CameraSight::framesSeen = 0;
            CameraSight::seenShare = 1.0f;
        });
}

}  // namespace stampede
