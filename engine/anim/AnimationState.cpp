/*
 * Holds the time mapping, stop and fade setup of a single state. The setters only record values;
 * Animation::Advance steps them each frame.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The clip must not be null. wrapMode is declared before clip_, so it is read before the pointer
// is moved away.
AnimationState::AnimationState(std::shared_ptr<const AnimationClip> clip, std::string name)
    : wrapMode(clip->wrapMode()), clip_(std::move(clip)), name_(std::move(name)) {}

float AnimationState::SampleTime(WrapMode mode) const {
    float len = length();
    if (len <= 0) return 0;
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of the time, so with length 2, -0.5 is shifted to 1.5.
            float t = std::fmod(time, len);
            return t < 0 ? t + len : t;
        }
        case WrapMode::PingPong: {
            // One cycle is there and back: with length 2, time 3 shows 1.
            float t = std::fmod(time, 2 * len);
            if (t < 0) t += 2 * len;
            return t > len ? 2 * len - t : t;
        }
        default:
            return std::clamp(time, 0.0f, len);
    }
}

void AnimationState::SetSection(float startNormalized, float endNormalized, bool loop) {
    sectionStart_ = startNormalized;
    sectionEnd_ = endNormalized;
    sectionLoop_ = loop;
}

// Speed, layer and wrap mode survive a stop.
void AnimationState::StopNow() {
    enabled = false;
    time = 0;
    weight = 0;
    fading_ = false;
    sectionLoop_ = false;
}

void AnimationState::FadeTo(float target, float seconds, bool stopAtZero) {
    fading_ = true;
    fadeFrom_ = weight;
    fadeTo_ = target;
    fadeLength_ = seconds;
    fadeElapsed_ = 0;
    stopAtZero_ = stopAtZero;
}

}  // namespace engine
