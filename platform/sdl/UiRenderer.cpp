#include "platform/sdl/UiRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/RenderStats.h"
#include "platform/sdl/UiPointer.h"

namespace platform::sdl {
namespace {

// One vertex layout for both programs; the flat one leaves `uv` alone.
const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screen;
out vec2 fragmentUv;
out vec4 fragmentColor;
void main() {
    fragmentUv = uv;
    fragmentColor = color;
    gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kTexturedShader = R"(#version 300 es
precision mediump float;
in vec2 fragmentUv;
in vec4 fragmentColor;
uniform sampler2D image;
// 1: the texture's own colours (sprites); 0: its red channel as coverage (glyphs).
uniform float picture;
out vec4 outColor;
void main() {
    vec4 texel = texture(image, fragmentUv);
    outColor = picture > 0.5 ? fragmentColor * texel : vec4(fragmentColor.rgb, fragmentColor.a * texel.r);
}
)";

// The vertices' colours blended across each triangle: plain rectangles, and
// solid shapes cut into triangles whose alpha carries their soft edges.
const char* const kFlatShader = R"(#version 300 es
precision mediump float;
in vec4 fragmentColor;
out vec4 outColor;
void main() { outColor = fragmentColor; }
)";

bool overlapsAny(const UiRect& r, const std::vector<UiRect>& others) {
    return std::any_of(others.begin(), others.end(), [&](const UiRect& o) {
        return r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height && o.y < r.y + r.height;
    });
}

// Button looks, as tints of the button's own colour.
constexpr float kHoverTint = 1.12f;
constexpr float kPressedTint = 0.75f;
constexpr float kDisabledTint = 0.55f;
constexpr float kDisabledAlpha = 0.6f;
constexpr glm::vec4 kSelectionColor{1.0f, 0.85f, 0.2f, 1.0f};
// A raised shape: lighter at the top, darker at the bottom, over a shadow
// offset down and blurred, in reference pixels.
constexpr float kRaisedLight = 1.12f;
constexpr float kRaisedDark = 0.82f;
constexpr float kShadowDrop = 6.0f;
constexpr float kShadowBlur = 16.0f;
constexpr float kShadowAlpha = 0.45f;
// Scroll bars: the filled part and the knob.
constexpr glm::vec4 kBarFill{1.0f, 0.62f, 0.18f, 1.0f};
constexpr glm::vec4 kKnobColor{0.98f, 0.98f, 1.0f, 1.0f};

glm::vec4 tinted(glm::vec4 color, float tint) {
    return {std::min(color.r * tint, 1.0f), std::min(color.g * tint, 1.0f), std::min(color.b * tint, 1.0f),
            color.a};
}

struct Line {
    std::u32string text;
    float width = 0.0f;
};

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t extra = lead < 0x80             ? 0
                                  : (lead & 0xE0) == 0xC0 ? 1
                                  : (lead & 0xF0) == 0xE0 ? 2
                                  : (lead & 0xF8) == 0xF0 ? 3
                                                          : 4;
        bool broken = extra > 3 || i + extra >= text.size();
        char32_t code = extra == 0 ? lead : static_cast<char32_t>(lead & (0x3F >> extra));
        for (std::size_t k = 1; !broken && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            broken = (next & 0xC0) != 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (broken) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

UiRenderer::UiRenderer(GlyphAtlas* atlas)
    : atlas_(atlas),
      program_(std::make_unique<GlProgram>(kVertexShader, kTexturedShader)),
      flatProgram_(std::make_unique<GlProgram>(kVertexShader, kFlatShader)) {
    screenUniform_ = program_->uniform("screen");
    pictureUniform_ = program_->uniform("picture");
    flatScreenUniform_ = flatProgram_->uniform("screen");
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void UiRenderer::begin(int windowWidth, int windowHeight) {
    width_ = std::max(windowWidth, 1);
    height_ = std::max(windowHeight, 1);
    vertices_.clear();
    runs_.clear();
}

void UiRenderer::addQuad(std::vector<Vertex>& to, float x0, float y0, float x1, float y1, float u0, float v0,
                         float u1, float v1, glm::vec4 top, glm::vec4 bottom) {
    const Vertex a{x0, y0, u0, v0, top.r, top.g, top.b, top.a};
    const Vertex b{x1, y0, u1, v0, top.r, top.g, top.b, top.a};
    const Vertex c{x1, y1, u1, v1, bottom.r, bottom.g, bottom.b, bottom.a};
    const Vertex d{x0, y1, u0, v1, bottom.r, bottom.g, bottom.b, bottom.a};
    to.insert(to.end(), {a, b, c, a, c, d});
}

// The edge of a rounded rectangle is a ramp of coverage, from full at half the
// softness inside to none at half the softness outside. Along the straight
// sides that ramp is linear across the side, so a quad whose vertices carry it
// is exact; around a corner it is linear along the radius, which a ring of
// quads follows closely. Everything is then a flat triangle: a software
// renderer pays per pixel only for the vertices' blended colours, not for a
// distance field.
void UiRenderer::shape(const UiRect& r, glm::vec4 top, glm::vec4 bottom, float radius, float softness,
                       const UiRect& hidden) {
    if ((top.a <= 0.0f && bottom.a <= 0.0f) || r.width <= 0.0f || r.height <= 0.0f) return;
    const float hw = r.width / 2.0f, hh = r.height / 2.0f;
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    softness = std::max(softness, 1e-3f);
    const float grow = softness / 2.0f;
    const UiRect bounds{r.x - grow, r.y - grow, r.width + softness, r.height + softness};
    // Flat triangles are drawn first in a batch: one over a picture or text
    // already gathered closes the batch.
    if (overlapsAny(bounds, pictureBounds_) || overlapsAny(bounds, textBounds_)) flushBatch();
    const float cx = r.x + hw, cy = r.y + hh;
    // The corners' centres sit `corner` in from the sides; the fully covered
    // inside ends `inset` in from them, with `inner` coverage there (below 1
    // only where the softness is wider than the shape).
    const float corner = std::min(std::max(radius, grow), std::min(hw, hh));
    const float inset = std::min(grow, corner);
    const float inner = std::clamp(0.5f + inset / softness, 0.0f, 1.0f);
    const float innerRadius = corner - inset, outerRadius = corner + grow;
    const float sideX = hw - corner, sideY = hh - corner;  // half lengths of the straight sides
    const auto point = [&](float x, float y, float coverage) {
        const glm::vec4 c = glm::mix(top, bottom, std::clamp((y - bounds.y) / bounds.height, 0.0f, 1.0f));
        return Vertex{x, y, 0.0f, 0.0f, c.r, c.g, c.b, c.a * coverage};
    };
    const auto triangle = [&](const Vertex& a, const Vertex& b, const Vertex& c) {
        flats_.insert(flats_.end(), {a, b, c});
    };
    // Four corners in order around the quad.
    const auto quad = [&](const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
        triangle(a, b, c);
        triangle(a, c, d);
    };
    const auto filled = [&](float x0, float y0, float x1, float y1) {
        if (x1 <= x0 || y1 <= y0) return;
        quad(point(x0, y0, inner), point(x1, y0, inner), point(x1, y1, inner), point(x0, y1, inner));
    };
    // The inside, but for what an opaque shape drawn next covers anyway.
    const auto inside = [&](float x0, float y0, float x1, float y1) {
        const float hx0 = std::clamp(hidden.x, x0, x1), hx1 = std::clamp(hidden.x + hidden.width, x0, x1);
        const float hy0 = std::clamp(hidden.y, y0, y1), hy1 = std::clamp(hidden.y + hidden.height, y0, y1);
        if (hx1 <= hx0 || hy1 <= hy0) {
            filled(x0, y0, x1, y1);
            return;
        }
        filled(x0, y0, x1, hy0);
        filled(x0, hy1, x1, y1);
        filled(x0, hy0, hx0, hy1);
        filled(hx1, hy0, x1, hy1);
    };
    inside(cx - sideX, cy - hh + inset, cx + sideX, cy + hh - inset);
    inside(cx - hw + inset, cy - sideY, cx - sideX, cy + sideY);
    inside(cx + sideX, cy - sideY, cx + hw - inset, cy + sideY);
    // The straight edges, from `inner` coverage to none across each.
    if (sideX > 0.0f) {
        quad(point(cx - sideX, cy - hh - grow, 0.0f), point(cx + sideX, cy - hh - grow, 0.0f),
             point(cx + sideX, cy - hh + inset, inner), point(cx - sideX, cy - hh + inset, inner));
        quad(point(cx - sideX, cy + hh - inset, inner), point(cx + sideX, cy + hh - inset, inner),
             point(cx + sideX, cy + hh + grow, 0.0f), point(cx - sideX, cy + hh + grow, 0.0f));
    }
    if (sideY > 0.0f) {
        quad(point(cx - hw - grow, cy - sideY, 0.0f), point(cx - hw + inset, cy - sideY, inner),
             point(cx - hw + inset, cy + sideY, inner), point(cx - hw - grow, cy + sideY, 0.0f));
        quad(point(cx + hw - inset, cy - sideY, inner), point(cx + hw + grow, cy - sideY, 0.0f),
             point(cx + hw + grow, cy + sideY, 0.0f), point(cx + hw - inset, cy + sideY, inner));
    }
    // Each corner: a fan inside and a ring of the ramp around it, in steps
    // whose chords stray less than a tenth of a pixel from the arc.
    const int steps = std::clamp(static_cast<int>(std::ceil(1.76f * std::sqrt(outerRadius))), 1, 16);
    constexpr float kQuarterTurn = 1.5707964f;
    for (const glm::vec2 side : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        const glm::vec2 centre{cx + side.x * sideX, cy + side.y * sideY};
        const auto along = [&](int step, float distance, float coverage) {
            const float angle = kQuarterTurn * static_cast<float>(step) / static_cast<float>(steps);
            return point(centre.x + side.x * std::cos(angle) * distance,
                         centre.y + side.y * std::sin(angle) * distance, coverage);
        };
        const Vertex middle = point(centre.x, centre.y, inner);
        for (int i = 0; i < steps; ++i) {
            const Vertex in0 = along(i, innerRadius, inner), in1 = along(i + 1, innerRadius, inner);
            if (innerRadius > 0.0f) triangle(middle, in0, in1);
            quad(in0, along(i, outerRadius, 0.0f), along(i + 1, outerRadius, 0.0f), in1);
        }
    }
}

void UiRenderer::flat(const UiRect& r, glm::vec4 top, glm::vec4 bottom) {
    if ((top.a <= 0.0f && bottom.a <= 0.0f) || r.width <= 0.0f || r.height <= 0.0f) return;
    // Flat quads are drawn first in a batch.
    if (overlapsAny(r, pictureBounds_) || overlapsAny(r, textBounds_)) flushBatch();
    addQuad(flats_, r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 0, 0, top, bottom);
}

void UiRenderer::flushBatch() {
    const auto emit = [this](RunKind kind, unsigned int texture, const std::vector<Vertex>& from) {
        if (from.empty()) return;
        runs_.push_back({kind, texture, vertices_.size(), from.size()});
        vertices_.insert(vertices_.end(), from.begin(), from.end());
    };
    emit(RunKind::Flat, 0, flats_);
    for (const PictureRun& run : pictures_) emit(RunKind::Picture, run.texture, run.vertices);
    if (atlas_ != nullptr) emit(RunKind::Coverage, atlas_->texture(), glyphs_);
    flats_.clear();
    pictures_.clear();
    glyphs_.clear();
    pictureBounds_.clear();
    textBounds_.clear();
}

void UiRenderer::panel(const UiRect& r, glm::vec4 color, float radius, bool raised, float uiScale) {
    if (!raised) {
        if (radius <= 0.0f) {
            flat(r, color, color);
        } else {
            shape(r, color, color, radius, 1.0f);
        }
        return;
    }
    const float blur = kShadowBlur * uiScale;
    const glm::vec4 shadow{0.0f, 0.0f, 0.0f, kShadowAlpha * color.a};
    // An opaque body hides its shadow's middle: between its corners' arcs, top to bottom.
    const UiRect covered =
        color.a >= 1.0f ? UiRect{r.x + radius, r.y, r.width - 2.0f * radius, r.height} : UiRect{};
    shape({r.x, r.y + kShadowDrop * uiScale, r.width, r.height}, shadow, shadow, radius + blur / 2.0f, blur,
          covered);
    shape(r, tinted(color, kRaisedLight), tinted(color, kRaisedDark), radius, 1.0f);
}

void UiRenderer::sprite(const UiRect& r, const engine::graphics::Sprite& sprite, glm::vec4 color) {
    if (color.a <= 0.0f || !sprite.texture) return;
    // Pictures come after the batch's shapes and before its text.
    if (overlapsAny(r, textBounds_)) flushBatch();
    const unsigned int texture = sprites_.idFor(sprite.texture);
    if (pictures_.empty() || pictures_.back().texture != texture) pictures_.push_back({texture, {}});
    const glm::ivec4 area = sprite.area();
    const auto w = static_cast<float>(sprite.texture->width());
    const auto h = static_cast<float>(sprite.texture->height());
    addQuad(pictures_.back().vertices, r.x, r.y, r.x + r.width, r.y + r.height,
            static_cast<float>(area.x) / w, static_cast<float>(area.y) / h,
            static_cast<float>(area.x + area.z) / w, static_cast<float>(area.y + area.w) / h, color, color);
    pictureBounds_.push_back(r);
}

void UiRenderer::rect(const UiRect& r, glm::vec4 color) { flat(r, color, color); }

void UiRenderer::outline(const UiRect& r, float t, glm::vec4 color) {
    rect({r.x - t, r.y - t, r.width + 2 * t, t}, color);
    rect({r.x - t, r.y + r.height, r.width + 2 * t, t}, color);
    rect({r.x - t, r.y, t, r.height}, color);
    rect({r.x + r.width, r.y, t, r.height}, color);
}

void UiRenderer::text(const UiRect& r, std::string_view utf8, float pixelSize, glm::vec4 color,
                      engine::TextAlignment alignment) {
    if (atlas_ == nullptr || utf8.empty() || color.a <= 0.0f) return;
    const int pixels =
        std::clamp(static_cast<int>(std::lround(pixelSize)), GlyphAtlas::kMinPixels, GlyphAtlas::kMaxPixels);
    auto advance = [&](char32_t code) {
        const GlyphAtlas::Glyph* g = atlas_->glyph(code, pixels);
        return g != nullptr ? static_cast<float>(g->advance) : 0.0f;
    };
    // Word wrap to the rectangle's width; explicit line breaks are kept.
    std::vector<Line> lines(1);
    const std::u32string decoded = decodeUtf8(utf8);
    std::size_t i = 0;
    while (i < decoded.size()) {
        if (decoded[i] == U'\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < decoded.size() && decoded[end] != U' ' && decoded[end] != U'\n') ++end;
        if (end < decoded.size() && decoded[end] == U' ') ++end;  // the space goes with its word
        float wordWidth = 0.0f;
        for (std::size_t k = i; k < end; ++k) wordWidth += advance(decoded[k]);
        Line& line = lines.back();
        if (!line.text.empty() && line.width + wordWidth > r.width) lines.emplace_back();
        lines.back().text.append(decoded, i, end - i);
        lines.back().width += wordWidth;
        i = end;
    }
    const float lineHeight = static_cast<float>(atlas_->lineHeight(pixels));
    float y = r.y + (r.height - lineHeight * static_cast<float>(lines.size())) / 2.0f;
    // Where the letters landed (left, top, right, bottom), for the batch's overlap checks.
    const float far = std::numeric_limits<float>::max();
    glm::vec4 inked{far, far, -far, -far};
    for (Line& line : lines) {
        while (!line.text.empty() && line.text.back() == U' ') {
            line.width -= advance(U' ');
            line.text.pop_back();
        }
        float x = alignment == engine::TextAlignment::Left    ? r.x
                  : alignment == engine::TextAlignment::Right ? r.x + r.width - line.width
                                                              : r.x + (r.width - line.width) / 2.0f;
        x = std::round(x);
        const float top = std::round(y);
        for (char32_t code : line.text) {
            const GlyphAtlas::Glyph* g = atlas_->glyph(code, pixels);
            if (g == nullptr) continue;
            if (g->width > 0) {
                const float x0 = x + static_cast<float>(g->left), y0 = top + static_cast<float>(g->top);
                const float x1 = x0 + static_cast<float>(g->width), y1 = y0 + static_cast<float>(g->height);
                addQuad(glyphs_, x0, y0, x1, y1, g->u0, g->v0, g->u1, g->v1, color, color);
                inked = {std::min(inked.x, x0), std::min(inked.y, y0), std::max(inked.z, x1),
                         std::max(inked.w, y1)};
            }
            x += static_cast<float>(g->advance);
        }
        y += lineHeight;
    }
    if (inked.x < inked.z) textBounds_.push_back({inked.x, inked.y, inked.z - inked.x, inked.w - inked.y});
}

void UiRenderer::clear(int windowWidth, int windowHeight, glm::vec4 color) {
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::optional<UiRenderer::Backdrop> UiRenderer::backdrop(const std::vector<UiElement>& elements,
                                                         int windowWidth, int windowHeight) {
    for (std::size_t i = elements.size(); i-- > 0;) {
        const UiElement& e = elements[i];
        if (e.image == nullptr || !e.image->sprite.empty() || e.image->cornerRadius > 0.0f ||
            e.image->raised || e.control != nullptr)
            continue;
        const float alpha = e.image->color.a * e.alpha;
        // Within half a pixel: the layout's scale rounds.
        const bool covers = e.rect.x <= 0.5f && e.rect.y <= 0.5f &&
                            e.rect.x + e.rect.width >= static_cast<float>(windowWidth) - 0.5f &&
                            e.rect.y + e.rect.height >= static_cast<float>(windowHeight) - 0.5f;
        if (alpha >= 1.0f && covers) return Backdrop{i, e.image->color};
    }
    return std::nullopt;
}

void UiRenderer::widgets(const std::vector<UiElement>& elements, const UiPointer& pointer, float uiScale,
                         std::size_t from) {
    // The current selection is outlined over itself and its own children
    // (its label), and under whatever is drawn after them, such as an
    // overlay that covers its screen.
    const engine::Selectable* selected = engine::Selectable::currentSelection();
    const engine::GameObject* selectedObject = selected != nullptr ? &selected->gameObject() : nullptr;
    const UiElement* outlined = nullptr;
    const auto drawOutline = [&] {
        outline(outlined->rect, std::max(2.0f, 4.0f * uiScale),
                kSelectionColor * glm::vec4(1, 1, 1, outlined->alpha));
        outlined = nullptr;
    };
    const auto inSelection = [&](const engine::GameObject* object) {
        for (; object != nullptr; object = object->parent()) {
            if (object == selectedObject) return true;
        }
        return false;
    };
    for (std::size_t i = from; i < elements.size(); ++i) {
        const UiElement& element = elements[i];
        if (outlined != nullptr && !inSelection(element.object)) drawOutline();
        widget(element, pointer, uiScale);
        if (element.object == selectedObject) outlined = &element;
    }
    if (outlined != nullptr) drawOutline();
}

void UiRenderer::widget(const UiElement& element, const UiPointer& pointer, float uiScale) {
    const bool ownControl = element.control != nullptr && &element.control->gameObject() == element.object;
    if (element.image != nullptr) {
        glm::vec4 color = element.image->color;
        if (ownControl) {
            if (element.control->whyNotUsable()) {
                color = tinted(color, kDisabledTint);
                color.a *= kDisabledAlpha;
            } else if (pointer.pressed() == element.control) {
                color = tinted(color, kPressedTint);
            } else if (pointer.hovered() == element.control) {
                color = tinted(color, kHoverTint);
            }
        }
        color.a *= element.alpha;
        const engine::graphics::Sprite* picture = nullptr;
        if (!element.image->sprite.empty()) {
            if (engine::Runtime* runtime = engine::Runtime::tryCurrent())
                picture = runtime->sprites().lookUp(element.image->sprite);
        }
        if (picture != nullptr) {
            sprite(element.rect, *picture, color);
            // A picture is not lightened by the hover tint; a thin edge shows it.
            if (ownControl && pointer.hovered() == element.control && pointer.pressed() != element.control &&
                !element.control->whyNotUsable())
                outline(element.rect, std::max(1.0f, 2.0f * uiScale),
                        {1.0f, 1.0f, 1.0f, 0.8f * element.alpha});
        } else {
            const float scale = uiScale * element.layoutScale;
            panel(element.rect, color, element.image->cornerRadius * scale, element.image->raised, scale);
        }
    }
    if (ownControl) {
        if (const auto* bar = dynamic_cast<const engine::Scrollbar*>(element.control)) {
            // The filled part up to the value and a round knob at it.
            const UiRect& r = element.rect;
            const bool horizontal = r.width >= r.height;
            const float value = bar->value();
            const float thickness = horizontal ? r.height : r.width;
            const float knob = std::max(thickness * 1.5f, 12.0f * uiScale);
            const float radius = thickness / 2.0f;
            const glm::vec4 fill = kBarFill * glm::vec4(1.0f, 1.0f, 1.0f, element.alpha);
            const glm::vec4 handle = kKnobColor * glm::vec4(1.0f, 1.0f, 1.0f, element.alpha);
            UiRect knobRect;
            if (horizontal) {
                shape({r.x, r.y, r.width * value, r.height}, fill, fill, radius, 1.0f);
                knobRect = {r.x + r.width * value - knob / 2.0f, r.y + r.height / 2.0f - knob / 2.0f, knob,
                            knob};
            } else {
                const float top = r.y + r.height * (1.0f - value);
                shape({r.x, top, r.width, r.height * value}, fill, fill, radius, 1.0f);
                knobRect = {r.x + r.width / 2.0f - knob / 2.0f, top - knob / 2.0f, knob, knob};
            }
            panel(knobRect, handle, knob / 2.0f, true, uiScale * element.layoutScale);
        }
    }
    if (element.text != nullptr) {
        glm::vec4 color = element.text->color;
        if (element.control != nullptr && element.control->whyNotUsable()) color.a *= kDisabledAlpha;
        color.a *= element.alpha;
        text(element.rect, element.text->text,
             static_cast<float>(element.text->fontSize) * uiScale * element.layoutScale, color,
             element.text->alignment);
    }
}

void UiRenderer::end() {
    if (atlas_ != nullptr) atlas_->upload();
    flushBatch();
    if (vertices_.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > bufferCapacity_) {
        bufferCapacity_ = std::max(bytes, bufferCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    const GlProgram* bound = nullptr;
    for (const Run& run : runs_) {
        const bool textured = run.kind == RunKind::Picture || run.kind == RunKind::Coverage;
        const GlProgram* program = run.kind == RunKind::Flat ? flatProgram_.get() : program_.get();
        if (program != bound) {
            bound = program;
            glUseProgram(program->id());
            const int screen = run.kind == RunKind::Flat ? flatScreenUniform_ : screenUniform_;
            glUniform2f(screen, static_cast<float>(width_), static_cast<float>(height_));
        }
        if (textured) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glUniform1f(pictureUniform_, run.kind == RunKind::Picture ? 1.0f : 0.0f);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++renderStats().drawCalls;
    }
    renderStats().triangles += static_cast<long long>(vertices_.size() / 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    vertices_.clear();
    runs_.clear();
    sprites_.prune();
}

}  // namespace platform::sdl
