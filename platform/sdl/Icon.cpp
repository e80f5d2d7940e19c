#include "platform/sdl/Icon.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform::sdl {
namespace {

struct Colour {
    float r, g, b;
};

constexpr Colour kDisc{0.9f, 0.47f, 0.1f};
constexpr Colour kHead{0.22f, 0.13f, 0.08f};
constexpr Colour kHorn{0.97f, 0.95f, 0.88f};
constexpr Colour kNose{0.45f, 0.28f, 0.2f};
constexpr Colour kEye{1.0f, 1.0f, 1.0f};

float ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx;
    const float dy = (y - cy) / ry;
    return dx * dx + dy * dy;
}

// A horn: a thick arc sweeping up from the side of the head.
bool horn(float x, float y, float side) {
    const float cx = 0.5f + side * 0.04f;
    const float d = std::sqrt(ellipse(x, y, cx, 0.44f, 0.25f, 0.3f));
    const bool outward = side * (x - cx) > 0.02f;
    return d > 0.8f && d < 1.0f && y < 0.44f && outward;
}

}  // namespace

Pixels drawIcon(int size) {
    Pixels icon;
    icon.width = icon.height = size;
    icon.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    // Four samples a pixel smooth the edges.
    constexpr int kSamples = 2;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) /
                                    static_cast<float>(size);
                    const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                                    static_cast<float>(size);
                    if (ellipse(x, y, 0.5f, 0.5f, 0.48f, 0.48f) > 1.0f) continue;
                    Colour c = kDisc;
                    if (horn(x, y, -1.0f) || horn(x, y, 1.0f)) c = kHorn;
                    if (ellipse(x, y, 0.5f, 0.56f, 0.2f, 0.27f) <= 1.0f ||
                        ellipse(x, y, 0.5f, 0.42f, 0.27f, 0.1f) <= 1.0f) {
                        c = kHead;  // the muzzle and the broad brow the horns grow from
                    }
                    if (ellipse(x, y, 0.42f, 0.5f, 0.035f, 0.035f) <= 1.0f ||
                        ellipse(x, y, 0.58f, 0.5f, 0.035f, 0.035f) <= 1.0f) {
                        c = kEye;
                    }
                    if (ellipse(x, y, 0.5f, 0.72f, 0.13f, 0.08f) <= 1.0f) c = kNose;
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += 1.0f;
                }
            }
            const auto i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(size) +
                            static_cast<std::size_t>(px)) *
                           4;
            const float samples = kSamples * kSamples;
            const float coverage = a / samples;
            auto channel = [&](float sum) {
                return static_cast<std::uint8_t>(
                    std::lround(std::clamp(a > 0 ? sum / a : 0.0f, 0.0f, 1.0f) * 255.0f));
            };
            icon.rgba[i] = channel(r);
            icon.rgba[i + 1] = channel(g);
            icon.rgba[i + 2] = channel(b);
            icon.rgba[i + 3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    return icon;
}

void setWindowIcon(SDL_Window* window) {
    Pixels icon = drawIcon(64);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace platform::sdl
