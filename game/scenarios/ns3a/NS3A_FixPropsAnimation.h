#pragma once
// Keeps a prop that moves with the patient (the body vest, the oxygen prongs) in step with her
// clip: the shared PropClipFollower, with the patient's player from the scene handler.
#include "engine/scene/Handle.h"
#include "game/ward/PropClipFollower.h"

namespace ward {

class NS3A_SceneHandler;

class NS3A_FixPropsAnimation : public PropClipFollower {
public:
    engine::Handle<NS3A_SceneHandler> handlerReference;

protected:
    engine::Animation* PatientPlayer() const override;
};

}  // namespace ward
