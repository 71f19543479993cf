#pragma once
// Shared part of the alpha and colour tweens: finds the object's ColorTarget (its first
// component that implements it, or one set explicitly) and logs once when there is none.
// Without a target the tween still runs and finishes, so a flow waiting for it goes on.
#include "engine/render/ColorTarget.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenColorBase : public Tween {
public:
    // `target` must be a component that implements ColorTarget; null goes back to the default.
    void SetTarget(Component* target);
    ColorTarget* target();

private:
    Handle<Component> target_;
    ColorTarget* cached_ = nullptr;
    bool warned_ = false;
};

}  // namespace engine
