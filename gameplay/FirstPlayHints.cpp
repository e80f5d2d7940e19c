#include "gameplay/FirstPlayHints.h"

#include <cmath>
#include <glm/glm.hpp>

#include "core/ApplicationController.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "gameplay/EnemyCounter.h"
#include "gameplay/HitReaction.h"
#include "gameplay/MyGamePlay.h"

namespace stampede {
namespace {

// Steering is learnt after this much driving or turning.
constexpr float kLearntDistance = 4.0f;
constexpr float kLearntTurn = 60.0f;

float yawOf(const engine::Transform& t) {
    const glm::vec3 ahead = t.forward();
    return glm::degrees(std::atan2(ahead.x, ahead.z));
}

}  // namespace

void FirstPlayHints::Start() {
    firstLevel_ = ApplicationController::SelectedLevel == 0;
    if (Bull) {
        lastPosition_ = Bull->transform().position();
        lastYaw_ = yawOf(Bull->transform());
    }
    next();
}

void FirstPlayHints::next() {
    using engine::Preferences;
    if (firstLevel_ && Preferences::GetInt(kBasicsKey, 0) == 0) {
        if (step_ == Step::None) return show(Step::Steer);
        if (step_ == Step::Steer) return show(Step::Knock);
        Preferences::SetInt(kBasicsKey, 1);
    }
    if (step_ != Step::Runner && Preferences::GetInt(kRunnerKey, 0) == 0 && levelHasRunner())
        return show(Step::Runner);
    if (step_ == Step::Runner) Preferences::SetInt(kRunnerKey, 1);
    show(Step::None);
}

void FirstPlayHints::show(Step step) {
    step_ = step;
    if (!Label) return;
    switch (step) {
        case Step::None:
            Label->text.clear();
            break;
        case Step::Steer:
            Label->text = kSteerText;
            break;
        case Step::Knock:
            Label->text = kKnockText;
            break;
        case Step::Runner:
            Label->text = kRunnerText;
            break;
    }
}

bool FirstPlayHints::levelHasRunner() const {
    const engine::GameObject* level = MyGamePlay::playedLevel();
    const EnemyCounter* people = level != nullptr ? level->GetComponentInChildren<EnemyCounter>() : nullptr;
    if (people == nullptr) return false;
    for (const auto& child : people->gameObject().children()) {
        if (child->CompareTag("Man")) return true;
    }
    return false;
}

bool FirstPlayHints::anyoneDown(bool runnersOnly) const {
    const engine::GameObject* level = MyGamePlay::playedLevel();
    const EnemyCounter* people = level != nullptr ? level->GetComponentInChildren<EnemyCounter>() : nullptr;
    if (people == nullptr) return false;
    for (const auto& child : people->gameObject().children()) {
        if (runnersOnly && !child->CompareTag("Man")) continue;
        const auto* reaction = child->GetComponent<HitReaction>();
        if (reaction != nullptr && reaction->isHit()) return true;
    }
    return false;
}

void FirstPlayHints::Update() {
    if (step_ == Step::None) return;
    switch (step_) {
        case Step::Steer: {
            if (!Bull) return next();
            const glm::vec3 here = Bull->transform().position();
            const float yaw = yawOf(Bull->transform());
            travelled_ += glm::length(here - lastPosition_);
            turned_ += std::abs(std::remainder(yaw - lastYaw_, 360.0f));
            lastPosition_ = here;
            lastYaw_ = yaw;
            if (travelled_ >= kLearntDistance || turned_ >= kLearntTurn) next();
            break;
        }
        case Step::Knock:
            if (anyoneDown(false)) next();
            break;
        case Step::Runner:
            if (anyoneDown(true)) next();
            break;
        case Step::None:
            break;
    }
}

ENGINE_REGISTER_AS(FirstPlayHints, "FirstPlayHints") {
    cls.base<engine::Behaviour>().field("Label", &FirstPlayHints::Label).field("Bull", &FirstPlayHints::Bull);
}

}  // namespace stampede
