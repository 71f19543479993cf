/*
 * Reads and writes the width of the widget on the tweened object, and starts such tweens.
 */
#include "engine/widgets/TweenWidth.h"

#include "engine/widgets/Widget.h"

namespace engine {

float TweenWidth::value() const {
    const Widget* w = gameObject().GetComponent<Widget>();
    return w ? w->width() : 0;
}

void TweenWidth::SetValue(float v) {
    if (Widget* w = gameObject().GetComponent<Widget>()) w->SetWidth(v);
}

TweenWidth* TweenWidth::Begin(GameObject& go, float duration, float width) {
    auto* t = Tween::Begin<TweenWidth>(go, duration);
    // Starting from the current width avoids a jump; without a widget this is 0.
    t->from = t->value();
    t->to = width;
    return t;
}

}  // namespace engine
