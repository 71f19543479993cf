#pragma once
// Keeps the oxygen mask's breathing animation in step with the patient's: when shown, and
// again whenever the patient changes animation, the mask's clip takes the patient's time.
#include <string>

#include "engine/anim/Animation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ward {

class NS1A_SceneHandler;

class NS1A_FixMaskAnimation : public engine::Component {
public:
    engine::Handle<NS1A_SceneHandler> handlerReference;
    engine::Handle<engine::Animation> thisAnimation;
    std::string patientAnimation;
    std::string maskAnimation;

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Animation* Patient() const;
    void Align();
};

}  // namespace ward
