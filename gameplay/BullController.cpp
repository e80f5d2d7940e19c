#include "gameplay/BullController.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <utility>

#include "core/GameController.h"
#include "engine/Input.h"
#include "engine/KeyNames.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "gameplay/EnemyCounter.h"
#include "gameplay/HitReaction.h"
#include "gameplay/LevelObstacles.h"
#include "gameplay/MyGamePlay.h"

namespace stampede {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

}  // namespace

void BullController::findLevel() {
    engine::GameObject* level = MyGamePlay::playedLevel();
    if (level == nullptr) return;
    level_ = level->GetComponentInChildren<LevelObstacles>();
    people_ = level->GetComponentInChildren<EnemyCounter>();
}

std::vector<Quarry> BullController::standingPeople() const {
    std::vector<Quarry> quarries;
    if (!people_) return quarries;
    for (const auto& child : people_->gameObject().children()) {
        if (!child->activeInHierarchy()) continue;
        // The fallen lie there until they are removed; the bull leaves them be.
        if (const auto* reaction = child->GetComponent<HitReaction>();
            reaction != nullptr && reaction->isHit())
            continue;
        const glm::vec3 p = child->transform().position();
        quarries.push_back({{p.x, p.z}, child->CompareTag("Man")});
    }
    return quarries;
}

void BullController::Update() { takeInput(); }

void BullController::takeInput() {
    using engine::Input;
    // Once a frame, before the frame's first step reads it.
    const unsigned long long frame = engine::Time::frameCount();
    if (frame == inputFrame_) return;
    inputFrame_ = frame;
    if (Input::GetKeyDown(std::string(engine::keys::kSpace))) chargeAsked_ = true;
    if (Input::GetMouseButtonDown(0)) {
        // A new touch starts from nothing, measured from where the bull faces now.
        touchDrag_ = glm::vec2(0.0f);
        touchYaw_ = motion.yaw;
        const float now = engine::Time::unscaledTime();
        if (lastPress_ >= 0.0f && now - lastPress_ <= doubleTapSeconds) chargeAsked_ = true;
        lastPress_ = now;
    } else if (Input::GetMouseButton(0)) {
        touchDrag_ += glm::vec2(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"));
    }
}

Steering BullController::playerSteering() const {
    using engine::Input;
    Steering keys{Input::GetAxis("Vertical"), Input::GetAxis("Horizontal")};
    if (keys.throttle != 0.0f || keys.steer != 0.0f) return keys;
    if (!Input::GetMouseButton(0)) return {};
    // A finger held on the play area runs; the bull turns towards the way
    // the finger was dragged (up the screen is ahead), and holds that heading.
    if (glm::length(touchDrag_) < touchDeadZone) return {1.0f, 0.0f};
    const float wanted = touchYaw_ + glm::degrees(std::atan2(touchDrag_.x, touchDrag_.y));
    const float error = std::remainder(wanted - motion.yaw, 360.0f);
    return {1.0f, std::clamp(error / touchFullSteer, -1.0f, 1.0f)};
}

void BullController::FixedUpdate() {
    takeInput();
    if (!level_) findLevel();
    engine::Transform& t = transform();
    // Placed by someone else (the level set-up): start from there.
    if (!placed_ || glm::length(t.position() - written_) > 1e-3f) {
        const glm::vec3 p = t.position();
        const glm::vec3 ahead = t.forward();
        motion.position = {p.x, p.z};
        motion.yaw = glm::degrees(std::atan2(ahead.x, ahead.z));
        motion.speed = 0.0f;
        placed_ = true;
    }
    const float dt = engine::Time::deltaTime();
    Steering input;
    if (GameController::gameStatus() == GameStatus::INGAME) {
        if (Autopilot::enabled && level_) {
            // Looking over the crowd is most of a step's work: only for a re-plan.
            const std::vector<Quarry> quarries =
                autopilot_.replansAfter(*level_, dt) ? standingPeople() : std::vector<Quarry>{};
            input = autopilot_.decide(*level_, motion, radius, quarries, dt);
        } else {
            input = playerSteering();
            if (std::exchange(chargeAsked_, false) && motion.charge()) ++charges_;
        }
    } else {
        chargeAsked_ = false;
        // Paused or over: the bull pulls up.
        input.throttle = motion.speed > 0.0f ? -1.0f : 0.0f;
    }
    if (level_) {
        motion.stepAmong(input, dt, *level_, radius);
    } else {
        motion.step(input, dt);
    }
    const float height = t.position().y;
    t.setPosition({motion.position.x, height, motion.position.y});
    t.setRotation(glm::angleAxis(glm::radians(motion.yaw), kUp));
    written_ = t.position();
}

ENGINE_REGISTER_AS(BullController, "BullController") {
    cls.staticReset([] { Autopilot::enabled = false; });
    cls.base<engine::Behaviour>()
        .staticField("autopilot", &Autopilot::enabled)
        .field("radius", &BullController::radius)
        .field("touchDeadZone", &BullController::touchDeadZone)
        .field("touchFullSteer", &BullController::touchFullSteer)
        .field("doubleTapSeconds", &BullController::doubleTapSeconds)
        .property("speed", &BullController::speed)
        .property("charges", &BullController::charges);
}

}  // namespace stampede
