#pragma once
// Remembers that the opening splash fade has ended.
#include "engine/scene/Component.h"

namespace ward {

class SplashScreenControl : public engine::Component {
public:
    bool isFinished = false;

    // Bound to the end of the splash fade.
    void OnFinished_TweenAlpha() { isFinished = true; }
    bool IsFinished() const { return isFinished; }
};

}  // namespace ward
