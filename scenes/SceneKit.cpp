#include "scenes/SceneKit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/ui/RectLayout.h"

namespace stampede::scenekit {
namespace {

void layout(engine::GameObject& object, const Place& place) {
    auto& rect = object.AddComponent<engine::RectLayout>();
    rect.anchorMin = place.anchorMin;
    rect.anchorMax = place.anchorMax;
    rect.offset = place.offset;
    rect.size = place.size;
    rect.inSafeArea = place.inSafeArea;
}

}  // namespace

Place fill() { return Place{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}; }

Place at(float ax, float ay, glm::vec2 offset, glm::vec2 size) {
    return Place{{ax, ay}, {ax, ay}, offset, size};
}

Place framed(float ax, float ay, glm::vec2 offset, glm::vec2 size) {
    return framed(at(ax, ay, offset, size));
}

Place framed(Place place) {
    place.inSafeArea = true;
    return place;
}

engine::SafeArea& clearOfBanners(engine::Canvas& canvas, std::initializer_list<BannerGroup> groups,
                                 glm::vec2 design) {
    auto& area = canvas.gameObject().AddComponent<engine::SafeArea>();
    area.designSize = design;
    area.margin = kBannerMarginDp * sdk::kReferencePixelsPerDp;
    area.keepOut = [groups = std::vector<BannerGroup>(groups)](const engine::SafeArea::Rect& screen) {
        std::vector<engine::SafeArea::Rect> zones;
        for (BannerGroup group : groups) {
            for (const sdk::ScreenRect& r : bannerAreas({group}, screen.width, screen.height))
                zones.push_back({screen.x + r.x, screen.y + r.y, r.width, r.height});
        }
        return zones;
    };
    return area;
}

engine::Canvas& canvas(const std::string& name, CanvasLayer layer) {
    auto& root = engine::GameObject::Create(name);
    layout(root, fill());
    auto& c = root.AddComponent<engine::Canvas>();
    c.sortingOrder = layer.sortingOrder;
    c.blocksInputBelow = layer.blocksInputBelow;
    c.setEnabled(layer.shown);
    return c;
}

engine::GameObject& panel(const std::string& name, engine::GameObject& parent, Place place) {
    auto& object = engine::GameObject::Create(name, &parent);
    layout(object, place);
    return object;
}

engine::Image& image(const std::string& name, engine::GameObject& parent, Place place, glm::vec4 color,
                     std::string sprite) {
    auto& img = panel(name, parent, place).AddComponent<engine::Image>();
    img.color = color;
    img.sprite = std::move(sprite);
    return img;
}

engine::Text& text(const std::string& name, engine::GameObject& parent, Place place, std::string content,
                   int fontSize) {
    auto& label = panel(name, parent, place).AddComponent<engine::Text>();
    label.text = std::move(content);
    label.fontSize = fontSize;
    return label;
}

LabelledButton labelledButton(const std::string& name, engine::GameObject& parent, Place place,
                              std::string label) {
    auto& object = panel(name, parent, place);
    auto& background = object.AddComponent<engine::Image>();
    background.color = colors::kButton;
    background.cornerRadius = kButtonCorner;
    background.raised = true;
    auto& pressable = object.AddComponent<engine::Button>();
    return {pressable, background, text("Label", object, fill(), std::move(label), 40)};
}

engine::Button& button(const std::string& name, engine::GameObject& parent, Place place, std::string label) {
    return labelledButton(name, parent, place, std::move(label)).button;
}

LabelledButton iconButton(const std::string& name, engine::GameObject& parent, Place place, std::string label,
                          const std::string& icon) {
    const bool alone = label.empty();
    // A tall button stacks its icon over its label; a wide one puts it before.
    const bool stacked = !alone && place.size.y > place.size.x * 0.6f;
    auto parts = labelledButton(name, parent, place, std::move(label));
    const float side = std::min(place.size.x, place.size.y) * (alone ? 0.6f : stacked ? 0.42f : 0.5f);
    Place iconPlace = at(0.5f, 0.5f, {0.0f, 0.0f}, {side, side});
    if (stacked) {
        iconPlace.offset.y = -place.size.y * 0.14f;
    } else if (!alone) {
        iconPlace = at(0.0f, 0.5f, {side * 0.6f + 18.0f, 0.0f}, {side, side});
    }
    image("Icon", parts.button.gameObject(), iconPlace, colors::kWhite, icon);
    if (!alone) {
        // The label keeps to the room beside or under the icon.
        auto* rect = parts.label.gameObject().GetComponent<engine::RectLayout>();
        if (rect != nullptr)
            rect->offset = stacked ? glm::vec2{0.0f, place.size.y * 0.26f} : glm::vec2{side * 0.6f, 0.0f};
    }
    return parts;
}

engine::Canvas& loadingScreen(const std::string& name, CanvasLayer layer) {
    auto& screen = canvas(name, layer);
    image("Background", screen.gameObject(), fill(), colors::kNight);
    text("LoadingText", screen.gameObject(), at(0.5f, 0.5f, {0.0f, 0.0f}, {800.0f, 120.0f}), "Loading...",
         64);
    return screen;
}

}  // namespace stampede::scenekit
