/*
 * Reads and writes the height of the widget on the tweened object, and starts such tweens.
 */
#include "engine/widgets/TweenHeight.h"

#include "engine/widgets/Widget.h"

namespace engine {

float TweenHeight::value() const {
    const Widget* w = gameObject().GetComponent<Widget>();
    return w ? w->height() : 0;
}

void TweenHeight::SetValue(float v) {
    if (Widget* w = gameObject().GetComponent<Widget>()) w->SetHeight(v);
}

TweenHeight* TweenHeight::Begin(GameObject& go, float duration, float height) {
    auto* t = Tween::Begin<TweenHeight>(go, duration);
    // Starting from the current height avoids a jump; without a widget this is 0.
    t->from = t->value();
    t->to = height;
    return t;
}

}  // namespace engine
