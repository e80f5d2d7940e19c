#include "engine/graphics/Texture.h"

#include <algorithm>

namespace engine::graphics {

Texture::Texture(std::string name, int width, int height, Pixel fill)
    : name_(std::move(name)),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

Texture::Pixel Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Pixel(0);
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Texture::setPixel(int x, int y, Pixel colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
        colour;
    ++version_;
}

void Texture::fill(Pixel colour) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
    ++version_;
}

std::shared_ptr<Texture> Texture::solid(std::string name, Pixel colour) {
    return std::make_shared<Texture>(std::move(name), 1, 1, colour);
}

std::shared_ptr<Texture> Texture::checker(std::string name, Pixel a, Pixel b, int cells, int cell) {
    cells = std::max(1, cells);
    cell = std::max(1, cell);
    auto texture = std::make_shared<Texture>(std::move(name), cells * cell, cells * cell, a);
    for (int y = 0; y < texture->height(); ++y) {
        for (int x = 0; x < texture->width(); ++x) {
            if (((x / cell) + (y / cell)) % 2 == 1) texture->setPixel(x, y, b);
        }
    }
    return texture;
}

}  // namespace engine::graphics
