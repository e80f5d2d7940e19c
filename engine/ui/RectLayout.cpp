#include "engine/ui/RectLayout.h"

namespace engine {

RectLayout::Rect RectLayout::screenRect() const {
    return screenRectIn({0.0f, 0.0f, kReferenceScreen.x, kReferenceScreen.y});
}

RectLayout::Rect RectLayout::screenRectIn(const Rect& screen) const {
    Rect parent = screen;
    if (const GameObject* up = gameObject().parent()) {
        if (const auto* layout = up->GetComponentInParent<RectLayout>())
            parent = layout->screenRectIn(screen);
    }
    const float left = parent.x + parent.width * anchorMin.x;
    const float top = parent.y + parent.height * anchorMin.y;
    const float right = parent.x + parent.width * anchorMax.x;
    const float bottom = parent.y + parent.height * anchorMax.y;
    // A point anchor centres the element's own size on it; a stretched one fills the span.
    const float width = anchorMin.x == anchorMax.x ? size.x : right - left;
    const float height = anchorMin.y == anchorMax.y ? size.y : bottom - top;
    const float x = anchorMin.x == anchorMax.x ? left - size.x / 2.0f : left;
    const float y = anchorMin.y == anchorMax.y ? top - size.y / 2.0f : top;
    return {x + offset.x, y + offset.y, width, height};
}

}  // namespace engine
