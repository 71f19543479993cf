#pragma once
// Frame time for one engine: scaled and unscaled, with the fixed physics step.

namespace engine {

class Clock {
public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;  // a stall is not replayed as many steps

    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float fixedDeltaTime() const { return kFixedStep; }
    double fixedTime() const { return fixedTime_; }
    long frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    // Starts a frame; returns how many fixed steps are due.
    int BeginFrame(float dt);
    void AdvanceFixed() { fixedTime_ += kFixedStep; }
    void EndFrame() {
        ++frameCount_;
        inFrame_ = false;
    }
    // The last frame already begun: work requested between frames waits for the next one only.
    long CurrentFrame() const { return inFrame_ ? frameCount_ : frameCount_ - 1; }

private:
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    double accumulator_ = 0;
    float timeScale_ = 1;
    long frameCount_ = 0;
    bool inFrame_ = false;
};

}  // namespace engine
