#pragma once
// Moves the object's local position (or world position with `worldSpace`) from `from` to `to`.
#include "engine/tween/Tween.h"

namespace engine {

class TweenPosition : public Tween {
public:
    Vec3 from{}, to{};
    bool worldSpace = false;

    Vec3 value() const;
    void SetValue(Vec3 v);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    // From where the object stands now to `position`.
    static TweenPosition* Begin(GameObject& go, float duration, Vec3 position, bool worldSpace = false);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace engine
