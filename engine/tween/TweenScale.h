/*
 * Each update passes the interpolated scale through SetValue to the transform, while the two
 * override setters read the present scale back into an end point.
 */
#pragma once
// Scales the object's local scale from `from` to `to`.
#include "engine/tween/Tween.h"

namespace engine {

class TweenScale : public Tween {
public:
    // Both ends default to one, so an end left unset means unit scale.
    Vec3 from = Vec3::One(), to = Vec3::One();

    Vec3 value() const { return transform().localScale(); }
    void SetValue(Vec3 v) { transform().SetLocalScale(v); }

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenScale* Begin(GameObject& go, float duration, Vec3 scale);

protected:
    void OnUpdate(float factor, bool) override { SetValue(Lerp(from, to, factor)); }
};

}  // namespace engine
