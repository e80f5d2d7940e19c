#include "scenes/PreviewFraming.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/graphics/Camera.h"

namespace stampede {
namespace {

// The widest view the camera is given: on the narrowest phones the hole is a
// small part of the screen, and beyond this the picture outside it is wasted.
constexpr float kMaxFieldOfView = 170.0f;

struct Hole {
    glm::vec2 centre;  // in normalised device coordinates, y up
    float height;      // as a share of the screen's height
};

Hole holeOn(const engine::RectLayout& window, const engine::RectLayout::Rect& screen) {
    const auto r = window.screenRectIn(screen);
    const float width = std::max(screen.width, 1.0f), height = std::max(screen.height, 1.0f);
    const glm::vec2 centre{(r.x + r.width / 2.0f) / width, (r.y + r.height / 2.0f) / height};
    return {{2.0f * centre.x - 1.0f, 1.0f - 2.0f * centre.y}, std::max(r.height / height, 1e-3f)};
}

}  // namespace

void PreviewFraming::Awake() {
    if (const auto* camera = GetComponent<engine::graphics::Camera>())
        designedFieldOfView_ = camera->fieldOfView;
}

void PreviewFraming::LateUpdate() {
    auto* camera = GetComponent<engine::graphics::Camera>();
    if (camera == nullptr || !Window) return;
    const auto reference = engine::RectLayout::kReferenceScreen;
    const Hole designed = holeOn(*Window, {0.0f, 0.0f, reference.x, reference.y});
    const Hole now = holeOn(*Window, engine::Screen::referenceRect());
    const float designedAspect = reference.x / reference.y;
    const float aspect = engine::Screen::aspect();

    // The same rays through a smaller hole need a wider view...
    const float designedTan = std::tan(glm::radians(designedFieldOfView_) / 2.0f);
    const float maxTan = std::tan(glm::radians(kMaxFieldOfView) / 2.0f);
    const float tan = std::min(designedTan * designed.height / now.height, maxTan);
    camera->fieldOfView = glm::degrees(2.0f * std::atan(tan));
    // ...and the ray through the hole's middle has to land on its middle.
    const glm::vec2 ray{designed.centre.x * designedTan * designedAspect, designed.centre.y * designedTan};
    const glm::vec2 unshifted{ray.x / (tan * aspect), ray.y / tan};
    camera->lensShift = (now.centre - unshifted) / 2.0f;
}

ENGINE_REGISTER_AS(PreviewFraming, "PreviewFraming") {
    cls.base<engine::Behaviour>().field("Window", &PreviewFraming::Window);
}

}  // namespace stampede
