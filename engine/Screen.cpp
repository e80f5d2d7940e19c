#include "engine/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"

namespace engine {
namespace {
glm::ivec2& size() { return Runtime::current().application().screenSize; }
}  // namespace

int Screen::width() { return size().x; }
int Screen::height() { return size().y; }
float Screen::aspect() { return static_cast<float>(width()) / static_cast<float>(std::max(height(), 1)); }
void Screen::setSize(glm::ivec2 pixels) { size() = glm::max(pixels, glm::ivec2(1)); }

float Screen::uiScaleFor(glm::ivec2 pixels) {
    const glm::vec2 window = glm::max(glm::vec2(pixels), glm::vec2(1.0f));
    const glm::vec2 reference = RectLayout::kReferenceScreen;
    return std::sqrt((window.x / reference.x) * (window.y / reference.y));
}

RectLayout::Rect Screen::referenceRect() {
    const float scale = uiScaleFor(size());
    return {0.0f, 0.0f, static_cast<float>(width()) / scale, static_cast<float>(height()) / scale};
}

}  // namespace engine
