#include "scenes/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <limits>
#include <memory>
#include <vector>

#include "scenes/BullModel.h"

namespace stampede::sprites {
namespace {

using engine::graphics::Sprite;
using engine::graphics::Texture;

constexpr int kSize = 64;

// How much of a pixel a shape covers, from its signed distance to the edge
// (negative inside): a one-pixel soft edge, so the pictures scale smoothly.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Paints `colour` over the texture where `distance` (pixel centre to edge)
// is negative, blending its soft edge.
template <class Distance>
void paint(Texture& texture, Texture::Pixel colour, Distance distance) {
    for (int y = 0; y < texture.height(); ++y) {
        for (int x = 0; x < texture.width(); ++x) {
            const float cover =
                coverage(distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            if (cover <= 0.0f) continue;
            const Texture::Pixel under = texture.pixel(x, y);
            const float a = cover * static_cast<float>(colour.a) / 255.0f;
            const float keep = 1.0f - a;
            const auto mix = [&](int c) {
                return static_cast<std::uint8_t>(std::lround(colour[c] * a + under[c] * keep));
            };
            const auto alpha = static_cast<std::uint8_t>(std::lround(255.0f * a + under.a * keep));
            texture.setPixel(x, y, {mix(0), mix(1), mix(2), alpha});
        }
    }
}

auto circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

auto ring(float cx, float cy, float radius, float half) {
    return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - radius) - half; };
}

auto roundedBox(float x0, float y0, float x1, float y1, float corner) {
    return [=](float x, float y) {
        const float dx = std::max({x0 + corner - x, 0.0f, x - (x1 - corner)});
        const float dy = std::max({y0 + corner - y, 0.0f, y - (y1 - corner)});
        const float outside = std::hypot(dx, dy);
        const float inside = std::min({x - x0, x1 - x, y - y0, y1 - y});
        return outside > 0.0f ? outside - corner : -inside - corner;
    };
}

// A polygon's signed distance: to its nearest edge, negative inside (even-odd rule).
auto polygon(std::vector<glm::vec2> points) {
    return [points = std::move(points)](float x, float y) {
        const glm::vec2 p{x, y};
        float nearest = std::numeric_limits<float>::max();
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const glm::vec2 a = points[j], b = points[i];
            const glm::vec2 edge = b - a;
            const float t = std::clamp(glm::dot(p - a, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
            nearest = std::min(nearest, glm::length(p - (a + edge * t)));
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) / (b.y - a.y) * edge.x) inside = !inside;
        }
        return inside ? -nearest : nearest;
    };
}

// The icons are white, so a button's label colour tints them.
constexpr Texture::Pixel kIconWhite{255, 255, 255, 255};

std::shared_ptr<Texture> playIcon() {
    auto texture = std::make_shared<Texture>(kPlay, kSize, kSize, Texture::Pixel(0));
    paint(*texture, kIconWhite, polygon({{18.0f, 10.0f}, {54.0f, 32.0f}, {18.0f, 54.0f}}));
    return texture;
}

std::shared_ptr<Texture> pauseIcon() {
    auto texture = std::make_shared<Texture>(kPause, kSize, kSize, Texture::Pixel(0));
    paint(*texture, kIconWhite, roundedBox(14.0f, 10.0f, 27.0f, 54.0f, 3.0f));
    paint(*texture, kIconWhite, roundedBox(37.0f, 10.0f, 50.0f, 54.0f, 3.0f));
    return texture;
}

std::shared_ptr<Texture> backIcon() {
    auto texture = std::make_shared<Texture>(kBack, kSize, kSize, Texture::Pixel(0));
    paint(*texture, kIconWhite,
          polygon({{8.0f, 32.0f},
                   {32.0f, 10.0f},
                   {32.0f, 24.0f},
                   {56.0f, 24.0f},
                   {56.0f, 40.0f},
                   {32.0f, 40.0f},
                   {32.0f, 54.0f}}));
    return texture;
}

std::shared_ptr<Texture> settingsIcon() {
    auto texture = std::make_shared<Texture>(kSettings, kSize, kSize, Texture::Pixel(0));
    const float c = kSize / 2.0f;
    // Eight teeth around a wheel with a hole in the middle.
    const auto wheel = circle(c, c, 19.0f);
    const auto hole = circle(c, c, 8.0f);
    paint(*texture, kIconWhite, [&](float x, float y) {
        float distance = wheel(x, y);
        for (int tooth = 0; tooth < 8; ++tooth) {
            const float angle = static_cast<float>(tooth) * 0.785398f;
            // The point in the tooth's own frame: along it, then across.
            const float along = (x - c) * std::cos(angle) + (y - c) * std::sin(angle);
            const float across = -(x - c) * std::sin(angle) + (y - c) * std::cos(angle);
            distance = std::min(distance, roundedBox(14.0f, -5.0f, 28.0f, 5.0f, 1.5f)(along, across));
        }
        return std::max(distance, -hole(x, y));
    });
    return texture;
}

std::shared_ptr<Texture> restartIcon() {
    auto texture = std::make_shared<Texture>(kRestart, kSize, kSize, Texture::Pixel(0));
    const float c = kSize / 2.0f;
    // Three quarters of a ring, open at the top right, with an arrowhead at its end.
    const auto arc = ring(c, c, 18.0f, 4.5f);
    paint(*texture, kIconWhite, [&](float x, float y) { return x > c && y < c ? 1.0f : arc(x, y); });
    paint(*texture, kIconWhite, polygon({{c + 6.0f, 4.0f}, {c + 6.0f, 24.0f}, {c - 6.0f, 14.0f}}));
    return texture;
}

std::shared_ptr<Texture> starIcon() {
    auto texture = std::make_shared<Texture>(kStar, kSize, kSize, Texture::Pixel(0));
    std::vector<glm::vec2> points;
    for (int corner = 0; corner < 10; ++corner) {
        const float angle = -1.570796f + static_cast<float>(corner) * 0.628319f;
        const float radius = corner % 2 == 0 ? 30.0f : 12.5f;
        points.push_back({32.0f + radius * std::cos(angle), 34.0f + radius * std::sin(angle)});
    }
    paint(*texture, kIconWhite, polygon(std::move(points)));
    return texture;
}

std::shared_ptr<Texture> coin() {
    auto texture = std::make_shared<Texture>(kCoin, kSize, kSize, Texture::Pixel(0));
    const float c = kSize / 2.0f;
    paint(*texture, {176, 112, 16, 255}, circle(c, c, 30.0f));                 // the rim
    paint(*texture, {250, 196, 40, 255}, circle(c, c, 25.0f));                 // the face
    paint(*texture, {214, 150, 24, 255}, ring(c, c, 18.0f, 2.0f));             // the stamped ring
    paint(*texture, {255, 240, 160, 200}, circle(c - 9.0f, c - 10.0f, 5.0f));  // the shine
    return texture;
}

std::shared_ptr<Texture> lock() {
    auto texture = std::make_shared<Texture>(kLock, kSize, kSize, Texture::Pixel(0));
    // The shackle: the upper half of a thick ring, its legs going into the body.
    const auto shackle = ring(32.0f, 26.0f, 13.0f, 3.5f);
    paint(*texture, {200, 205, 215, 255},
          [&](float x, float y) { return y <= 34.0f ? shackle(x, y) : 1.0f; });
    paint(*texture, {236, 178, 44, 255}, roundedBox(12.0f, 30.0f, 52.0f, 58.0f, 5.0f));
    paint(*texture, {60, 40, 20, 255}, circle(32.0f, 41.0f, 4.5f));  // the keyhole
    paint(*texture, {60, 40, 20, 255}, roundedBox(30.0f, 42.0f, 34.0f, 51.0f, 1.0f));
    return texture;
}

}  // namespace

std::string skin(std::size_t slot) { return "skin_" + std::to_string(slot); }

void registerAll(engine::graphics::SpriteLibrary& library) {
    // Made once and shared, as every runtime shows the same pictures.
    static const std::shared_ptr<Texture> coinTexture = coin();
    static const std::shared_ptr<Texture> lockTexture = lock();
    static const std::shared_ptr<Texture> icons[] = {playIcon(),     pauseIcon(),   backIcon(),
                                                     settingsIcon(), restartIcon(), starIcon()};
    library.add({kCoin, coinTexture});
    library.add({kLock, lockTexture});
    for (const auto& icon : icons) library.add({icon->name(), icon});
    const auto& skins = bull::skinTextures();
    for (std::size_t slot = 0; slot < skins.size(); ++slot) library.add({skin(slot), skins[slot]});
}

}  // namespace stampede::sprites
