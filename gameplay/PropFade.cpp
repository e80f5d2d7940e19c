#include "gameplay/PropFade.h"

#include <algorithm>
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/graphics/Camera.h"
#include "gameplay/LevelObstacles.h"

namespace stampede {
namespace {

// Points of the bull the camera should see, in the bull's frame: the middle
// of its body, its back, its head and its rump.
constexpr std::array<glm::vec3, 4> kSightPoints{glm::vec3{0.0f, 1.2f, 0.0f}, glm::vec3{0.0f, 2.0f, 0.0f},
                                                glm::vec3{0.0f, 1.0f, 1.5f}, glm::vec3{0.0f, 1.2f, -1.3f}};

}  // namespace

float PropFade::opacityOf(std::size_t index) const {
    if (index >= fade_.size()) return 1.0f;
    return glm::mix(1.0f, fadedOpacity, glm::smoothstep(0.0f, 1.0f, fade_[index]));
}

int PropFade::fadedNow() const {
    return static_cast<int>(std::count_if(fade_.begin(), fade_.end(), [](float f) { return f > 0.0f; }));
}

void PropFade::show(std::size_t index) {
    if (!level_ || index >= level_->looks.size() || !level_->looks[index]) return;
    // Exactly 1 once clear, so the renderer draws the block solid again.
    level_->looks[index]->opacity = fade_[index] > 0.0f ? opacityOf(index) : 1.0f;
}

// docs/decisions.md, "Blocks between the camera and the bull fade instead of pulling the camera in".
void PropFade::LateUpdate() {
    if (!level_) level_ = LevelObstacles::ofPlayedLevel();
    if (!level_ || !Bull) return;
    const LevelObstacles& level = *level_;
    fade_.resize(level.blocks.size(), 0.0f);
    inTheWay_.assign(level.blocks.size(), false);
    // From whichever camera shows the level, the free look's too.
    const engine::graphics::Camera* camera = engine::graphics::Camera::main();
    const glm::vec3 eye = camera != nullptr ? camera->transform().position() : transform().position();
    const engine::Transform& bull = Bull->transform();
    for (const glm::vec3& point : kSightPoints) {
        level.blocksCrossing(eye, bull.position() + bull.rotation() * point, clearance, crossed_);
        for (std::size_t index : crossed_) inTheWay_[index] = true;
    }
    const float step = engine::Time::deltaTime() / std::max(fadeSeconds, 1e-3f);
    for (std::size_t i = 0; i < fade_.size(); ++i) {
        const float before = fade_[i];
        fade_[i] = std::clamp(before + (inTheWay_[i] ? step : -step), 0.0f, 1.0f);
        if (fade_[i] != before) show(i);
    }
}

// Switched off, the camera leaves nothing faded behind.
void PropFade::OnDisable() {
    for (std::size_t i = 0; i < fade_.size(); ++i) {
        fade_[i] = 0.0f;
        show(i);
    }
}

ENGINE_REGISTER_AS(PropFade, "PropFade") {
    cls.base<engine::Behaviour>()
        .field("Bull", &PropFade::Bull)
        .field("fadedOpacity", &PropFade::fadedOpacity)
        .field("fadeSeconds", &PropFade::fadeSeconds)
        .field("clearance", &PropFade::clearance)
        .property("fadedNow", &PropFade::fadedNow);
}

}  // namespace stampede
