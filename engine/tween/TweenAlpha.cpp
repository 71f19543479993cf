/*
 * Reads and writes only the alpha of the current colour, so another change to the tint survives
 * the fade.
 */
#include "engine/tween/TweenAlpha.h"

namespace engine {

float TweenAlpha::value() {
    ColorTarget* t = target();
    return t ? t->GetColor().a : 1.0f;
}

void TweenAlpha::SetValue(float alpha) {
    if (ColorTarget* t = target()) t->SetColor(t->GetColor().WithAlpha(alpha));
}

TweenAlpha* TweenAlpha::Begin(GameObject& go, float duration, float alpha) {
    auto* t = Tween::Begin<TweenAlpha>(go, duration);
    // Starting from the alpha shown now avoids a jump.
    t->from = t->value();
    t->to = alpha;
    return t;
}

}  // namespace engine
