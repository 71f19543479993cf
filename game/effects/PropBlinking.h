#pragma once
// Makes a 3D prop glow to show the student what to touch: pulses the green channel of its
// material's emission colour between 0 and 0.5, one full pulse every `iterationTime` seconds.
// Started black the glow is green; started red it moves between red and orange. Stopping
// leaves the emission black.
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace ward {

class PropBlinking : public engine::Component {
public:
    bool blinkOnStart = false;
    bool isBlinking = false;
    bool isGrowing = true;
    engine::Color blinkingColor = engine::Color::Black();
    std::shared_ptr<engine::Material> thisMaterial;
    float iterationTime = 1.5f;
    float rateOfChange = 1 / 1.5f;

    void StartBlinking() { Begin(engine::Color::Black()); }
    void StartBlinkingRed() { Begin({1, 0, 0, 1}); }
    void StopBlinking();

protected:
    void Start() override;
    void Update() override;

private:
    void Begin(engine::Color color);
    // The renderer's own material instance; null and a log line without a renderer.
    std::shared_ptr<engine::Material> TakeMaterial();
};

}  // namespace ward
