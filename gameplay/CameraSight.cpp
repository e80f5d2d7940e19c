#include "gameplay/CameraSight.h"

#include <algorithm>

#include "core/GameController.h"
#include "engine/Registry.h"
#include "engine/graphics/Camera.h"
#include "gameplay/HudProjection.h"
#include "gameplay/LevelObstacles.h"
#include "gameplay/PropFade.h"

namespace stampede {

namespace {

// A block drawn at most this opaque no longer hides what is behind it.
// docs/decisions.md, "Blocks between the camera and the bull fade instead of pulling the camera in".
constexpr float kSeenThrough = 0.5f;

}  // namespace

bool CameraSight::hidden(const glm::vec3& eye, const glm::vec3& body) {
    if (!level_) return false;
    const auto* fade = GetComponent<PropFade>();
    if (fade == nullptr) return level_->firstHit(eye, body) < 1.0f;
    level_->blocksCrossing(eye, body, 0.0f, crossed_);
    return std::any_of(crossed_.begin(), crossed_.end(),
                       [&](std::size_t block) { return fade->opacityOf(block) > kSeenThrough; });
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
