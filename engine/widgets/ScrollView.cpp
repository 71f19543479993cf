/*
 * Scrolls content by moving the panel's object and shifting its clip offset the other way. Drags,
 * wheel steps, scroll bars, coasting and the spring all end in MoveRelative. Positions come from
 * comparing bounds() with the panel's final clip rectangle, both in the object's own space, and
 * dragAmount turns that into the shares the bars show. After a drag, Update first lets the content
 * coast, then springs it back if it lies outside its bounds.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollBar.h"
#include "engine/widgets/UITransform.h"
#include "engine/widgets/Widget.h"

namespace engine {

Panel* ScrollView::panel() const { return gameObject().GetComponent<Panel>(); }

Rect ScrollView::bounds() const {
    UITransform space = UITransform::Of(&gameObject());
    bool any = false;
    Rect b{};
    for (Widget* w : gameObject().GetComponentsInChildren<Widget>()) {
        // The object's own widget is not content, so it does not count towards the bounds.
        if (&w->gameObject() == &gameObject() || !w->enabled()) continue;
        Rect r = space.Inverse(w->worldRect());
        // The first widget replaces the zero rectangle instead of being joined with it, which
        // would pull the origin into the bounds. With no widgets the result stays zero.
        b = any ? b.Union(r) : r;
        any = true;
    }
    return b;
}

Vec2 ScrollView::Allowed(Vec2 d) const {
    if (movement == Movement::Horizontal) d.y = 0;
    if (movement == Movement::Vertical) d.x = 0;
    return d;
}

bool ScrollView::shouldMove() const {
    Panel* p = panel();
    if (!p) return false;
    Rect b = bounds(), c = p->FinalClipRect();
    bool h = movement != Movement::Vertical && b.width() > c.width() + 0.01f;
    bool v = movement != Movement::Horizontal && b.height() > c.height() + 0.01f;
    return h || v;
}

// In the object's own space the content stands still and the clip rectangle moves by -d. Both
// changes belong together: the position alone would carry the clip region along with the content.
// Axis limits are not applied here; Scroll does that.
void ScrollView::MoveRelative(Vec2 d) {
    Transform& t = transform();
    Vec3 p = t.localPosition();
    t.SetLocalPosition({p.x + d.x, p.y + d.y, p.z});
    if (Panel* panel = this->panel()) panel->SetClipOffset(panel->clipOffset() - d);
}

void ScrollView::Scroll(Vec2 d) { MoveRelative(Allowed(d)); }

// Tells how far the clip rectangle has overshot the content; moving by the negative brings it
// back. With content from 0 to 500 and the clip at 450..650, s.x is -150, and moving the object by
// +150 puts the clip at 300..500. Content smaller than the clip is pinned to its left and top
// edges.
Vec2 ScrollView::ConstrainOffset() const {
    Panel* p = panel();
    if (!p) return {};
    Rect b = bounds(), c = p->FinalClipRect();
    Vec2 s{};
    if (b.width() <= c.width()) s.x = b.xMin - c.xMin;
    else if (c.xMin < b.xMin) s.x = b.xMin - c.xMin;
    else if (c.xMax > b.xMax) s.x = b.xMax - c.xMax;
    if (b.height() <= c.height()) s.y = b.yMax - c.yMax;
    else if (c.yMax > b.yMax) s.y = b.yMax - c.yMax;
    else if (c.yMin < b.yMin) s.y = b.yMin - c.yMin;
    return Allowed(s);
}

bool ScrollView::RestrictWithinBounds(bool instant) {
    Vec2 s = ConstrainOffset();
    if (std::fabs(s.x) < 0.001f && std::fabs(s.y) < 0.001f) return false;
    if (instant) {
        springing_ = false;
        MoveRelative(Vec2{0, 0} - s);
        UpdateScrollbars();
    } else {
        Vec3 p = transform().localPosition();
        // The target is a local position fixed at this moment; Update then eases towards it.
        springTarget_ = Vec2{p.x, p.y} - s;
        springing_ = true;
    }
    return true;
}

// 0 is the left or top end and 1 the right or bottom: content 500 wide, a clip of 200 and 150
// scrolled past give 150 / 300 = 0.5. Content dragged beyond its ends gives values outside 0..1,
// and an axis that fits stays 0.
Vec2 ScrollView::dragAmount() const {
    Panel* p = panel();
    if (!p) return {};
    Rect b = bounds(), c = p->FinalClipRect();
    Vec2 a{};
    if (b.width() > c.width()) a.x = (c.xMin - b.xMin) / (b.width() - c.width());
    if (b.height() > c.height()) a.y = (b.yMax - c.yMax) / (b.height() - c.height());
    return a;
}

// The inverse of dragAmount: finds where the clip's left and top edges should lie, then moves by
// the difference. An axis whose content fits goes to its start whatever share is passed, and an
// axis the movement excludes is left alone.
void ScrollView::SetDragAmount(float x, float y, bool updateScrollbars) {
    Panel* p = panel();
    if (!p) return;
    springing_ = false;
    Rect b = bounds(), c = p->FinalClipRect();
    Vec2 s{};
    if (movement != Movement::Vertical) {
        float left = b.width() > c.width() ? b.xMin + x * (b.width() - c.width()) : b.xMin;
        s.x = left - c.xMin;
    }
    if (movement != Movement::Horizontal) {
        float top = b.height() > c.height() ? b.yMax - y * (b.height() - c.height()) : b.yMax;
        s.y = top - c.yMax;
    }
    MoveRelative(Vec2{0, 0} - s);
    if (updateScrollbars) UpdateScrollbars();
}

void ScrollView::ResetPosition() {
    // Leftover velocity would make the next Update coast away from the start.
    velocity_ = {};
    SetDragAmount(0, 0);
}

void ScrollView::UpdateScrollbars() {
    Panel* p = panel();
    if (!p || updatingBars_) return;
    // While this is set OnBarChanged returns at once, so writing to the bars cannot scroll the
    // content in turn.
    updatingBars_ = true;
    Rect b = bounds(), c = p->FinalClipRect();
    Vec2 a = dragAmount();
    // The bar's size is the visible share of the content, 0.4 for a clip of 200 over 500, and full
    // when there is no content. Values are clamped because dragAmount can leave 0..1 during a drag
    // past the end.
    auto set = [](ScrollBar* bar, float value, float size) {
        if (!bar) return;
        bar->SetBarSize(size);
        bar->SetValue(value, false);
    };
    set(horizontalScrollBar.Get(), std::clamp(a.x, 0.0f, 1.0f), b.width() > 0 ? std::clamp(c.width() / b.width(), 0.0f, 1.0f) : 1.0f);
    set(verticalScrollBar.Get(), std::clamp(a.y, 0.0f, 1.0f), b.height() > 0 ? std::clamp(c.height() / b.height(), 0.0f, 1.0f) : 1.0f);
    if (hideBarsIfFits) {
        if (ScrollBar* bar = horizontalScrollBar.Get()) bar->gameObject().SetActive(b.width() > c.width() + 0.01f);
        if (ScrollBar* bar = verticalScrollBar.Get()) bar->gameObject().SetActive(b.height() > c.height() + 0.01f);
    }
    updatingBars_ = false;
}

bool ScrollView::ScrollSteps(float steps) {
    if (steps == 0 || !shouldMove()) return false;
    Panel* p = panel();
    Rect b = bounds(), c = p->FinalClipRect();
    Vec2 a = dragAmount();
    if (movement == Movement::Horizontal) {
        float span = b.width() - c.width();
        // scrollStep is a distance, so dividing by the hidden length turns it into a share: 2
        // steps of 50 over a span of 400 add 0.25.
        a.x = std::clamp(a.x + steps * scrollStep / span, 0.0f, 1.0f);
    } else {
        float span = b.height() - c.height();
        a.y = std::clamp(a.y + steps * scrollStep / span, 0.0f, 1.0f);
    }
    velocity_ = {};
    SetDragAmount(a.x, a.y);
    return true;
}

void ScrollView::OnBarChanged(Slider* bar) {
    if (updatingBars_) return;
    updatingBars_ = true;
    Vec2 a = dragAmount();
    if (bar == horizontalScrollBar.Get()) a.x = bar->value();
    if (bar == verticalScrollBar.Get()) a.y = bar->value();
    // The other axis keeps its current share, and the bars are not rewritten while one of them is
    // being moved.
    SetDragAmount(a.x, a.y, false);
    updatingBars_ = false;
}

void ScrollView::Start() {
    for (ScrollBar* bar : {horizontalScrollBar.Get(), verticalScrollBar.Get()})
        if (bar) bar->changed.Subscribe([this](Slider* s) { OnBarChanged(s); }, this);
    UpdateScrollbars();
}

void ScrollView::OnPointerDragStart(const PointerEvent&) {
    dragging_ = true;
    springing_ = false;
    velocity_ = {};
}

void ScrollView::OnPointerDrag(const PointerEvent& e) {
    Vec2 d = Allowed(e.delta);
    Scroll(d);
    // The floor on the frame time keeps the division finite. A drag of 10 units in 0.02 s gives
    // 500 units per second.
    float dt = std::max(engine().clock().deltaTime(), 1e-4f);
    velocity_ = d * (1.0f / dt);
    UpdateScrollbars();
}

void ScrollView::OnPointerDragEnd(const PointerEvent&) {
    dragging_ = false;
    if (momentumAmount <= 0) velocity_ = {};
    else velocity_ = velocity_ * std::min(momentumAmount, 1.0f);
    // With no speed left the spring starts here; otherwise Update starts it once the coasting
    // ends.
    if (restrictWithinPanel && velocity_.Length() < 0.01f) RestrictWithinBounds(false);
}

void ScrollView::Update() {
    // Handled before the early return, so the bars are refreshed even during a drag or when no
    // time passes.
    if (barsDirty_) {
        barsDirty_ = false;
        UpdateScrollbars();
    }
    float dt = engine().clock().deltaTime();
    if (dragging_ || dt <= 0) return;
    if (velocity_.Length() > 0.01f) {
        Scroll(velocity_ * dt);
        velocity_ = velocity_ * std::exp(-9.0f * dt);  // decays to nothing in about half a second
        if (velocity_.Length() < 1.0f) {
            velocity_ = {};
            if (restrictWithinPanel) RestrictWithinBounds(false);
        }
        UpdateScrollbars();
        // Coasting and springing do not share a frame; the spring waits until the velocity is
        // zero.
        return;
    }
    if (!springing_) return;
    Vec3 p = transform().localPosition();
    Vec2 cur{p.x, p.y};
    // The exponential makes the pull independent of frame rate: two steps of half the time cover
    // the same distance as one whole step.
    Vec2 next = cur + (springTarget_ - cur) * (1.0f - std::exp(-springStrength * dt));
    // The easing alone would approach the target without reaching it, so the last half unit is
    // jumped.
    if ((springTarget_ - next).Length() < 0.5f) {
        next = springTarget_;
        springing_ = false;
    }
    MoveRelative(next - cur);
    UpdateScrollbars();
}

}  // namespace engine
