#pragma once
// Draws every UI root after a tick, from the layout the tick made: widgets in draw order
// (panel depth, widget depth, tree order), each clipped to its panels' regions, with its alpha.
// Sprites come from the atlas pages (simple, sliced, tiled, filled), labels from glyphs
// rasterised with SDL_ttf at the screen's scale, texture widgets from their images. All of it
// is one stream of triangles, flushed when the texture changes; clipping is done per fragment,
// so widgets of different panels still batch.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "apps/wardsim/sdl/Art.h"
#include "apps/wardsim/sdl/Gl.h"
#include "apps/wardsim/sdl/TtfFonts.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace engine {
class Engine;
class Label;
class Sprite;
class UIRoot;
struct Rect;
}

namespace wardsim::sdl {

class UiRenderer {
public:
    UiRenderer(Art& art, std::shared_ptr<TtfFonts> fonts);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    bool ok() const { return program_.id() != 0; }

    // Framebuffer size in pixels (the engine's screen size).
    void Draw(engine::Engine& engine, int width, int height);

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
        float clip[4];  // xMin, yMin, xMax, yMax in screen pixels (y down)
    };
    struct Glyph {
        float u0, v0, u1, v1;
        int w, h;
    };
    // Screen-space rectangle (pixels, y down) with its corners' texture coordinates.
    void Quad(GLuint texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1);
    void Triangle(GLuint texture, const float* xy, const float* uv);
    void Use(GLuint texture);
    void Flush();

    void DrawSprite(const engine::Sprite& s, const engine::UIRoot& root, const engine::Rect& r);
    void DrawLabel(const engine::Label& l, const engine::UIRoot& root, const engine::Rect& r, engine::Engine& engine);
    const Glyph* GlyphFor(bool bold, int pixels, char32_t c);
    void ResetGlyphs();

    Art& art_;
    std::shared_ptr<TtfFonts> fonts_;
    Program program_;
    GLuint vao_ = 0, vbo_ = 0;
    GLint screenLoc_ = -1;
    std::vector<Vertex> vertices_;
    GLuint texture_ = 0;
    int width_ = 1, height_ = 1;
    // What the next vertices carry.
    std::uint8_t rgba_[4] = {255, 255, 255, 255};
    float clip_[4] = {};

    // Glyphs on one page, shelf by shelf; a full page starts over.
    static constexpr int kGlyphPage = 1024;
    GLuint glyphTexture_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::map<std::pair<std::pair<bool, int>, char32_t>, Glyph> glyphs_;
};

}  // namespace wardsim::sdl
