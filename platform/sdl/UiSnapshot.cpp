#include "platform/sdl/UiSnapshot.h"

#include <algorithm>

#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Visibility.h"

namespace platform::sdl {
namespace {

struct RootCanvas {
    const engine::GameObject* object;
    const engine::Canvas* canvas;
};

bool letsPressesThrough(const engine::GameObject& object) {
    for (const engine::GameObject* node = &object; node != nullptr; node = node->parent()) {
        for (const engine::CanvasGroup* group : node->GetComponents<engine::CanvasGroup>()) {
            if (group->enabled() && !group->blocksRaycasts) return true;
        }
    }
    return false;
}

void findCanvases(const engine::GameObject& object, std::vector<RootCanvas>& found) {
    if (!object.activeInHierarchy()) return;
    if (const auto* canvas = object.GetComponent<engine::Canvas>()) {
        // A nested canvas is drawn with the canvas it sits in.
        found.push_back({&object, canvas});
        return;
    }
    for (const auto& child : object.children()) findCanvases(*child, found);
}

class Collector {
public:
    explicit Collector(const UiScale& scale)
        : scale_(scale), screen_{0.0f, 0.0f, scale.referenceWidth, scale.referenceHeight} {}

    void canvas(const RootCanvas& root, std::vector<UiElement>& out) {
        if (!engine::ui::isVisible(*root.object)) return;
        if (root.canvas->blocksInputBelow) {
            UiElement cover;
            cover.object = root.object;
            cover.rect = {0.0f, 0.0f, scale_.referenceWidth * scale_.scale,
                          scale_.referenceHeight * scale_.scale};
            cover.alpha = engine::ui::effectiveAlpha(*root.object);
            cover.catchesPointer = !letsPressesThrough(*root.object);
            out.push_back(cover);
        }
        walk(*root.object, out);
    }

private:
    void walk(const engine::GameObject& object, std::vector<UiElement>& out) {
        if (!object.activeInHierarchy()) return;
        const float alpha = engine::ui::effectiveAlpha(object);
        if (alpha <= 0.0f) return;  // a faded-out group hides everything below it
        if (!engine::ui::isVisible(object)) return;
        const auto* image = object.GetComponent<engine::Image>();
        const auto* text = object.GetComponent<engine::Text>();
        auto* control = object.GetComponent<engine::Selectable>();
        const bool drawn = (image != nullptr && image->enabled()) || (text != nullptr && text->enabled()) ||
                           (control != nullptr && control->enabled());
        if (drawn) {
            if (const auto* layout = object.GetComponent<engine::RectLayout>()) {
                UiElement element;
                element.object = &object;
                const auto placement = layout->placementIn(screen_);
                const auto& rect = placement.rect;
                element.rect = {rect.x * scale_.scale, rect.y * scale_.scale, rect.width * scale_.scale,
                                rect.height * scale_.scale};
                element.alpha = alpha;
                element.layoutScale = placement.scale;
                element.image = image != nullptr && image->enabled() ? image : nullptr;
                element.text = text != nullptr && text->enabled() ? text : nullptr;
                element.control =
                    control != nullptr ? control : object.GetComponentInParent<engine::Selectable>();
                element.catchesPointer =
                    (element.image != nullptr || (control != nullptr && control->enabled())) &&
                    !letsPressesThrough(object);
                out.push_back(element);
            }
        }
        for (const auto& child : object.children()) walk(*child, out);
    }

    UiScale scale_;
    engine::RectLayout::Rect screen_;
};

}  // namespace

UiScale uiScaleFor(int windowWidth, int windowHeight) {
    const float width = static_cast<float>(std::max(windowWidth, 1));
    const float height = static_cast<float>(std::max(windowHeight, 1));
    const float scale = engine::Screen::uiScaleFor({windowWidth, windowHeight});
    return {scale, width / scale, height / scale};
}

std::vector<UiElement> collectUi(const UiScale& scale) {
    std::vector<RootCanvas> canvases;
    for (engine::Scene* scene : engine::SceneManager::loadedScenes()) {
        for (const auto& root : scene->rootObjects()) findCanvases(*root, canvases);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const RootCanvas& a, const RootCanvas& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    std::vector<UiElement> elements;
    Collector collector(scale);
    for (const RootCanvas& root : canvases) collector.canvas(root, elements);
    return elements;
}

const UiElement* topmostAt(const std::vector<UiElement>& elements, float x, float y) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (it->catchesPointer && it->rect.contains(x, y)) return &*it;
    }
    return nullptr;
}

}  // namespace platform::sdl
