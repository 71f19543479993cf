/*
 * Starts a scale tween from the object's present local scale to the given one.
 */
#include "engine/tween/TweenScale.h"

namespace engine {

TweenScale* TweenScale::Begin(GameObject& go, float duration, Vec3 scale) {
    auto* t = Tween::Begin<TweenScale>(go, duration);
    t->from = t->value();
    t->to = scale;
    return t;
}

}  // namespace engine
