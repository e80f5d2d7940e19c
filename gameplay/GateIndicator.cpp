#include "gameplay/GateIndicator.h"

#include <array>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/Registry.h"
#include "engine/SceneManager.h"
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
    const glm::vec3 to = gate_->transform().position() - Bull->transform().position();
    const glm::vec3 ahead = Bull->transform().forward();
    Label->text = describe(to.x, to.z, glm::degrees(std::atan2(ahead.x, ahead.z)));
}

ENGINE_REGISTER_AS(GateIndicator, "GateIndicator") {
    cls.base<engine::Behaviour>().field("Label", &GateIndicator::Label).field("Bull", &GateIndicator::Bull);
}

}  // namespace stampede
