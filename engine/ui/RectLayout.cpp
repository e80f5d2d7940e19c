#include "engine/ui/RectLayout.h"

#include "engine/ui/SafeArea.h"

namespace engine {

RectLayout::Rect RectLayout::screenRect() const {
    return screenRectIn({0.0f, 0.0f, kReferenceScreen.x, kReferenceScreen.y});
}

RectLayout::Rect RectLayout::screenRectIn(const Rect& screen) const { return placementIn(screen).rect; }

RectLayout::Placement RectLayout::placementIn(const Rect& screen) const {
    Placement parent{screen, 1.0f};
    const SafeArea* safeArea = inSafeArea ? gameObject().GetComponentInParent<SafeArea>() : nullptr;
    if (safeArea != nullptr) {
        parent = safeArea->frameIn(screen);
    } else if (const GameObject* up = gameObject().parent()) {
        if (const auto* layout = up->GetComponentInParent<RectLayout>()) parent = layout->placementIn(screen);
    }
    const Rect& p = parent.rect;
    const float s = parent.scale;
    const float left = p.x + p.width * anchorMin.x;
    const float top = p.y + p.height * anchorMin.y;
    const float right = p.x + p.width * anchorMax.x;
    const float bottom = p.y + p.height * anchorMax.y;
    // A point anchor centres the element's own size on it; a stretched one fills the span.
    const float width = anchorMin.x == anchorMax.x ? size.x * s : right - left;
    const float height = anchorMin.y == anchorMax.y ? size.y * s : bottom - top;
    const float x = anchorMin.x == anchorMax.x ? left - width / 2.0f : left;
    const float y = anchorMin.y == anchorMax.y ? top - height / 2.0f : top;
    return {{x + offset.x * s, y + offset.y * s, width, height}, s};
}

}  // namespace engine
