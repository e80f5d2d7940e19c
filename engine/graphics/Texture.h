#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine::graphics {

// RGBA pixels, 8 bits a channel, rows from the top. Textures are shared
// (std::shared_ptr) by the materials and sprites that show them.
class Texture {
public:
    using Pixel = glm::u8vec4;

    // A texture of `width` x `height` pixels (at least 1 x 1) in one colour.
    Texture(std::string name, int width, int height, Pixel fill = Pixel(255));

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<Pixel>& pixels() const { return pixels_; }
    // Outside the texture reads transparent black and writes nothing.
    Pixel pixel(int x, int y) const;
    void setPixel(int x, int y, Pixel colour);
    void fill(Pixel colour);
    // Bumped by every change, so the renderer knows to upload again.
    std::uint64_t version() const { return version_; }

    static std::shared_ptr<Texture> solid(std::string name, Pixel colour);
    // Squares of `cell` pixels in two colours, `cells` a side.
    static std::shared_ptr<Texture> checker(std::string name, Pixel a, Pixel b, int cells, int cell = 8);

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<Pixel> pixels_;
    std::uint64_t version_ = 1;
};

}  // namespace engine::graphics
