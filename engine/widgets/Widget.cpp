/*
 * Keeps a widget's size, alpha, visibility and anchored placement in step with the object tree.
 * Rectangles start in the object's own space, placed by the pivot, and reach root space through
 * UITransform, where anchors and clip regions are compared. An anchor update first brings each
 * target widget up to date, then reads its rectangle, converts the edges back to the parent's
 * space, and stores position and size. A pass number shared by one update stops a widget from
 * being resolved twice.
 */
#include "engine/widgets/Widget.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISystem.h"
#include "engine/widgets/UITransform.h"

namespace engine {

void Widget::SetSize(float w, float h) {
    w = std::max(0.0f, w);
    h = std::max(0.0f, h);
    // An unchanged size returns before OnResize, so placing anchors every frame costs no repeated
    // text re-flow.
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    OnResize();
}

float Widget::finalAlpha() const {
    float a = color_.a;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        // A panel on the widget's own object or on the root's object counts too, as the root check
        // comes after the multiply. Alpha 0.8 under two panels of 0.5 gives 0.2.
        if (const Panel* p = o->GetComponent<Panel>()) a *= p->alpha();
        if (o->GetComponent<UIRoot>()) break;
    }
    return a;
}

void Widget::SetAnchor(GameObject* target, float left, float bottom, float right, float top) {
    leftAnchor = {target, 0, left};
    bottomAnchor = {target, 0, bottom};
    rightAnchor = {target, 1, right};
    topAnchor = {target, 1, top};
}

void Widget::SetAnchorTarget(GameObject* target) {
    leftAnchor.target = target;
    bottomAnchor.target = target;
    rightAnchor.target = target;
    topAnchor.target = target;
}

void Widget::ResetAnchors() {
    leftAnchor = {};
    bottomAnchor = {};
    // Relative 1 must be restored here: with a plain {} a later SetAnchorTarget would tie the
    // right edge to the target's left edge.
    rightAnchor = {{}, 1, 0};
    topAnchor = {{}, 1, 0};
}

Rect Widget::localRect() const {
    float x0 = -pivot_.x * width_, y0 = -pivot_.y * height_;
    return {x0, y0, x0 + width_, y0 + height_};
}

Rect Widget::worldRect() const { return UITransform::Of(&gameObject()).Apply(localRect()); }

UIRoot* Widget::root() const { return gameObject().GetComponentInParent<UIRoot>(); }

bool Widget::IsVisible() const {
    if (!isActiveAndEnabled() || gameObject().IsDestroyed() || finalAlpha() <= 0.001f) return false;
    Rect r = worldRect();
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        // Each clipping panel up to the root is tested separately. A widget with zero width or
        // height is not rejected here, since it has no area to overlap.
        if (const Panel* p = o->GetComponent<Panel>(); p && p->clipping() != Panel::Clipping::None)
            if (!p->WorldClipRect().Overlaps(r) && r.width() > 0 && r.height() > 0) return false;
        if (o->GetComponent<UIRoot>()) break;
    }
    return true;
}

void Widget::UpdateAnchors() {
    UISystem& ui = engine().Service<UISystem>();
    // A fresh pass number makes this call resolve again even if layout has already done so this
    // frame.
    UpdateAnchors(ui.NextAnchorPass());
}

namespace {

// The target's rectangle in root space: a widget's rect, a clipping panel's region, a UI
// object's position, or a 3D object's projection onto the screen.
bool TargetRect(Engine& engine, GameObject& target, const UIRoot* root, unsigned pass, Rect& out) {
    if (Widget* w = target.GetComponent<Widget>()) {
        // The target must settle first, or this widget would follow its old rectangle.
        w->UpdateAnchors(pass);
        out = w->worldRect();
        return true;
    }
    if (Panel* p = target.GetComponent<Panel>(); p && p->clipping() != Panel::Clipping::None) {
        out = p->WorldClipRect();
        return true;
    }
    if (target.GetComponentInParent<UIRoot>()) {
        Vec2 c = UITransform::Of(&target).offset;
        out = {c.x, c.y, c.x, c.y};
        return true;
    }
    UISystem& ui = engine.Service<UISystem>();
    // Returning false leaves the edge unresolved, so it has no influence on the widget's position
    // or size.
    if (!root || !ui.worldToScreen) return false;
    auto screen = ui.worldToScreen(target.transform().position());
    if (!screen) return false;
    Vec2 c = root->ScreenToUI(*screen);
    out = {c.x, c.y, c.x, c.y};
    return true;
}

}  // namespace

void Widget::UpdateAnchors(unsigned pass) {
    if (anchorPass_ == pass || !IsAnchored()) return;
    // Marked before targets are visited: if A and B anchor to each other, the second visit to A
    // returns at once and B uses A's current rectangle.
    anchorPass_ = pass;
    Engine& e = engine();
    const UIRoot* r = root();
    auto edge = [&](const Anchor& a, bool horizontal, float& value) {
        if (!a.IsSet()) return false;
        Rect t;
        if (!TargetRect(e, *a.target.Get(), r, pass, t)) return false;
        // A target from x 100 to 300 with relative 1 and absolute -10 puts the edge at 290.
        value = horizontal ? t.xMin + a.relative * t.width() + a.absolute : t.yMin + a.relative * t.height() + a.absolute;
        return true;
    };
    UITransform parent = UITransform::Of(gameObject().parent());
    Transform& tr = transform();
    Vec3 pos = tr.localPosition();
    Vec3 scale = tr.localScale();
    float w = width_, h = height_;
    float lo = 0, hi = 0;
    bool hasLo = edge(leftAnchor, true, lo), hasHi = edge(rightAnchor, true, hi);
    float sx = parent.scale.x * scale.x, sy = parent.scale.y * scale.y;
    if (hasLo && hasHi) {
        // Edges are in root units but width is local, so the span is divided by the full scale:
        // 300 units at scale 2 give width 150. Crossed edges give a negative width, which SetSize
        // clamps to 0.
        w = sx != 0 ? (hi - lo) / sx : 0;
        pos.x = parent.Inverse(Vec2{lo + pivot_.x * (hi - lo), 0}).x;
    } else if (hasLo) {
        pos.x = parent.Inverse(Vec2{lo + pivot_.x * w * sx, 0}).x;
    } else if (hasHi) {
        // One edge alone keeps the size and moves the pivot point: right edge 500, width 100,
        // scale 2 and pivot 0.5 place it at 400 in root space.
        pos.x = parent.Inverse(Vec2{hi - (1 - pivot_.x) * w * sx, 0}).x;
    }
    hasLo = edge(bottomAnchor, false, lo);
    hasHi = edge(topAnchor, false, hi);
    if (hasLo && hasHi) {
        h = sy != 0 ? (hi - lo) / sy : 0;
        pos.y = parent.Inverse(Vec2{0, lo + pivot_.y * (hi - lo)}).y;
    } else if (hasLo) {
        pos.y = parent.Inverse(Vec2{0, lo + pivot_.y * h * sy}).y;
    } else if (hasHi) {
        pos.y = parent.Inverse(Vec2{0, hi - (1 - pivot_.y) * h * sy}).y;
    }
    tr.SetLocalPosition(pos);
    SetSize(w, h);
}

}  // namespace engine
