#pragma once
// A "busy" dial: turns by angleToRotate degrees about the view axis every timeToRotate
// seconds (with the defaults: 30-degree steps clockwise, one turn in 1.2 s).
#include "engine/scene/Component.h"

namespace ward {

class LoadingDial : public engine::Component {
public:
    float angleToRotate = -30;
    float timeToRotate = 0.1f;
    float curTime = 0;

protected:
    void Update() override;
};

}  // namespace ward
