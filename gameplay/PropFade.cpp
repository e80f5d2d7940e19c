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
// A sight line grazing a block this closely counts as crossing it.
constexpr float kGraze = 0.2f;
// The camera's look ahead goes no further than this, so a jump (a new level)
// fades nothing on the far side of the ground.
constexpr float kLongestLook = 6.0f;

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
    // Where the camera will be a moment from now, at the pace it moves: a
    // camera swinging round past a house sees it coming.
    const float dt = engine::Time::deltaTime();
    glm::vec3 soon = eye;
    if (seenFrom_ && dt > 0.0f) {
        const glm::vec3 ahead = (eye - *seenFrom_) * (lookAhead / dt);
        soon += glm::length(ahead) > kLongestLook ? ahead * (kLongestLook / glm::length(ahead)) : ahead;
    }
    seenFrom_ = eye;
    const auto lookAt = [&](const glm::vec3& point) {
        for (const glm::vec3& from : {eye, soon}) {
            level.blocksCrossing(from, point, kGraze, crossed_);
            for (std::size_t index : crossed_) inTheWay_[index] = true;
        }
    };
    for (const glm::vec3& point : kSightPoints) lookAt(bull.position() + bull.rotation() * point);
    // Lines to points round the bull, across the view, make a pyramid that
    // ends at the bull: a block about to cover it fades ahead of time, and
    // one beyond it never does.
    const glm::vec3 middle = bull.position() + bull.rotation() * kSightPoints[0];
    const glm::vec3 view = middle - eye;
    if (glm::length(view) > 1e-3f) {
        const glm::vec3 ahead = glm::normalize(view);
        glm::vec3 across = glm::cross(ahead, glm::vec3(0.0f, 1.0f, 0.0f));
        across = glm::length(across) > 1e-3f ? glm::normalize(across) : glm::vec3(1.0f, 0.0f, 0.0f);
        const glm::vec3 up = glm::cross(across, ahead);
        for (const glm::vec3& side : {across, -across, up, -up}) lookAt(middle + side * clearance);
    }
    const float step = dt / std::max(fadeSeconds, 1e-3f);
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
