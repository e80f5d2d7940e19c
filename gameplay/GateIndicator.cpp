#include "gameplay/GateIndicator.h"

#include <array>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "gameplay/EnemyCounter.h"
#include "gameplay/HitReaction.h"
#include "gameplay/MyGamePlay.h"

namespace stampede {
namespace {

// Ahead first, then clockwise (to the right) in steps of 45 degrees.
constexpr std::array<const char*, 8> kArrows{"\u2191", "\u2197", "\u2192", "\u2198",
                                             "\u2193", "\u2199", "\u2190", "\u2196"};

}  // namespace

std::string GateIndicator::describe(float toGateX, float toGateZ, float headingDegrees) {
    const float bearing = glm::degrees(std::atan2(toGateX, toGateZ));
    float relative = std::fmod(bearing - headingDegrees + 360.0f + 22.5f, 360.0f);
    if (relative < 0.0f) relative += 360.0f;
    const auto sector = static_cast<std::size_t>(relative / 45.0f) % kArrows.size();
    const auto metres = static_cast<long>(std::lround(std::hypot(toGateX, toGateZ)));
    return std::string("EXIT ") + kArrows[sector] + " " + std::to_string(metres) + " m";
}

void GateIndicator::Update() {
    if (!Label) return;
    if (!searched_) {
        engine::GameObject* level = MyGamePlay::playedLevel();
        if (level == nullptr) return;
        gate_ = level->child(kGateName);
        searched_ = true;
    }
    if (!gate_ || !Bull) {
        Label->text.clear();
        return;
    }
    const glm::vec3 gate = gate_->transform().position();
    const glm::vec3 to = gate - Bull->transform().position();
    const glm::vec3 ahead = Bull->transform().forward();
    Label->text = describe(to.x, to.z, glm::degrees(std::atan2(ahead.x, ahead.z))) + kWhatItIs;
    // A runner closing in on the gate makes the label flash.
    const bool danger = runnerWithin(gate, kDangerDistance);
    const bool lit = danger && std::fmod(engine::Time::unscaledTime(), 0.5f) < 0.25f;
    Label->color = lit ? glm::vec4(1.0f, 0.25f, 0.2f, 1.0f) : glm::vec4(1.0f);
}

bool GateIndicator::runnerWithin(const glm::vec3& gate, float distance) const {
    const engine::GameObject* level = MyGamePlay::playedLevel();
    const auto* people = level != nullptr ? level->GetComponentInChildren<EnemyCounter>() : nullptr;
    if (people == nullptr) return false;
    for (const auto& child : people->gameObject().children()) {
        if (!child->CompareTag("Man")) continue;
        if (const auto* reaction = child->GetComponent<HitReaction>();
            reaction != nullptr && reaction->isHit())
            continue;
        if (glm::length(child->transform().position() - gate) <= distance) return true;
    }
    return false;
}

ENGINE_REGISTER_AS(GateIndicator, "GateIndicator") {
    cls.base<engine::Behaviour>().field("Label", &GateIndicator::Label).field("Bull", &GateIndicator::Bull);
}

}  // namespace stampede
