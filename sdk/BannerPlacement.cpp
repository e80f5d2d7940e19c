#include "sdk/BannerPlacement.h"

namespace stampede::sdk {

ScreenRect bannerRect(AdSize size, AdPosition position, float screenWidth, float screenHeight,
                      float unitsPerDp) {
    const float w = static_cast<float>(size.width) * unitsPerDp;
    const float h = static_cast<float>(size.height) * unitsPerDp;
    const float left = 0.0f, centre = (screenWidth - w) / 2.0f, right = screenWidth - w;
    const float top = 0.0f, middle = (screenHeight - h) / 2.0f, bottom = screenHeight - h;
    switch (position) {
        case AdPosition::Top:
            return {centre, top, w, h};
        case AdPosition::Bottom:
            return {centre, bottom, w, h};
        case AdPosition::TopLeft:
            return {left, top, w, h};
        case AdPosition::TopRight:
            return {right, top, w, h};
        case AdPosition::BottomLeft:
            return {left, bottom, w, h};
        case AdPosition::BottomRight:
            return {right, bottom, w, h};
        case AdPosition::Center:
            return {centre, middle, w, h};
    }
    return {centre, top, w, h};
}

}  // namespace stampede::sdk
