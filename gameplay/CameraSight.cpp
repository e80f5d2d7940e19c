#include "gameplay/CameraSight.h"

#include "core/GameController.h"
#include "engine/Registry.h"
#include "engine/graphics/Camera.h"
#include "gameplay/HudProjection.h"
#include "gameplay/InSight.h"
#include "gameplay/LevelObstacles.h"
#include "gameplay/PropFade.h"

namespace stampede {

bool CameraSight::hidden(const glm::vec3& eye, const glm::vec3& body) {
    return level_ && sightBlocked(*level_, GetComponent<PropFade>(), eye, body, crossed_);
}

// After the chase camera has moved and the blocks in its way have faded
// (it is added after both on the camera).
void CameraSight::LateUpdate() {
    if (!Bull || GameController::gameStatus() != GameStatus::INGAME) return;
    if (engine::graphics::Camera::main() != GetComponent<engine::graphics::Camera>()) return;
    if (!level_) level_ = LevelObstacles::ofPlayedLevel();
    const glm::vec3 body = Bull->transform().position() + glm::vec3(0.0f, 1.2f, 0.0f);
    const auto anchor = hudAnchorOf(body);
    const bool onScreen =
        anchor && anchor->x >= 0.0f && anchor->x <= 1.0f && anchor->y >= 0.0f && anchor->y <= 1.0f;
    const bool clear = !hidden(transform().position(), body);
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
