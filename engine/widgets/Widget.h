#pragma once
// A rectangle of the UI: size, pivot, depth, colour with alpha, and optional anchors that tie
// its edges to another widget (or a scene object) so it follows that widget's size and place.
// Its position is its object's local position (x, y) in the parent's space; UI units, y up.
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/ColorTarget.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/Rect.h"

namespace engine {

class GameObject;
class UIRoot;

class Widget : public Component, public ColorTarget {
public:
    // One edge's anchor: edge = target's low edge + relative × target's size + absolute,
    // measured in root units. Left and bottom default to relative 0, right and top to 1.
    struct Anchor {
        Handle<GameObject> target;
        float relative = 0;
        float absolute = 0;
        bool IsSet() const { return static_cast<bool>(target); }
    };

    float width() const { return width_; }
    float height() const { return height_; }
    Vec2 size() const { return {width_, height_}; }
    void SetWidth(float w) { SetSize(w, height_); }
    void SetHeight(float h) { SetSize(width_, h); }
    void SetSize(float w, float h);
    // (0, 0) bottom left, (0.5, 0.5) centre, (1, 1) top right.
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; }
    // Higher depth is drawn on top within its panel.
    int depth() const { return depth_; }
    void SetDepth(int d) { depth_ = d; }

    Color color() const { return color_; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    Color GetColor() const override { return color_; }
    void SetColor(Color c) override { color_ = c; }
    // Own alpha times the alpha of every panel above it.
    float finalAlpha() const;

    // Taken by taps even without a pointer handler (a blocking background).
    bool raycastTarget = false;

    Anchor leftAnchor, bottomAnchor, rightAnchor{{}, 1, 0}, topAnchor{{}, 1, 0};
    void SetLeftAnchor(GameObject* target, float relative, float absolute) { leftAnchor = {target, relative, absolute}; }
    void SetRightAnchor(GameObject* target, float relative, float absolute) { rightAnchor = {target, relative, absolute}; }
    void SetBottomAnchor(GameObject* target, float relative, float absolute) { bottomAnchor = {target, relative, absolute}; }
    void SetTopAnchor(GameObject* target, float relative, float absolute) { topAnchor = {target, relative, absolute}; }
    // All four edges to `target`'s edges with these absolute offsets.
    void SetAnchor(GameObject* target, float left, float bottom, float right, float top);
    // All four edges to `target`, keeping the offsets already set (from a template).
    void SetAnchorTarget(GameObject* target);
    void ResetAnchors();
    bool IsAnchored() const { return leftAnchor.IsSet() || rightAnchor.IsSet() || bottomAnchor.IsSet() || topAnchor.IsSet(); }
    // Moves and sizes the widget to its anchors now; layout does it every frame.
    void UpdateAnchors();

    // The rectangle in the object's own space, placed by the pivot.
    Rect localRect() const;
    // The rectangle in its root's space.
    Rect worldRect() const;
    UIRoot* root() const;
    // Shown on screen: active, enabled, some alpha, not wholly clipped away.
    bool IsVisible() const;

    // Anchors already resolved in layout pass `pass` (guards against cycles, too).
    void UpdateAnchors(unsigned pass);

protected:
    // Size changed: labels re-flow their text, grids nothing.
    virtual void OnResize() {}

private:
    float width_ = 100, height_ = 100;
    Vec2 pivot_{0.5f, 0.5f};
    int depth_ = 0;
    Color color_ = Color::White();
    unsigned anchorPass_ = 0;
};

}  // namespace engine
