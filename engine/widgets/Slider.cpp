/*
 * Turns a press or drag position along the track into a value from 0 to 1 and shows it on the
 * foreground and thumb. Pointer events go through FromPointer and the virtual PointerToValue into
 * SetValue, which updates the visuals before it notifies.
 */
#include "engine/widgets/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Widget.h"

namespace engine {

void Slider::Awake() {
    // The full length is measured before UpdateVisuals first shortens the foreground; while it is
    // negative, UpdateVisuals leaves the foreground's size alone.
    if (Widget* f = foreground.Get(); f && fullLength_ < 0)
        fullLength_ = direction == Direction::Horizontal ? f->width() : f->height();
    UpdateVisuals();
}

void Slider::SetValue(float v, bool notify) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (numberOfSteps > 1) {
        float steps = static_cast<float>(numberOfSteps - 1);
        // With 5 steps the stops are 0, 0.25, 0.5, 0.75 and 1, so 0.6 becomes round(2.4) / 4 =
        // 0.5.
        v = std::round(v * steps) / steps;
    }
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (!notify) return;
    // The loop runs over a copy, so a callback may change onChange.
    auto calls = onChange;
    for (const Callback& c : calls) c();
    changed.Raise(this);
}

void Slider::FromPointer(const PointerEvent& e) {
    Widget* w = gameObject().GetComponent<Widget>();
    if (!w) return;
    Rect r = w->worldRect();
    float t = direction == Direction::Horizontal ? (r.width() > 0 ? (e.position.x - r.xMin) / r.width() : 0)
                                                 : (r.height() > 0 ? (e.position.y - r.yMin) / r.height() : 0);
    SetValue(PointerToValue(t));
}

void Slider::UpdateVisuals() {
    if (Widget* f = foreground.Get()) {
        if (auto* s = dynamic_cast<Sprite*>(f); s && s->type() == Sprite::Type::Filled) s->SetFillAmount(value_);
        else if (fullLength_ >= 0) {
            if (direction == Direction::Horizontal) f->SetWidth(fullLength_ * value_);
            else f->SetHeight(fullLength_ * value_);
        }
    }
    Widget* track = gameObject().GetComponent<Widget>();
    if (GameObject* th = thumb.Get(); th && track) {
        Rect r = track->localRect();
        Vec3 p = th->transform().localPosition();
        if (direction == Direction::Horizontal) p.x = r.xMin + value_ * r.width();
        else p.y = r.yMin + value_ * r.height();
        th->transform().SetLocalPosition(p);
    }
}

}  // namespace engine
