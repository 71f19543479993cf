#pragma once
// Fades the alpha of the object's ColorTarget from `from` to `to`; the colour stays.
#include "engine/tween/TweenColorBase.h"

namespace engine {

class TweenAlpha : public TweenColorBase {
public:
    float from = 1, to = 1;

    float value();
    void SetValue(float alpha);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenAlpha* Begin(GameObject& go, float duration, float alpha);

protected:
    void OnUpdate(float factor, bool) override { SetValue(Lerp(from, to, factor)); }
};

}  // namespace engine
