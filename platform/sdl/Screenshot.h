#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::sdl {

// The frame just drawn, as RGBA rows from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // Channel values of one pixel (x right, y down).
    std::uint32_t at(int x, int y) const;
};
Pixels readFrame(int width, int height);

// Writes a PNG whole or not at all (see platform/WholeFile.h); the problem,
// or nothing when it was written.
std::optional<std::string> savePng(const Pixels& pixels, const std::filesystem::path& file);

}  // namespace platform::sdl
