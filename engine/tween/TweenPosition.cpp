/*
 * Writes a position interpolated between from and to on each update; worldSpace selects the space
 * for reading and writing alike.
 */
#include "engine/tween/TweenPosition.h"

namespace engine {

Vec3 TweenPosition::value() const { return worldSpace ? transform().position() : transform().localPosition(); }

void TweenPosition::SetValue(Vec3 v) {
    if (worldSpace) transform().SetPosition(v);
    else transform().SetLocalPosition(v);
}

void TweenPosition::OnUpdate(float factor, bool) { SetValue(Lerp(from, to, factor)); }

TweenPosition* TweenPosition::Begin(GameObject& go, float duration, Vec3 position, bool worldSpace) {
    auto* t = Tween::Begin<TweenPosition>(go, duration);
    // Must precede value(), which picks the space to read by this flag.
    t->worldSpace = worldSpace;
    t->from = t->value();
    t->to = position;
    return t;
}

}  // namespace engine
