#include "gameplay/InSight.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "gameplay/LevelObstacles.h"
#include "gameplay/PropFade.h"

namespace stampede {

namespace {

// A block drawn at most this opaque no longer hides what is behind it.
// docs/decisions.md, "Blocks between the camera and the bull fade instead of pulling the camera in".
constexpr float kSeenThrough = 0.5f;

// Whether a block of the level hides `point` from `eye`: one the segment
// between them crosses and that is drawn more than half opaque (a block the
// camera's PropFade has faded shows what is behind it). `crossed` is scratch
// space, kept so that asking every frame allocates nothing.
bool sightBlocked(const LevelObstacles& level, const PropFade* fade, const glm::vec3& eye,
                  const glm::vec3& point, std::vector<std::size_t>& crossed) {
    if (fade == nullptr) return level.firstHit(eye, point) < 1.0f;
    level.blocksCrossing(eye, point, 0.0f, crossed);
    return std::any_of(crossed.begin(), crossed.end(),
                       [&](std::size_t block) { return fade->opacityOf(block) > kSeenThrough; });
}

}  // namespace

SightFromCamera::SightFromCamera()
    : camera_(engine::graphics::Camera::main()),
      obstacles_(camera_ != nullptr ? LevelObstacles::ofPlayedLevel() : nullptr),
      fade_(camera_ != nullptr ? camera_->GetComponent<PropFade>() : nullptr) {
    if (camera_ != nullptr) eye_ = camera_->transform().position();
}

bool SightFromCamera::sees(const glm::vec3& point) const {
    const auto anchor = projection_.anchorOf(point);
    if (camera_ == nullptr || !anchor || !AnchorBox{}.contains(*anchor)) return false;
    if (obstacles_ == nullptr) return true;
    // The game asks from the main thread only.
    static std::vector<std::size_t> crossed;
    return !sightBlocked(*obstacles_, fade_, eye_, point, crossed);
}

}  // namespace stampede
