#pragma once
// One clip in one player: where it is (time), how fast it goes, how much it counts (weight),
// and whether it plays (enabled). Time is not wrapped: a looping state's normalized time goes
// past 1 each cycle, and the wrap mode decides which pose that time shows.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Handle.h"

namespace engine {

class GameObject;

class AnimationState {
public:
    AnimationState(std::shared_ptr<const AnimationClip> clip, std::string name);

    float time = 0;      // seconds since the start of the clip
    float speed = 1;     // 0 holds the pose, negative plays backwards
    float weight = 0;
    bool enabled = false;
    int layer = 0;
    WrapMode wrapMode;   // from the clip; Default means the player's

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length(); }
    bool playing() const { return enabled; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
    void SetNormalizedTime(float n) { time = n * length(); }

    // Time inside the clip that the current time shows under `mode` (already resolved).
    float SampleTime(WrapMode mode) const;

    // A section [start, end] in normalized time; with loop, reaching end jumps back to start.
    bool hasSection() const { return sectionLoop_; }
    void SetSection(float startNormalized, float endNormalized, bool loop);
    void ClearSection() { sectionLoop_ = false; }

private:
    friend class Animation;
    void Rewind() { time = 0; }
    void StopNow();
    void FadeTo(float target, float seconds, bool stopAtZero);

    std::shared_ptr<const AnimationClip> clip_;
    std::string name_;
    // Cross-fade: the weight goes from fadeFrom_ to fadeTo_ in fadeLength_ seconds.
    bool fading_ = false;
    float fadeFrom_ = 0, fadeTo_ = 0, fadeLength_ = 0, fadeElapsed_ = 0;
    bool stopAtZero_ = false;
    bool endedThisFrame_ = false;
    bool sectionLoop_ = false;
    float sectionStart_ = 0, sectionEnd_ = 1;
    // Objects the clip's curves move, resolved on first use.
    std::vector<Handle<GameObject>> bindings_;
    std::vector<bool> missingLogged_;
};

}  // namespace engine
