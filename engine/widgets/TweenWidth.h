#pragma once
// Tweens the width of the object's widget from `from` to `to`.
#include "engine/tween/Tween.h"

namespace engine {

class Widget;

class TweenWidth : public Tween {
public:
    float from = 100, to = 100;

    float value() const;
    void SetValue(float w);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenWidth* Begin(GameObject& go, float duration, float width);

protected:
    void OnUpdate(float factor, bool) override { SetValue(Lerp(from, to, factor)); }
};

}  // namespace engine
