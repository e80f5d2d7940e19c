#include "gameplay/ChaseCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "gameplay/BullController.h"
#include "gameplay/LevelObstacles.h"

namespace stampede {
namespace {

// A heading in degrees (0 faces +z, 90 faces +x) as a direction on the ground.
glm::vec3 groundDirection(float degrees) {
    const float a = glm::radians(degrees);
    return {std::sin(a), 0.0f, std::cos(a)};
}

float headingOf(const glm::quat& rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    if (std::abs(forward.x) + std::abs(forward.z) < 1e-4f) return 0.0f;
    return glm::degrees(std::atan2(forward.x, forward.z));
}

glm::vec2 ground(const glm::vec3& v) { return {v.x, v.z}; }

}  // namespace

glm::vec3 ChaseCamera::clearOfWalls(const LevelObstacles& level, const glm::vec3& look,
                                    const glm::vec3& wanted, float margin, float overhang) {
    // Beyond the fence, brought in along the way to the bull rather than
    // straight in: it keeps its angle instead of looking steeply down.
    const glm::vec2 inside = level.halfSize - margin + overhang;
    float keep = 1.0f;
    for (int axis : {0, 2}) {
        const float limit = axis == 0 ? inside.x : inside.y;
        const float to = wanted[axis];
        if (std::abs(to) <= limit || std::abs(to - look[axis]) < 1e-6f) continue;
        const float edge = to > 0.0f ? limit : -limit;
        keep = std::min(keep, std::max(0.0f, (edge - look[axis]) / (to - look[axis])));
    }
    glm::vec3 spot = look + (wanted - look) * keep;
    // Brought forward to the face of the block it stood in, the spot may lie
    // in a block next to that one: a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        const float entry = level.entryIntoBlocksAt(look, spot, margin);
        if (entry >= 1.0f) break;
        spot = look + (spot - look) * entry;
    }
    return spot;
}

void ChaseCamera::shake(float strength) { shake_ = std::max(shake_, strength); }

ChaseCamera::Framing ChaseCamera::framing(const glm::vec3& bull) const {
    Framing wanted;
    const auto* controller = target->GetComponent<BullController>();
    if (controller == nullptr || framedPeople <= 0) return wanted;
    std::vector<glm::vec2> near;
    for (const Quarry& person : controller->standingPeople()) {
        if (glm::length(person.position - ground(bull)) <= framingReach) near.push_back(person.position);
    }
    if (near.empty()) return wanted;
    const auto count = std::min(near.size(), static_cast<std::size_t>(framedPeople));
    std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(count), near.end(),
                      [&](glm::vec2 a, glm::vec2 b) {
                          return glm::length(a - ground(bull)) < glm::length(b - ground(bull));
                      });
    near.resize(count);
    // The bull counts as one of the group, so the look point leans towards
    // the people without leaving it.
    glm::vec2 centre = ground(bull);
    for (glm::vec2 p : near) centre += p;
    centre /= static_cast<float>(count + 1);
    glm::vec2 shift = centre - ground(bull);
    if (glm::length(shift) > maxLookShift) shift *= maxLookShift / glm::length(shift);
    float spread = 0.0f;
    for (glm::vec2 p : near) spread = std::max(spread, glm::length(p - (ground(bull) + shift)));
    wanted.shift = {shift.x, 0.0f, shift.y};
    wanted.widen = glm::clamp(spread / std::max(framingSpread, 1e-3f), 1.0f, 1.0f + std::max(maxWiden, 0.0f));
    return wanted;
}

// A critically damped spring on the heading: it starts and stops smoothly,
// never overshoots, and takes the shorter way round.
// docs/decisions.md, "The chase camera swings after the bull and frames the people near it".
void ChaseCamera::followHeading(float heading, float dt) {
    const float omega = 2.0f / std::max(turnLag, 1e-3f);
    const float behind = std::remainder(yaw_ - heading, 360.0f);
    const float decay = std::exp(-omega * dt);
    const float swing = (yawSpeed_ + omega * behind) * dt;
    yaw_ = heading + (behind + swing) * decay;
    yawSpeed_ = (yawSpeed_ - omega * swing) * decay;
}

void ChaseCamera::LateUpdate() {
    if (!target) return;
    if (!level_) level_ = LevelObstacles::ofPlayedLevel();
    const float dt = engine::Time::deltaTime();
    const engine::Transform& bull = target->transform();
    const glm::vec3 at = bull.position();
    const float heading = headingOf(bull.rotation());
    const Framing wanted = framing(at);
    if (!placed_) {
        pivot_ = at;
        yaw_ = heading;
        yawSpeed_ = 0.0f;
        framed_ = wanted;
        placed_ = true;
    } else {
        pivot_ = glm::mix(pivot_, at, 1.0f - std::exp(-followSharpness * dt));
        followHeading(heading, dt);
        const float ease = 1.0f - std::exp(-framingSharpness * dt);
        framed_.shift = glm::mix(framed_.shift, wanted.shift, ease);
        framed_.widen = glm::mix(framed_.widen, wanted.widen, ease);
    }

    const glm::vec3 ahead = groundDirection(yaw_);
    const glm::vec3 body = at + glm::vec3(0.0f, lookHeight, 0.0f);
    const glm::vec3 look = body + ahead * lookAhead + framed_.shift;
    glm::vec3 position =
        pivot_ - ahead * (distance * framed_.widen) + glm::vec3(0.0f, height * framed_.widen, 0.0f);
    // A bull backing up faster than the camera eases away pushes it back
    // along the ground, so it never passes over the bull.
    const glm::vec2 away = ground(position - at);
    if (glm::length(away) < minimumDistance) {
        const glm::vec2 out = glm::length(away) > 1e-4f ? glm::normalize(away) : -ground(ahead);
        const glm::vec2 spot = ground(at) + out * minimumDistance;
        position.x = spot.x;
        position.z = spot.y;
    }
    if (level_) position = clearOfWalls(*level_, body, position, wallMargin, fenceOverhang);
    // Pulled in close by a wall, the camera looks down from above instead of
    // from inside the bull.
    const float across = glm::length(ground(position - body));
    if (across < minimumDistance) {
        const float rise = std::sqrt(minimumDistance * minimumDistance - across * across);
        position.y = std::max(position.y, body.y + rise);
    }
    engine::Transform& t = transform();
    t.setPosition(position);
    if (shake_ > 1e-3f) {
        // Shaken in real time, so slow motion does not drag it out.
        const float shakeDt = engine::Time::unscaledDeltaTime();
        shakeTime_ += shakeDt;
        const glm::vec3 jolt{std::sin(shakeTime_ * 71.0f), std::sin(shakeTime_ * 53.0f + 1.0f) * 0.6f,
                             std::sin(shakeTime_ * 61.0f + 2.0f)};
        t.setPosition(position + jolt * shake_);
        shake_ *= std::exp(-12.0f * shakeDt);
    }
    if (glm::length(look - t.position()) > 1e-4f) t.LookAt(look);
}

ENGINE_REGISTER_AS(ChaseCamera, "ChaseCamera") {
    cls.base<engine::Behaviour>()
        .field("target", &ChaseCamera::target)
        .field("distance", &ChaseCamera::distance)
        .field("height", &ChaseCamera::height)
        .field("followSharpness", &ChaseCamera::followSharpness)
        .field("minimumDistance", &ChaseCamera::minimumDistance)
        .field("turnLag", &ChaseCamera::turnLag)
        .field("framedPeople", &ChaseCamera::framedPeople)
        .field("maxWiden", &ChaseCamera::maxWiden);
}

}  // namespace stampede
