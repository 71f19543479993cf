#include "engine/time/Clock.h"

#include <algorithm>

namespace engine {

int Clock::BeginFrame(float dt) {
    inFrame_ = true;
    dt = std::clamp(dt, 0.0f, kMaxFrameTime);
    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * timeScale_;
    unscaledTime_ += dt;
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
    int steps = 0;
    // A small tolerance keeps 0.02 s frames from losing a step to rounding.
    while (accumulator_ + 1e-9 >= kFixedStep) {
        accumulator_ -= kFixedStep;
        ++steps;
    }
    return steps;
}

}  // namespace engine
