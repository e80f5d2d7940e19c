#include "app/BannerClearance.h"

#include <algorithm>

#include "app/TestAdScreen.h"
#include "engine/GameObject.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Visibility.h"
#include "platform/sdl/UiSnapshot.h"
#include "sdk/BannerPlacement.h"

namespace stampede::app {
namespace {

using platform::sdl::UiElement;
using platform::sdl::UiRect;

bool usableControl(const UiElement& element) {
    return element.control != nullptr && &element.control->gameObject() == element.object &&
           !element.control->whyNotUsable();
}

bool keptClear(const UiElement& element) {
    const auto* layout = element.object->GetComponent<engine::RectLayout>();
    return layout != nullptr && layout->inSafeArea && engine::ui::coveringOverlay(*element.object) == nullptr;
}

bool near(const UiRect& a, const UiRect& banner, float gap) {
    return a.x < banner.x + banner.width + gap && banner.x - gap < a.x + a.width &&
           a.y < banner.y + banner.height + gap && banner.y - gap < a.y + a.height;
}

}  // namespace

std::vector<std::string> elementsNearBanners(glm::ivec2 windowSize) {
    const platform::sdl::UiScale scale = platform::sdl::uiScaleFor(windowSize.x, windowSize.y);
    const auto banners = TestAdScreen::placedBanners(scale);
    const float gap = kBannerGapDp * sdk::kReferencePixelsPerDp * scale.scale;
    std::vector<std::string> found;
    for (const UiElement& element : platform::sdl::collectUi(scale)) {
        if (element.rect.width <= 0.0f || element.rect.height <= 0.0f) continue;
        if (!usableControl(element) && !keptClear(element)) continue;
        const bool touched = std::any_of(banners.begin(), banners.end(), [&](const auto& banner) {
            return near(element.rect, banner.rect, gap);
        });
        const std::string path = element.object->path();
        if (touched && std::find(found.begin(), found.end(), path) == found.end()) found.push_back(path);
    }
    return found;
}

}  // namespace stampede::app
