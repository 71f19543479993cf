#pragma once
// Tweens the height of the object's widget from `from` to `to`.
#include "engine/tween/Tween.h"

namespace engine {

class Widget;

class TweenHeight : public Tween {
public:
    float from = 100, to = 100;

    float value() const;
    void SetValue(float h);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenHeight* Begin(GameObject& go, float duration, float height);

protected:
    void OnUpdate(float factor, bool) override { SetValue(Lerp(from, to, factor)); }
};

}  // namespace engine
