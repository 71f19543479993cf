#pragma once
// Keeps the oxygen mask's breathing animation in step with the patient's (the shared
// PropClipFollower, with the patient's player from the scene handler).
#include "engine/scene/Handle.h"
#include "game/ward/PropClipFollower.h"

namespace ward {

class NS1A_SceneHandler;

class NS1A_FixMaskAnimation : public PropClipFollower {
public:
    engine::Handle<NS1A_SceneHandler> handlerReference;
    std::string& maskAnimation = propsAnimation;

protected:
    engine::Animation* PatientPlayer() const override;
};

}  // namespace ward
