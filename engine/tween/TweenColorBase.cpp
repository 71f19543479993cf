/*
 * Resolves the colour target lazily and keeps the raw interface pointer beside a handle to its
 * component; the pointer is used only while the handle is live.
 */
#include "engine/tween/TweenColorBase.h"

#include "engine/platform/Log.h"

namespace engine {

void TweenColorBase::SetTarget(Component* target) {
    auto* ct = dynamic_cast<ColorTarget*>(target);
    // A wrong component leaves the previous target in place.
    if (target && !ct) {
        Log::Error("{}: {} cannot be tinted (it is not a ColorTarget)", DebugName(), target->DebugName());
        return;
    }
    target_ = target;
    cached_ = ct;
    warned_ = false;
}

ColorTarget* TweenColorBase::target() {
    // Once the component is gone, the lookup runs again.
    if (target_) return cached_;
    cached_ = gameObject().GetComponent<ColorTarget>();
    if (cached_) {
        target_ = dynamic_cast<Component*>(cached_);
        warned_ = false;
    } else if (!warned_) {
        warned_ = true;
        Log::Error("{}: no colour target on '{}' (add a renderer or a widget)", DebugName(), gameObject().Path());
    }
    return cached_;
}

}  // namespace engine
