#include "gameplay/CameraSight.h"

#include "core/GameController.h"
#include "engine/Registry.h"
#include "engine/graphics/Camera.h"
#include "gameplay/InSight.h"

namespace stampede {

// After the chase camera has moved and the blocks in its way have faded
// (it is added after both on the camera).
void CameraSight::LateUpdate() {
    if (!Bull || GameController::gameStatus() != GameStatus::INGAME) return;
    if (engine::graphics::Camera::main() != GetComponent<engine::graphics::Camera>()) return;
    const glm::vec3 body = Bull->transform().position() + glm::vec3(0.0f, 1.2f, 0.0f);
    // The camera is the main one: the same sight the people's markers use.
    const bool seen = SightFromCamera().sees(body);
    ++framesInPlay;
    if (seen) ++framesSeen;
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
