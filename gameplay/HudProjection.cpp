#include "gameplay/HudProjection.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/SafeArea.h"

namespace stampede {

std::optional<glm::vec2> hudAnchorOf(const glm::vec3& world) { return HudProjection().anchorOf(world); }

HudProjection::HudProjection() {
    if (const engine::graphics::Camera* camera = engine::graphics::Camera::main())
        worldToClip_ = camera->projectionMatrix(engine::Screen::aspect()) * camera->viewMatrix();
}

std::optional<glm::vec2> HudProjection::anchorOf(const glm::vec3& world) const {
    if (!worldToClip_) return std::nullopt;
    const glm::vec4 clip = *worldToClip_ * glm::vec4(world, 1.0f);
    if (clip.w <= 1e-4f) return std::nullopt;
    return glm::vec2(0.5f + 0.5f * clip.x / clip.w, 0.5f - 0.5f * clip.y / clip.w);
}

bool AnchorBox::contains(glm::vec2 anchor) const {
    return anchor.x >= min.x && anchor.x <= max.x && anchor.y >= min.y && anchor.y <= max.y;
}

glm::vec2 AnchorBox::clamp(glm::vec2 anchor) const { return glm::clamp(anchor, min, max); }

AnchorBox hudSafeBox(const engine::GameObject& element, glm::vec2 inset) {
    const engine::RectLayout::Rect screen = engine::Screen::referenceRect();
    engine::RectLayout::Rect free = screen;
    if (const auto* safeArea = element.GetComponentInParent<engine::SafeArea>())
        free = safeArea->freeRectIn(screen);
    const glm::vec2 size{std::max(screen.width, 1.0f), std::max(screen.height, 1.0f)};
    AnchorBox box{glm::vec2(free.x, free.y) + inset,
                  glm::vec2(free.x + free.width, free.y + free.height) - inset};
    box.min /= size;
    box.max /= size;
    // A box too small for the inset collapses to its middle rather than turning inside out.
    const glm::vec2 middle = (box.min + box.max) / 2.0f;
    box.min = glm::min(box.min, middle);
    box.max = glm::max(box.max, middle);
    return box;
}

}  // namespace stampede
