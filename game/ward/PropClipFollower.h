#pragma once
// Keeps a prop's animation clock in step with the patient's (a mask or a vest that breathes
// with her): when shown, and again whenever the patient changes clip, the prop's playing clip
// takes the time of the patient's. A scenario's component derives from it and says where the
// patient's player is (its scene handler's field).
#include <string>

#include "engine/anim/Animation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ward {

class PropClipFollower : public engine::Component {
public:
    engine::Handle<engine::Animation> thisAnimation;
    std::string patientAnimation;  // the patient's clip being matched
    std::string propsAnimation;    // the prop's

protected:
    void OnEnable() override;
    void Update() override;
    virtual engine::Animation* PatientPlayer() const = 0;

private:
    void Align();
};

}  // namespace ward
