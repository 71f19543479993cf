#pragma once
// Tints the object's ColorTarget from `from` to `to`, alpha included.
#include "engine/tween/TweenColorBase.h"

namespace engine {

class TweenColor : public TweenColorBase {
public:
    Color from = Color::White(), to = Color::White();

    Color value();
    void SetValue(Color c);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenColor* Begin(GameObject& go, float duration, Color color);

protected:
    void OnUpdate(float factor, bool) override { SetValue(Lerp(from, to, factor)); }
};

}  // namespace engine
