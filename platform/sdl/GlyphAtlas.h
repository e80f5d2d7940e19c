#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

// Glyphs rendered once by SDL_ttf into one single-channel texture and drawn
// from there, so text costs no texture upload once a screen has been shown.
class GlyphAtlas {
public:
    // Only the inked part of a glyph's cell is kept and drawn: a line's
    // empty margins would cost a software renderer as much as its letters.
    struct Glyph {
        float u0, v0, u1, v1;  // in the atlas, 0..1
        int left, top;         // the ink's place in the cell (one line high, baseline at the font's ascent)
        int width, height;     // the ink's size; 0 for a space
        int advance;
    };

    struct Opened {
        std::unique_ptr<GlyphAtlas> atlas;
        std::string error;
    };
    // The font file, or the first of Debian's DejaVu Sans paths when empty.
    static Opened open(const std::filesystem::path& font = {});
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Null for a code point the font cannot draw.
    const Glyph* glyph(char32_t code, int pixelSize);
    int lineHeight(int pixelSize);
    // Sends newly rendered glyphs to the texture (nothing when none are new).
    void upload();
    unsigned int texture() const { return texture_; }

    static constexpr int kSize = 2048;
    static constexpr int kMinPixels = 6;
    static constexpr int kMaxPixels = 200;

private:
    GlyphAtlas() = default;
    TTF_Font* font(int pixelSize);
    bool place(int width, int height, int& x, int& y);
    void clear();

    std::filesystem::path path_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<int, char32_t>, Glyph> glyphs_;
    std::vector<unsigned char> pixels_;
    unsigned int texture_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyTop_ = kSize, dirtyBottom_ = 0;
};

}  // namespace platform::sdl
