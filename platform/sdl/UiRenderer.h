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

// Draws the screen-space UI in painter's order: solid shapes (rectangles,
// rounded and raised panels, shadows) as flat triangles without a texture
// fetch, their soft edges in the vertices' alpha; text from the glyph atlas,
// sprites from their own textures; and the engine's widgets with their looks
// (hover, pressed, disabled, selected). Triangles are batched by kind, a few
// draw calls a screen. Without a font (atlas null) it draws everything but
// text.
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
    // u, v: texture coordinates (unused by flat triangles).
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    enum class RunKind {
        Flat,      // shapes and plain rectangles: the vertices' colours
        Picture,   // a sprite's own colours
        Coverage,  // the glyph atlas's red channel as coverage
    };
    // Quads in a row of one kind and texture, drawn in one call.
    struct Run {
        RunKind kind;
        unsigned int texture;
        std::size_t first;
        std::size_t count;
    };
    struct PictureRun {
        unsigned int texture;
        std::vector<Vertex> vertices;
    };
    static void addQuad(std::vector<Vertex>& to, float x0, float y0, float x1, float y1, float u0, float v0,
                        float u1, float v1, glm::vec4 top, glm::vec4 bottom);
    // A flat quad, coloured from `top` to `bottom`.
    void flat(const UiRect& rect, glm::vec4 top, glm::vec4 bottom);
    // Moves the batch into the frame's runs: its flat triangles, its
    // pictures, then its text, one call each (a call per texture for
    // pictures).
    void flushBatch();
    // A rounded rectangle whose colour runs from `top` to `bottom`, leaving
    // out `hidden` (what is drawn over it anyway).
    void shape(const UiRect& rect, glm::vec4 top, glm::vec4 bottom, float radius, float softness,
               const UiRect& hidden = {});
    void widget(const UiElement& element, const UiPointer& pointer, float uiScale);

    GlyphAtlas* atlas_;
    std::unique_ptr<GlProgram> program_;      // textured: sprites and text
    std::unique_ptr<GlProgram> flatProgram_;  // flat colours
    int screenUniform_ = -1;
    int pictureUniform_ = -1;
    int flatScreenUniform_ = -1;
    unsigned int vertexArray_ = 0;
    unsigned int buffer_ = 0;
    std::size_t bufferCapacity_ = 0;
    // The frame so far, in runs.
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    // The batch being gathered. Painter's order holds because a quad that
    // would be drawn out of turn over another kind closes the batch first.
    std::vector<Vertex> flats_;
    std::vector<PictureRun> pictures_;
    std::vector<Vertex> glyphs_;
    std::vector<UiRect> pictureBounds_;
    std::vector<UiRect> textBounds_;
    GlTextureCache sprites_{GlTextureCache::Edges::Clamp};
    int width_ = 1, height_ = 1;
};

// Decodes UTF-8; a broken sequence reads as U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace platform::sdl
