#include "platform/sdl/GlyphAtlas.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "engine/AssetDirectory.h"
#include "engine/Log.h"
#include "platform/sdl/RenderStats.h"

namespace platform::sdl {
namespace {

constexpr int kPadding = 1;

std::filesystem::path defaultFont() {
    // Our own copy first (an installed game may bring one), then Debian's.
    const std::array<std::filesystem::path, 3> candidates{
        engine::assetDirectory() / "fonts" / "DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
    };
    for (const auto& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return candidates[1];
}

}  // namespace

GlyphAtlas::Opened GlyphAtlas::open(const std::filesystem::path& font) {
    Opened result;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        result.error = std::string("cannot start the text renderer: ") + TTF_GetError();
        return result;
    }
    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->path_ = font.empty() ? defaultFont() : font;
    if (atlas->font(32) == nullptr) {
        result.error = "cannot load the font " + atlas->path_.string() + " (" + TTF_GetError() +
                       "); install fonts-dejavu-core";
        return result;
    }
    atlas->pixels_.assign(static_cast<std::size_t>(kSize) * kSize, 0);
    glGenTextures(1, &atlas->texture_);
    glBindTexture(GL_TEXTURE_2D, atlas->texture_);
    // Glyphs are drawn one texel to a pixel at whole pixels, where filtering
    // would only cost time.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    ++renderStats().textureUploads;
    atlas->clear();
    result.atlas = std::move(atlas);
    return result;
}

GlyphAtlas::~GlyphAtlas() {
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

TTF_Font* GlyphAtlas::font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* opened = TTF_OpenFont(path_.c_str(), pixelSize);
    if (opened == nullptr) return nullptr;
    fonts_.emplace(pixelSize, opened);
    return opened;
}

int GlyphAtlas::lineHeight(int pixelSize) {
    TTF_Font* f = font(pixelSize);
    return f != nullptr ? TTF_FontHeight(f) : pixelSize;
}

void GlyphAtlas::clear() {
    std::fill(pixels_.begin(), pixels_.end(), static_cast<unsigned char>(0));
    glyphs_.clear();
    shelfX_ = 0;
    shelfY_ = 0;
    shelfHeight_ = 0;
    dirtyTop_ = 0;
    dirtyBottom_ = kSize;
}

bool GlyphAtlas::place(int width, int height, int& x, int& y) {
    if (width + kPadding > kSize || height + kPadding > kSize) return false;
    if (shelfX_ + width + kPadding > kSize) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > kSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::glyph(char32_t code, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    const auto key = std::make_pair(pixelSize, code);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    TTF_Font* f = font(pixelSize);
    if (f == nullptr || TTF_GlyphIsProvided32(f, static_cast<Uint32>(code)) == 0) return nullptr;
    int advance = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    TTF_GlyphMetrics32(f, static_cast<Uint32>(code), &minX, &maxX, &minY, &maxY, &advance);
    SDL_Surface* rendered =
        TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(code), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) return nullptr;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (surface == nullptr) return nullptr;
    const auto* source = static_cast<const unsigned char*>(surface->pixels);
    const auto alphaAt = [&](int column, int row) { return source[row * surface->pitch + column * 4 + 3]; };
    int inkLeft = surface->w, inkTop = surface->h, inkRight = 0, inkBottom = 0;
    for (int row = 0; row < surface->h; ++row) {
        for (int column = 0; column < surface->w; ++column) {
            if (alphaAt(column, row) == 0) continue;
            inkLeft = std::min(inkLeft, column);
            inkRight = std::max(inkRight, column + 1);
            inkTop = std::min(inkTop, row);
            inkBottom = std::max(inkBottom, row + 1);
        }
    }
    const int width = std::max(inkRight - inkLeft, 0), height = std::max(inkBottom - inkTop, 0);
    int x = 0, y = 0;
    if (width > 0 && height > 0 && !place(width, height, x, y)) {
        // Full: start over; the glyphs still needed come back on the next frames.
        engine::Debug::LogWarning("the glyph atlas is full; rebuilding it");
        clear();
        if (!place(width, height, x, y)) {
            SDL_FreeSurface(surface);
            return nullptr;
        }
    }
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            pixels_[static_cast<std::size_t>((y + row) * kSize + x + column)] =
                alphaAt(inkLeft + column, inkTop + row);
        }
    }
    if (height > 0) {
        dirtyTop_ = std::min(dirtyTop_, y);
        dirtyBottom_ = std::max(dirtyBottom_, y + height);
    }
    const float size = static_cast<float>(kSize);
    Glyph made{static_cast<float>(x) / size,
               static_cast<float>(y) / size,
               static_cast<float>(x + width) / size,
               static_cast<float>(y + height) / size,
               width > 0 ? inkLeft : 0,
               height > 0 ? inkTop : 0,
               width,
               height,
               advance};
    SDL_FreeSurface(surface);
    return &glyphs_.emplace(key, made).first->second;
}

void GlyphAtlas::upload() {
    if (dirtyTop_ >= dirtyBottom_) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyTop_, kSize, dirtyBottom_ - dirtyTop_, GL_RED, GL_UNSIGNED_BYTE,
                    pixels_.data() + static_cast<std::size_t>(dirtyTop_) * kSize);
    ++renderStats().textureUploads;
    dirtyTop_ = kSize;
    dirtyBottom_ = 0;
}

}  // namespace platform::sdl
