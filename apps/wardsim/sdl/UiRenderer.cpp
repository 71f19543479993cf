/*
 * Draws the 2D interface over the frame as batches of textured triangles in screen pixels. Draw
 * sorts the visible entries of each UI root, sets the current colour and clip, and turns labels,
 * sprites and textures into Quad and Triangle calls. Those append to one vertex list, which Flush
 * sends when the texture changes, when the glyph page is restarted and at the end of Draw, so
 * paint order is kept. Glyphs are rasterised on first use into a shared page. Flush relies on the
 * program, vertex array and blending that Draw has set.
 */
#include "apps/wardsim/sdl/UiRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <tuple>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Texture.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISystem.h"
#include "engine/widgets/Utf8.h"

namespace wardsim::sdl {
namespace {

// Positions are pixels from the top left with y down. On an 800 pixel wide screen x = 0 maps to -1
// and x = 800 to 1, while y = 0 maps to 1, the top.
constexpr const char* kVertex = R"(
in vec2 aPos;
in vec2 aUv;
in vec4 aColor;
in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vClip;
void main() {
    vUv = aUv;
    vColor = aColor;
    vClip = aClip;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// gl_FragCoord counts y from the bottom, so it is flipped before the clip test. The clip travels
// with the vertices, which lets widgets with different clips share one batch.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vClip;
uniform sampler2D uTex;
uniform vec2 uScreen;
out vec4 fragColor;
void main() {
    vec2 p = vec2(gl_FragCoord.x, uScreen.y - gl_FragCoord.y);
    if (p.x < vClip.x || p.y < vClip.y || p.x > vClip.z || p.y > vClip.w) discard;
    fragColor = texture(uTex, vUv) * vColor;
}
)";

// Rounds to nearest after clamping, so 0.5 becomes 128 and out-of-range colours cannot wrap round.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

// A failed Build returns before any buffer or texture is created. The attribute locations 0 to 3
// follow the order of the names given to Build.
UiRenderer::UiRenderer(Art& art, std::shared_ptr<TtfFonts> fonts) : art_(art), fonts_(std::move(fonts)) {
    if (!program_.Build(kVertex, kFragment, {"aPos", "aUv", "aColor", "aClip"})) return;
    screenLoc_ = program_.Uniform("uScreen");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    // Each pointer call records the buffer bound at that moment, so Flush can refill vbo_ without
    // describing the layout again.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, clip)));
    glBindVertexArray(0);
    glUseProgram(program_.id());
    // glUniform1i writes to the program in use, hence glUseProgram first. Unit 0 is the one Draw
    // makes active.
    glUniform1i(program_.Uniform("uTex"), 0);

    glGenTextures(1, &glyphTexture_);
    ResetGlyphs();
}

UiRenderer::~UiRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (glyphTexture_) glDeleteTextures(1, &glyphTexture_);
}

// Empties the glyph table and the page together, since the stored coordinates mean nothing once
// the pixels are gone. Quads still queued would sample the blank page, so GlyphFor flushes before
// calling this.
void UiRenderer::ResetGlyphs() {
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
    std::vector<std::uint8_t> clear(static_cast<std::size_t>(kGlyphPage) * kGlyphPage * 4, 0);
    glBindTexture(GL_TEXTURE_2D, glyphTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kGlyphPage, kGlyphPage, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Returns the glyph's place on the page, rasterising it on first use, or null when there is
// nothing to draw. Glyphs are packed left to right in rows. A later call may restart the page, so
// the result should be used straight away, as DrawLabel does.
const UiRenderer::Glyph* UiRenderer::GlyphFor(bool bold, int pixels, char32_t c) {
    auto key = std::make_pair(std::make_pair(bold, pixels), c);
    // Width 0 marks a glyph known to have no picture, such as a space, so it is not tried again.
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.w ? &it->second : nullptr;
    Glyph g{0, 0, 0, 0, 0, 0};
    TTF_Font* face = fonts_ ? fonts_->Face(bold, pixels) : nullptr;
    // Rendered in white, so that multiplying by the vertex colour gives the label's colour.
    SDL_Surface* rendered = face && c != U' ' ? TTF_RenderGlyph32_Blended(face, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255}) : nullptr;
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    // A picture as large as the page could not be placed even on an empty one; it is cached as
    // empty.
    if (rgba && rgba->w < kGlyphPage && rgba->h < kGlyphPage) {
        // No room left in this row: the next starts below the tallest glyph so far. The spare
        // pixel on each side keeps linear filtering away from neighbours, so a glyph 10 wide at x
        // = 0 puts the next at 11.
        if (shelfX_ + rgba->w + 1 > kGlyphPage) {
            shelfX_ = 0;
            shelfY_ += shelfH_ + 1;
            shelfH_ = 0;
        }
        if (shelfY_ + rgba->h + 1 > kGlyphPage) {
            // The page is full: what was drawn so far goes out first, then the page starts over.
            Flush();
            ResetGlyphs();
        }
        // Binding here does not disturb a pending batch, because Flush binds texture_ itself.
        glBindTexture(GL_TEXTURE_2D, glyphTexture_);
        // Surface rows may be padded, so GL is told the real row length in pixels (pitch over 4
        // bytes). It is put back to 0 so that other uploads read tightly packed rows.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, rgba->w, rgba->h, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        float page = kGlyphPage;
        g = {shelfX_ / page, shelfY_ / page, (shelfX_ + rgba->w) / page, (shelfY_ + rgba->h) / page, rgba->w, rgba->h};
        shelfX_ += rgba->w + 1;
        shelfH_ = std::max(shelfH_, rgba->h);
    }
    if (rgba) SDL_FreeSurface(rgba);
    auto& slot = glyphs_[key] = g;
    return slot.w ? &slot : nullptr;
}

// A batch has one texture, so a change sends what is queued first; this also keeps later widgets
// on top of earlier ones.
void UiRenderer::Use(GLuint texture) {
    if (texture != texture_ && !vertices_.empty()) Flush();
    texture_ = texture;
}

// Sends the queued triangles and empties the list; with nothing queued it does nothing.
void UiRenderer::Flush() {
    if (vertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

// Queues two triangles using the current rgba_ and clip_, which must be set beforehand. Rectangles
// without area are dropped, and callers lean on this for empty border cells.
void UiRenderer::Quad(GLuint texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    if (x1 <= x0 || y1 <= y0) return;
    Use(texture);
    auto vert = [&](float x, float y, float u, float v) {
        vertices_.push_back({x, y, u, v, rgba_[0], rgba_[1], rgba_[2], rgba_[3], {clip_[0], clip_[1], clip_[2], clip_[3]}});
    };
    vert(x0, y0, u0, v0);
    vert(x1, y0, u1, v0);
    vert(x1, y1, u1, v1);
    vert(x0, y0, u0, v0);
    vert(x1, y1, u1, v1);
    vert(x0, y1, u0, v1);
}

// Takes three x, y pairs and three matching u, v pairs, for shapes a rectangle cannot express.
void UiRenderer::Triangle(GLuint texture, const float* xy, const float* uv) {
    Use(texture);
    for (int i = 0; i < 3; ++i)
        vertices_.push_back({xy[2 * i], xy[2 * i + 1], uv[2 * i], uv[2 * i + 1], rgba_[0], rgba_[1], rgba_[2], rgba_[3],
                             {clip_[0], clip_[1], clip_[2], clip_[3]}});
}

// Sets all the GL state the batches depend on and does not assume what was drawn before. The size
// is kept at 1 or more because the vertex shader divides by it.
void UiRenderer::Draw(engine::Engine& engine, int width, int height) {
    if (!ok()) return;
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glUniform2f(screenLoc_, static_cast<float>(width_), static_cast<float>(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    texture_ = 0;

    auto& ui = engine.Service<engine::UISystem>();
    for (engine::UIRoot* root : ui.roots()) {
        const auto& entries = root->entries();
        std::vector<const engine::UIRoot::Entry*> order;
        // Pointers into the root's own list, so sorting leaves that list alone; it must not change
        // while they are in use.
        order.reserve(entries.size());
        for (const auto& e : entries)
            if (e.Alive() && e.Visible() && e.widget->isActiveAndEnabled()) order.push_back(&e);
        // Panel decides first, then depth, then order. The stable sort leaves complete ties in
        // list order, so they do not swap between frames.
        std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) {
            return std::tie(a->panel, a->depth, a->order) < std::tie(b->panel, b->depth, b->order);
        });
        for (const engine::UIRoot::Entry* e : order) {
            engine::Color c = e->widget->color();
            rgba_[0] = Byte(c.r);
            rgba_[1] = Byte(c.g);
            rgba_[2] = Byte(c.b);
            // Opacity comes from the entry, not from the alpha of the widget's own colour.
            rgba_[3] = Byte(e->alpha);
            // An infinite side means no clipping; huge finite bounds replace it, so no infinity
            // goes through the conversion or the shader.
            if (std::isinf(e->clip.xMin) || std::isinf(e->clip.xMax) || std::isinf(e->clip.yMin) || std::isinf(e->clip.yMax)) {
                clip_[0] = clip_[1] = -1e9f;
                clip_[2] = clip_[3] = 1e9f;
            } else {
                // UI y runs up and screen y down, so the top left corner comes from xMin and yMax.
                engine::Vec2 a = root->UIToScreen({e->clip.xMin, e->clip.yMax}), b = root->UIToScreen({e->clip.xMax, e->clip.yMin});
                clip_[0] = a.x;
                clip_[1] = a.y;
                clip_[2] = b.x;
                clip_[3] = b.y;
            }
            if (auto* label = dynamic_cast<const engine::Label*>(e->widget)) {
                DrawLabel(*label, *root, e->rect, engine);
            } else if (auto* sprite = dynamic_cast<const engine::Sprite*>(e->widget)) {
                DrawSprite(*sprite, *root, e->rect);
            } else if (auto* tex = dynamic_cast<const engine::Texture*>(e->widget)) {
                engine::Vec2 a = root->UIToScreen({e->rect.xMin, e->rect.yMax}), b = root->UIToScreen({e->rect.xMax, e->rect.yMin});
                const Picture* p = art_.Image(tex->texturePath());
                const engine::Rect& uv = tex->uvRect;  // y up, as the UI is
                // The v axis is flipped to match: a uvRect from y 0.25 to 0.5 reads v from 0.5 to
                // 0.75. Without a picture the rectangle is filled with the widget's colour.
                if (p) Quad(p->texture, a.x, a.y, b.x, b.y, uv.xMin, 1 - uv.yMax, uv.xMax, 1 - uv.yMin);
                else Quad(art_.white(), a.x, a.y, b.x, b.y, 0, 0, 1, 1);
            }
        }
    }
    // The last batch has no texture change after it to send it.
    Flush();
    glBindVertexArray(0);
}

// Works out the screen rectangle and the sprite's texture coordinates, then lays out quads by
// sprite type. If the atlas page or the sprite is not found, the white texture stays in place and
// the same shape is drawn in plain colour.
void UiRenderer::DrawSprite(const engine::Sprite& s, const engine::UIRoot& root, const engine::Rect& r) {
    engine::Vec2 a = root.UIToScreen({r.xMin, r.yMax}), b = root.UIToScreen({r.xMax, r.yMin});
    float x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
    GLuint tex = art_.white();
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    const engine::Atlas::SpriteData* table = s.spriteData();
    float pxW = 1, pxH = 1;  // the sprite's size on the page, for borders and tiles
    if (s.atlas() && !s.spriteName().empty())
        if (const AtlasPage* page = art_.Atlas(s.atlas()->name()))
            if (auto it = page->sprites.find(s.spriteName()); it != page->sprites.end()) {
                const PixelRect& pr = it->second;
                float W = static_cast<float>(page->picture.width), H = static_cast<float>(page->picture.height);
                // Half a texel in, so linear filtering never reads the neighbour.
                u0 = (pr.x + 0.5f) / W;
                v0 = (pr.y + 0.5f) / H;
                u1 = (pr.x + pr.w - 0.5f) / W;
                v1 = (pr.y + pr.h - 0.5f) / H;
                pxW = static_cast<float>(pr.w);
                pxH = static_cast<float>(pr.h);
                tex = page->picture.texture;
            }
    float scale = 1.0f / std::max(1e-6f, root.pixelSizeAdjustment());  // pixels per UI unit
    switch (s.type()) {
        case engine::Sprite::Type::Sliced: {
            if (!table || (table->borderLeft + table->borderRight + table->borderTop + table->borderBottom) == 0) {
                Quad(tex, x0, y0, x1, y1, u0, v0, u1, v1);
                break;
            }
            float L = table->borderLeft * scale, R = table->borderRight * scale, T = table->borderTop * scale, B = table->borderBottom * scale;
            float w = x1 - x0, h = y1 - y0;
            // Borders that do not fit shrink in proportion: 20 + 20 in a width of 30 gives k =
            // 0.75, so 15 each, and the middle column is empty.
            if (L + R > w && L + R > 0) {
                float k = w / (L + R);
                L *= k;
                R *= k;
            }
            if (T + B > h && T + B > 0) {
                float k = h / (T + B);
                T *= k;
                B *= k;
            }
            // Texture step per source pixel. The U and V cuts use the unscaled borders, so the
            // corners show their whole artwork even when drawn smaller.
            float du = (u1 - u0) / std::max(1.0f, static_cast<float>(table->width)), dv = (v1 - v0) / std::max(1.0f, static_cast<float>(table->height));
            float X[4] = {x0, x0 + L, x1 - R, x1}, Y[4] = {y0, y0 + T, y1 - B, y1};
            float U[4] = {u0, u0 + table->borderLeft * du, u1 - table->borderRight * du, u1};
            float V[4] = {v0, v0 + table->borderTop * dv, v1 - table->borderBottom * dv, v1};
            // Nine cells: corners keep their border size, edges stretch one way and the centre
            // both ways.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) Quad(tex, X[i], Y[j], X[i + 1], Y[j + 1], U[i], V[j], U[i + 1], V[j + 1]);
            break;
        }
        case engine::Sprite::Type::Tiled: {
            float tw = (table ? table->width : pxW) * scale, th = (table ? table->height : pxH) * scale;
            // Tiles under a pixel, or more than 64 along one axis, would queue a great many quads,
            // so the sprite is stretched once instead. The size check also keeps the loop steps
            // well above zero.
            if (tw < 1 || th < 1 || (x1 - x0) / tw > 64 || (y1 - y0) / th > 64) {
                Quad(tex, x0, y0, x1, y1, u0, v0, u1, v1);
                break;
            }
            for (float y = y0; y < y1; y += th)
                for (float x = x0; x < x1; x += tw) {
                    // The last column and row are cut, not squeezed: a width of 25 with tiles of
                    // 10 gives fx = 0.5 for the third, which shows the left half of the picture.
                    float fx = std::min(1.0f, (x1 - x) / tw), fy = std::min(1.0f, (y1 - y) / th);
                    Quad(tex, x, y, x + tw * fx, y + th * fy, u0, v0, u0 + (u1 - u0) * fx, v0 + (v1 - v0) * fy);
                }
            break;
        }
        case engine::Sprite::Type::Filled: {
            float f = s.fillAmount();
            if (f <= 0) break;
            switch (s.fillDirection()) {
                case engine::Sprite::FillDirection::Horizontal:
                    // Position and texture are cut by the same fraction, so the picture is
                    // uncovered rather than squeezed. It grows from the left, or from the right
                    // when inverted.
                    if (s.invert) Quad(tex, x1 - (x1 - x0) * f, y0, x1, y1, u1 - (u1 - u0) * f, v0, u1, v1);
                    else Quad(tex, x0, y0, x0 + (x1 - x0) * f, y1, u0, v0, u0 + (u1 - u0) * f, v1);
                    break;
                case engine::Sprite::FillDirection::Vertical:
                    // Grows from the bottom, or from the top when inverted.
                    if (s.invert) Quad(tex, x0, y0, x1, y0 + (y1 - y0) * f, u0, v0, u1, v0 + (v1 - v0) * f);
                    else Quad(tex, x0, y1 - (y1 - y0) * f, x1, y1, u0, v1 - (v1 - v0) * f, u1, v1);
                    break;
                default: {
                    if (f >= 1) {
                        Quad(tex, x0, y0, x1, y1, u0, v0, u1, v1);
                        break;
                    }
                    // A fan from the centre, clockwise from twelve o'clock (anticlockwise when
                    // inverted), each ray stopped at the rectangle's edge.
                    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
                    // Finds where a ray from the centre meets the rectangle, and the texture
                    // coordinate there. t is the nearer of the side and the top or bottom edge:
                    // with hw = 50, hh = 20 and angle 0 the side is out of reach, so t = 20 and
                    // the point is the middle of the top edge.
                    auto at = [&](float angle, float* xy, float* uv) {
                        float dx = std::sin(angle) * (s.invert ? -1.0f : 1.0f), dy = -std::cos(angle);
                        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
                        xy[0] = cx + dx * t;
                        xy[1] = cy + dy * t;
                        uv[0] = u0 + (u1 - u0) * ((xy[0] - x0) / std::max(1e-6f, x1 - x0));
                        uv[1] = v0 + (v1 - v0) * ((xy[1] - y0) / std::max(1e-6f, y1 - y0));
                    };
                    float total = f * 2 * std::numbers::pi_v<float>;
                    // Slices of at most 0.087 radians: f = 0.25 covers about 1.571, giving 19
                    // slices.
                    int steps = std::max(1, static_cast<int>(std::ceil(total / 0.087f)));
                    float xy[6] = {cx, cy}, uv[6] = {(u0 + u1) / 2, (v0 + v1) / 2};
                    for (int i = 0; i < steps; ++i) {
                        // The centre stays in the first slot; each pass overwrites the other two
                        // points.
                        at(total * static_cast<float>(i) / static_cast<float>(steps), xy + 2, uv + 2);
                        at(total * static_cast<float>(i + 1) / static_cast<float>(steps), xy + 4, uv + 4);
                        Triangle(tex, xy, uv);
                    }
                }
            }
            break;
        }
        case engine::Sprite::Type::Simple: Quad(tex, x0, y0, x1, y1, u0, v0, u1, v1); break;
    }
}

// Lays out the label's lines in UI units and draws them in pixels: first the selection band if
// there is one, then the glyphs, then the caret. The band and caret are drawn just for a label
// belonging to the focused input field.
void UiRenderer::DrawLabel(const engine::Label& l, const engine::UIRoot& root, const engine::Rect& r, engine::Engine& engine) {
    auto& ui = engine.Service<engine::UISystem>();
    const engine::FontMetrics& metrics = ui.fontMetrics();
    int size = l.finalFontSize();
    float lineH = metrics.LineHeight(l.font(), size) + l.spacingY();
    float totalH = l.printedSize().y;
    float top;  // UI units
    float py = l.pivot().y;
    // The vertical pivot picks top, bottom or centre alignment. In a rectangle from 0 to 100 with
    // text 40 high, the centred case gives top = 50 + 20 = 70.
    if (py >= 0.99f) top = r.yMax;
    else if (py <= 0.01f) top = r.yMin + totalH;
    else top = r.center().y + totalH / 2;
    float psa = std::max(1e-6f, root.pixelSizeAdjustment());
    float scale = 1.0f / psa;
    // Glyphs are rasterised at their size on screen, not stretched: size 20 at 1.5 pixels per unit
    // opens the 30 pixel face.
    int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
    bool bold = TtfFonts::IsBold(l.font());
    TTF_Font* face = fonts_ ? fonts_->Face(bold, pixels) : nullptr;
    float faceH = face ? static_cast<float>(TTF_FontHeight(face)) : lineH * scale;
    float lastX = 0, lastTop = 0;
    const auto& lines = l.lines();
    engine::InputField* focused = ui.focus();
    // The label belongs to the field if the field names it, or if its object is a direct child of
    // the field's.
    bool ofFocus = focused && (focused->label.Get() == &l || l.gameObject().parent() == &focused->gameObject());
    if (ofFocus && focused->allSelected()) {
        // Select All: the marked text on a blue band, as text fields show a selection.
        auto keep = std::array{rgba_[0], rgba_[1], rgba_[2], rgba_[3]};
        rgba_[0] = 60, rgba_[1] = 120, rgba_[2] = 220, rgba_[3] = 110;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            float w = l.Measure(lines[i]);
            float left = r.xMin;
            if (l.alignment() == engine::Label::Alignment::Center) left = r.center().x - w / 2;
            else if (l.alignment() == engine::Label::Alignment::Right) left = r.xMax - w;
            engine::Vec2 a = root.UIToScreen({left, top - static_cast<float>(i) * lineH});
            engine::Vec2 b = root.UIToScreen({left + w, top - static_cast<float>(i + 1) * lineH});
            Quad(art_.white(), a.x, a.y, b.x, b.y, 0, 0, 1, 1);
        }
        // The glyphs and caret below use rgba_ too, so the label's colour has to come back.
        rgba_[0] = keep[0], rgba_[1] = keep[1], rgba_[2] = keep[2], rgba_[3] = keep[3];
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        float w = l.Measure(line);
        float left = r.xMin;
        if (l.alignment() == engine::Label::Alignment::Center) left = r.center().x - w / 2;
        else if (l.alignment() == engine::Label::Alignment::Right) left = r.xMax - w;
        engine::Vec2 p = root.UIToScreen({left, top - static_cast<float>(i) * lineH});
        // Centres the face within the line: a 24 pixel line with a 20 pixel face starts 2 pixels
        // lower.
        float pen = p.x, y = p.y + (metrics.LineHeight(l.font(), size) * scale - faceH) / 2;
        for (std::size_t k = 0; k < line.size();) {
            std::size_t n = engine::utf8::CharLength(line, k);
            // Text is UTF-8, so k moves by whole characters of n bytes.
            char32_t c = engine::utf8::Decode(line, k, n);
            k += n;
            if (const Glyph* g = face ? GlyphFor(bold, pixels, c) : nullptr) {
                // Glyphs land on whole pixels to stay sharp, while pen keeps its fraction so
                // rounding errors do not add up along the line.
                float gx = std::round(pen), gy = std::round(y);
                Quad(glyphTexture_, gx, gy, gx + static_cast<float>(g->w), gy + static_cast<float>(g->h), g->u0, g->v0, g->u1, g->v1);
            }
            // The advance is taken at the unscaled font size and then scaled, and it is added for
            // characters without a picture as well, so spaces take up room.
            pen += metrics.Advance(l.font(), c, size) * scale;
        }
        // After the loop these hold the end of the last line, where the caret goes.
        lastX = pen;
        lastTop = y;
    }
    // The caret of the field being typed into, blinking.
    if (ofFocus && !focused->allSelected() && (SDL_GetTicks() / 530) % 2 == 0) {
        // With no lines the loop set no position, so the caret takes the spot where text would
        // begin. If top sits on the lower edge, it is centred vertically instead.
        if (lines.empty()) {
            float left = l.alignment() == engine::Label::Alignment::Center ? r.center().x : (l.alignment() == engine::Label::Alignment::Right ? r.xMax : r.xMin);
            engine::Vec2 p = root.UIToScreen({left, top == r.yMin ? r.center().y + lineH / 2 : top});
            lastX = p.x;
            lastTop = p.y;
        }
        // One pixel after the text and growing with the scale: 1 pixel wide at scale 1, 3 at scale
        // 2.
        Quad(art_.white(), lastX + 1, lastTop, lastX + std::max(2.0f, scale * 2), lastTop + faceH, 0, 0, 1, 1);
    }
}

}  // namespace wardsim::sdl
