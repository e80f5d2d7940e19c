#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/ui/Text.h"
#include "platform/sdl/GlTextureCache.h"
#include "platform/sdl/UiSnapshot.h"

namespace engine::graphics {
struct Sprite;
}

namespace platform::sdl {

class GlProgram;
class GlyphAtlas;
class UiPointer;

// Draws the screen-space UI in painter's order, one draw call for each run of
// quads on the same texture: solid shapes (rectangles, rounded and raised
// panels, shadows) from their distance field without a texture fetch, text
// from the glyph atlas, sprites from their own textures; and the engine's
// widgets with their looks (hover, pressed, disabled, selected). Without a
// font (atlas null) it draws everything but text.
class UiRenderer {
public:
    explicit UiRenderer(GlyphAtlas* atlas);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void begin(int windowWidth, int windowHeight);
    void rect(const UiRect& rect, glm::vec4 color);
    // A rectangle with rounded corners (radius in pixels); a raised one is lit
    // from above over a soft drop shadow, sized by `uiScale`.
    void panel(const UiRect& rect, glm::vec4 color, float radius, bool raised, float uiScale);
    void outline(const UiRect& rect, float thickness, glm::vec4 color);
    // The sprite stretched over the rectangle, its pixels times the colour.
    void sprite(const UiRect& rect, const engine::graphics::Sprite& sprite, glm::vec4 color);
    // Wrapped to the rectangle's width, centred on its height.
    void text(const UiRect& rect, std::string_view utf8, float pixelSize, glm::vec4 color,
              engine::TextAlignment alignment = engine::TextAlignment::Center);
    // The last plain opaque image that covers the whole window: nothing drawn
    // before it shows, so the frame can start with a clear in its colour and
    // draw the elements after it.
    struct Backdrop {
        std::size_t index;
        glm::vec4 color;
    };
    // Fills the window with an opaque colour.
    static void clear(int windowWidth, int windowHeight, glm::vec4 color);
    static std::optional<Backdrop> backdrop(const std::vector<UiElement>& elements, int windowWidth,
                                            int windowHeight);
    // The scenes' canvases, as collected for this frame, from element `from` on.
    void widgets(const std::vector<UiElement>& elements, const UiPointer& pointer, float uiScale,
                 std::size_t from = 0);
    // Sends the batch to the GPU.
    void end();

private:
    // u, v: texture coordinates, or for a shape the pixel from its centre;
    // the last four describe a shape: half size, corner radius, edge softness.
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float halfWidth, halfHeight, radius, softness;
    };
    // Quads in a row on one texture, drawn in one call; solid shapes use none
    // and go with the text's run.
    struct Run {
        unsigned int texture;
        bool picture;  // the texture's colours (a sprite), not coverage (the glyph atlas)
        std::size_t first;
        std::size_t count;
    };
    void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              glm::vec4 color);
    void onTexture(unsigned int texture, bool picture);
    void onShapes();
    // A rounded rectangle whose colour runs from `top` to `bottom`.
    void shape(const UiRect& rect, glm::vec4 top, glm::vec4 bottom, float radius, float softness);
    void widget(const UiElement& element, const UiPointer& pointer, float uiScale);

    GlyphAtlas* atlas_;
    std::unique_ptr<GlProgram> program_;
    int screenUniform_ = -1;
    int pictureUniform_ = -1;
    unsigned int vertexArray_ = 0;
    unsigned int buffer_ = 0;
    std::size_t bufferCapacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    GlTextureCache sprites_{GlTextureCache::Edges::Clamp};
    int width_ = 1, height_ = 1;
};

// Decodes UTF-8; a broken sequence reads as U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace platform::sdl
