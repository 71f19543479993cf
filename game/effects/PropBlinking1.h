#pragma once
// A blinking prop that never goes dark: after its first rise from 0 the green channel pulses
// between `minValue` and 0.5, and on stop the prop keeps a grey of `minValue`. Leaves the
// material's global-illumination flags as they are.
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace ward {

class PropBlinking1 : public engine::Component {
public:
    bool blinkOnStart = false;
    bool isBlinking = false;
    bool isGrowing = true;
    engine::Color blinkingColor = engine::Color::Black();
    std::shared_ptr<engine::Material> thisMaterial;
    float iterationTime = 1.5f;
    float rateOfChange = 1 / 1.5f;
    float minValue = 0;

    void StartBlinking();
    void StopBlinking();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace ward
