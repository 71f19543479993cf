#pragma once
// Groups widgets: an alpha for all of them, a depth that orders whole panels, and an optional
// clipping rectangle outside which its widgets are neither drawn nor tapped. Scrolling moves
// the panel's object and shifts the clip offset the other way, so the region stays on screen.
#include "engine/render/ColorTarget.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Rect.h"

namespace engine {

class Panel : public Component, public ColorTarget {
public:
    enum class Clipping { None, Clip };

    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    // Tweens see a panel as white with its alpha.
    Color GetColor() const override { return Color::White().WithAlpha(alpha_); }
    void SetColor(Color c) override { SetAlpha(c.a); }

    // Panels are ordered by depth (then by place in the tree); their widgets by widget depth.
    int depth() const { return depth_; }
    void SetDepth(int d) { depth_ = d; }

    Clipping clipping() const { return clipping_; }
    void SetClipping(Clipping c) { clipping_ = c; }
    // Centre and size of the clip region in the panel's own space, before the offset.
    Rect clipRegion() const { return region_; }
    void SetClipRegion(Vec2 center, Vec2 size) { region_ = Rect::FromCenter(center, size); }
    Vec2 clipOffset() const { return offset_; }
    void SetClipOffset(Vec2 o) { offset_ = o; }
    // The clip region with its offset, in the panel's space and in root space.
    Rect FinalClipRect() const { return region_.Offset(offset_); }
    Rect WorldClipRect() const;
    float width() const { return region_.width(); }
    float height() const { return region_.height(); }

private:
    float alpha_ = 1;
    int depth_ = 0;
    Clipping clipping_ = Clipping::None;
    Rect region_ = Rect::FromCenter({0, 0}, {300, 200});
    Vec2 offset_{0, 0};
};

}  // namespace engine
