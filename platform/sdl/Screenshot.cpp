#include "platform/sdl/Screenshot.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/WholeFile.h"

namespace platform::sdl {

std::uint32_t Pixels::at(int x, int y) const {
    const auto i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t{rgba[i]} << 24) | (std::uint32_t{rgba[i + 1]} << 16) |
           (std::uint32_t{rgba[i + 2]} << 8) | std::uint32_t{rgba[i + 3]};
}

Pixels readFrame(int width, int height) {
    Pixels frame;
    frame.width = width;
    frame.height = height;
    const auto row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom; images from the top.
    frame.rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(frame.rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    }
    // The window is opaque, whatever blending left in the alpha channel.
    for (std::size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = 255;
    return frame;
}

namespace {

// An SDL stream into a byte string, so the picture is made in memory and
// written to its file in one checked step.
struct MemoryStream {
    std::string bytes;
    std::size_t at = 0;
};

MemoryStream& streamOf(SDL_RWops* ops) { return *static_cast<MemoryStream*>(ops->hidden.unknown.data1); }

Sint64 streamSize(SDL_RWops* ops) { return static_cast<Sint64>(streamOf(ops).bytes.size()); }

Sint64 streamSeek(SDL_RWops* ops, Sint64 offset, int whence) {
    MemoryStream& stream = streamOf(ops);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(stream.at)
                                                : static_cast<Sint64>(stream.bytes.size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    stream.at = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(stream.at);
}

std::size_t streamRead(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }

std::size_t streamWrite(SDL_RWops* ops, const void* data, std::size_t size, std::size_t count) {
    MemoryStream& stream = streamOf(ops);
    const std::size_t length = size * count;
    if (stream.bytes.size() < stream.at + length) stream.bytes.resize(stream.at + length);
    std::memcpy(stream.bytes.data() + stream.at, data, length);
    stream.at += length;
    return count;
}

int streamClose(SDL_RWops* ops) {
    SDL_FreeRW(ops);
    return 0;
}

}  // namespace

std::optional<std::string> savePng(const Pixels& pixels, const std::filesystem::path& file) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.rgba.data()), pixels.width,
                                           pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return std::string("cannot make the image: ") + SDL_GetError();
    MemoryStream png;
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        SDL_FreeSurface(surface);
        return std::string("cannot make the image: ") + SDL_GetError();
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = streamSize;
    stream->seek = streamSeek;
    stream->read = streamRead;
    stream->write = streamWrite;
    stream->close = streamClose;
    stream->hidden.unknown.data1 = &png;
    const int result = IMG_SavePNG_RW(surface, stream, 1);
    SDL_FreeSurface(surface);
    if (result != 0) return std::string("cannot make the image: ") + IMG_GetError();
    return platform::writeWholeFile(file, png.bytes);
}

}  // namespace platform::sdl
