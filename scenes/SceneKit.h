#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <string>

#include "ads/BannerAreas.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"

// Small builders for the screen-space UI of the scenes, so a scene file reads
// as its layout and its configured values.
namespace stampede::scenekit {

// Where an element sits in its parent (see engine::RectLayout).
struct Place {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};
    // In the canvas's frame clear of the banners (see clearOfBanners) rather than the parent.
    bool inSafeArea = false;
};

// Fills the parent.
Place fill();
// A point anchor at (ax, ay) of the parent, offset and sized in reference pixels.
Place at(float ax, float ay, glm::vec2 offset, glm::vec2 size);
// The same in the canvas's frame that keeps clear of the banners.
Place framed(float ax, float ay, glm::vec2 offset, glm::vec2 size);
Place framed(Place place);

// What a control keeps between itself and a banner: 8 dp is the least an ad
// network allows, two more keep rounding on odd window sizes from reaching it.
inline constexpr float kBannerMarginDp = 10.0f;
// The height left to a menu under the side banners on the reference screen.
inline constexpr float kUnderSideBanners = 920.0f;

// Lays out the canvas's framed elements in a frame of `design` reference
// pixels placed clear of the banners of `groups`, on every screen shape: the
// frame shrinks when the room left is smaller, so nothing lands under an ad.
engine::SafeArea& clearOfBanners(engine::Canvas& canvas, std::initializer_list<BannerGroup> groups,
                                 glm::vec2 design);

namespace colors {
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.7f};
inline constexpr glm::vec4 kNight{0.05f, 0.06f, 0.1f, 1.0f};
inline constexpr glm::vec4 kButton{0.85f, 0.45f, 0.1f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace colors

// Buttons and panels have rounded corners of this many reference pixels.
inline constexpr float kButtonCorner = 26.0f;
inline constexpr float kPanelCorner = 40.0f;

// A root object with a full-screen canvas. Overlays block the input of the
// canvases below them while they show.
struct CanvasLayer {
    int sortingOrder = 0;
    bool blocksInputBelow = false;
    bool shown = true;
};
engine::Canvas& canvas(const std::string& name, CanvasLayer layer);

engine::GameObject& panel(const std::string& name, engine::GameObject& parent, Place place);
engine::Image& image(const std::string& name, engine::GameObject& parent, Place place, glm::vec4 color,
                     std::string sprite = {});
engine::Text& text(const std::string& name, engine::GameObject& parent, Place place, std::string content,
                   int fontSize);
// A button with a background image and a "Label" text child.
struct LabelledButton {
    engine::Button& button;
    engine::Image& background;
    engine::Text& label;
};
LabelledButton labelledButton(const std::string& name, engine::GameObject& parent, Place place,
                              std::string label);
engine::Button& button(const std::string& name, engine::GameObject& parent, Place place, std::string label);
// The same with an "Icon" picture (a sprite's name) before the label, or
// alone in the middle when the label is empty.
LabelledButton iconButton(const std::string& name, engine::GameObject& parent, Place place, std::string label,
                          const std::string& icon);
// A canvas that covers the screen in night blue with "Loading..." in the middle.
engine::Canvas& loadingScreen(const std::string& name, CanvasLayer layer);

}  // namespace stampede::scenekit
