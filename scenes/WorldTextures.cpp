#include "scenes/WorldTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>

namespace stampede::levels {
namespace {

using engine::graphics::Texture;
using Pixel = Texture::Pixel;

constexpr int kSize = 128;  // texels a tile side: 3 cm each over four metres

// A repeatable pseudo-random value in [0, 1) for integer coordinates.
float hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65536.0f;
}

// Smooth noise that wraps every `period` cells, so the tile repeats seamlessly.
float noise(float x, float y, int period, int seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto at = [&](int dx, int dy) {
        return hash(((x0 + dx) % period + period) % period, ((y0 + dy) % period + period) % period, seed);
    };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return glm::mix(glm::mix(at(0, 0), at(1, 0), sx), glm::mix(at(0, 1), at(1, 1), sx), sy);
}

// Two octaves over the tile, in [0, 1).
float grain(int x, int y, int cells, int seed) {
    const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
    return noise(u * static_cast<float>(cells), v * static_cast<float>(cells), cells, seed) * 0.65f +
           noise(u * static_cast<float>(cells * 4), v * static_cast<float>(cells * 4), cells * 4, seed + 1) *
               0.35f;
}

Pixel shade(glm::vec3 colour, float light) {
    const glm::vec3 c = glm::clamp(colour * light, 0.0f, 1.0f) * 255.0f;
    return {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b),
            255};
}

template <typename Paint>
std::shared_ptr<Texture> paint(const char* name, Paint&& paintAt) {
    auto texture = std::make_shared<Texture>(name, kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) texture->setPixel(x, y, paintAt(x, y));
    }
    return texture;
}

std::shared_ptr<Texture> paintSurface(Surface surface) {
    switch (surface) {
        case Surface::Asphalt:
            return paint("Asphalt", [](int x, int y) {
                const float patch = grain(x, y, 4, 1) > 0.62f ? 0.88f : 1.0f;
                return shade({0.34f, 0.34f, 0.36f}, (0.8f + 0.35f * hash(x, y, 2)) * patch);
            });
        case Surface::Grass:
            return paint("Grass", [](int x, int y) {
                const float blades = 0.75f + 0.45f * hash(x, y / 3, 3);
                return shade({0.36f, 0.58f, 0.25f}, blades * (0.85f + 0.3f * grain(x, y, 4, 4)));
            });
        case Surface::Cobbles:
            return paint("Cobbles", [](int x, int y) {
                // Rows of 16-texel stones, every other row shifted by half a stone.
                const int row = y / 16;
                const auto sx = static_cast<float>((x + (row % 2) * 8) % 16), sy = static_cast<float>(y % 16);
                const float d = glm::length(glm::vec2(sx - 7.5f, sy - 7.5f)) / 8.0f;
                const float stone = 0.75f + 0.35f * hash((x + (row % 2) * 8) / 16, row, 5);
                if (d > 0.92f) return shade({0.35f, 0.32f, 0.28f}, 0.8f);
                return shade({0.68f, 0.63f, 0.55f}, stone * (1.1f - 0.35f * d * d));
            });
        case Surface::Boards:
            return paint("Boards", [](int x, int y) {
                const int board = y / 16;
                const bool gap = y % 16 == 0 || (x + board * 37) % 128 == 0;
                const float tone = 0.8f + 0.3f * hash(board, (x + board * 37) / 128, 6);
                const float wood =
                    0.85f + 0.25f * noise(static_cast<float>(x) / 16.0f, static_cast<float>(y) * 0.6f, 8, 7);
                return gap ? shade({0.25f, 0.18f, 0.12f}, 1.0f) : shade({0.62f, 0.45f, 0.3f}, tone * wood);
            });
        case Surface::Paving:
            return paint("Paving", [](int x, int y) {
                const bool joint = x % 32 == 0 || y % 32 == 0;
                return shade({0.74f, 0.72f, 0.68f}, joint ? 0.75f : 0.92f + 0.12f * hash(x / 32, y / 32, 8));
            });
        case Surface::Facade:
            return paint("Facade", [](int x, int y) {
                // Two bays by two storeys: a window with its frame and sill in each.
                const int bx = x % 64, by = y % 64;
                const bool window = bx >= 16 && bx < 48 && by >= 14 && by < 46;
                const bool frame = bx >= 13 && bx < 51 && by >= 11 && by < 49;
                const bool sill = bx >= 11 && bx < 53 && by >= 49 && by < 53;
                if (window) {
                    const bool bar = bx == 31 || bx == 32 || by == 29;
                    const float glint = by < 24 ? 1.25f : 1.0f;
                    return bar ? shade({0.9f, 0.9f, 0.88f}, 1.0f) : shade({0.22f, 0.32f, 0.45f}, glint);
                }
                if (frame || sill) return shade({0.92f, 0.9f, 0.86f}, 1.0f);
                return shade({0.9f, 0.88f, 0.84f}, 0.88f + 0.12f * grain(x, y, 8, 9));
            });
        case Surface::Planks:
            return paint("Planks", [](int x, int y) {
                const int plank = x / 16;
                const float tone = 0.8f + 0.3f * hash(plank, 0, 10);
                const float wood =
                    0.85f + 0.25f * noise(static_cast<float>(x) * 0.5f, static_cast<float>(y) / 16.0f, 8, 11);
                return x % 16 == 0 ? shade({0.3f, 0.3f, 0.3f}, 1.0f)
                                   : shade({0.9f, 0.88f, 0.85f}, tone * wood);
            });
        case Surface::Stone:
            return paint("Stone", [](int x, int y) {
                const int row = y / 16;
                const int bx = (x + (row % 2) * 16) / 32;
                const bool joint = y % 16 == 0 || (x + (row % 2) * 16) % 32 == 0;
                return shade({0.66f, 0.64f, 0.6f}, joint ? 0.65f : 0.82f + 0.25f * hash(bx, row, 12));
            });
        case Surface::Stripes:
            return paint("Stripes", [](int x, int y) {
                const bool red = (x / 16) % 2 == 0;
                return shade(red ? glm::vec3(0.85f, 0.2f, 0.18f) : glm::vec3(0.95f, 0.93f, 0.88f),
                             0.92f + 0.08f * hash(x, y, 13));
            });
        case Surface::Straw:
            return paint("Straw", [](int x, int y) {
                return shade({0.9f, 0.78f, 0.38f}, 0.7f + 0.45f * hash(x / 2, y, 14));
            });
        case Surface::Ribbed:
            return paint("Ribbed", [](int x, int y) {
                const float rib = 0.8f + 0.25f * std::cos(static_cast<float>(x) * 0.785f);
                return shade({0.9f, 0.9f, 0.9f}, rib * (0.9f + 0.1f * grain(x, y, 4, 15)));
            });
        case Surface::Leaves:
            return paint("Leaves", [](int x, int y) {
                return shade({0.25f, 0.5f, 0.2f}, 0.6f + 0.6f * grain(x, y, 16, 16));
            });
        case Surface::Concrete:
            return paint("Concrete", [](int x, int y) {
                const bool step = y % 21 < 3;
                return shade({0.7f, 0.7f, 0.72f}, (step ? 0.7f : 0.95f) * (0.9f + 0.12f * hash(x, y, 17)));
            });
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<engine::graphics::Texture> texture(Surface surface) {
    static std::array<std::shared_ptr<Texture>, static_cast<std::size_t>(Surface::Concrete) + 1> cache;
    auto& slot = cache[static_cast<std::size_t>(surface)];
    if (!slot) slot = paintSurface(surface);
    return slot;
}

}  // namespace stampede::levels
