/*
 * Reads and writes the whole colour through the target; without one, reads give white and writes
 * do nothing.
 */
#include "engine/tween/TweenColor.h"

namespace engine {

Color TweenColor::value() {
    ColorTarget* t = target();
    return t ? t->GetColor() : Color::White();
}

void TweenColor::SetValue(Color c) {
    if (ColorTarget* t = target()) t->SetColor(c);
}

TweenColor* TweenColor::Begin(GameObject& go, float duration, Color color) {
    auto* t = Tween::Begin<TweenColor>(go, duration);
    // Continues from the colour shown now.
    t->from = t->value();
    t->to = color;
    return t;
}

}  // namespace engine
