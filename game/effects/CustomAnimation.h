#pragma once
// Plays a section of an animation clip, given in normalized times (0 = start, 1 = end), and
// repeats it under the Loop wrap mode; with any other wrap the clip runs on past the end of the
// section. The player does the looping, so the jump back happens in the frame that passes
// the end and the pose never shows beyond it. StopAnimation() lets the clip run on unlooped.
#include <string>

#include "engine/anim/Animation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ward {

class CustomAnimation : public engine::Component {
public:
    void PlayAnimationBetween(engine::Animation* anim, const std::string& name, float startTime, float endTime,
                              engine::WrapMode wrapMode);
    // For graphs: the object that carries the player and the wrap mode by name ("Loop", "Once",
    // "PingPong", "ClampForever", "Default"). A missing player or an unknown name is a log line.
    void PlayAnimationBetween(engine::GameObject* animated, const std::string& name, float startTime,
                              float endTime, const std::string& wrapMode);
    void StopAnimation();

    engine::Animation* anim() const { return _anim.Get(); }

protected:
    // Hidden, it stops looping (as a frame hook would); shown again, it loops on.
    void OnEnable() override;
    void OnDisable() override { Unloop(); }
    void OnDestroy() override { Unloop(); }

private:
    // The held state, if its player and clip still exist.
    engine::AnimationState* HeldState() const;
    void Unloop();

    engine::Handle<engine::Animation> _anim;
    engine::AnimationState* _state = nullptr;
    std::string _name;
    float _startTime = 0, _endTime = 1;
    engine::WrapMode _wrapMode = engine::WrapMode::Default;
};

}  // namespace ward
