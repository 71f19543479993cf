/*
 * Pulses the green of a prop's emission each frame while a flag is up, with a floor that can lie
 * above black. Starting takes the material and resets the colour; the update and the stop both
 * reuse that material. Stopping leaves a grey at the floor.
 */
#include "game/effects/PropBlinking1.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/BlinkPulse.h"

namespace ward {

void PropBlinking1::Start() {
    if (blinkOnStart) StartBlinking();
    rateOfChange = 1 / iterationTime;
}

void PropBlinking1::StartBlinking() {
    auto* r = gameObject().GetComponent<engine::MeshRenderer>();
    if (!r || r->materialCount() == 0) {
        engine::Log::Error("{}: no MeshRenderer with a material to blink", DebugName());
        // An earlier blink, if there is one, goes on with the material it already has.
        return;
    }
    thisMaterial = r->materialInstance(0);
    blinkingColor = engine::Color::Black();
    isBlinking = true;
    isGrowing = true;
}

void PropBlinking1::Update() {
    if (!isBlinking || !thisMaterial) return;
    float step = engine().clock().deltaTime() * rateOfChange;
    blinkingColor.g = BlinkPulse{minValue, 0.5f}.Step(blinkingColor.g, isGrowing, step);
    thisMaterial->SetColor("_EmissionColor", blinkingColor);
}

void PropBlinking1::StopBlinking() {
    isBlinking = false;
    // The material taken at start: a prop never started has nothing to rest.
    if (thisMaterial) thisMaterial->SetColor("_EmissionColor", {minValue, minValue, minValue, 1});
}

}  // namespace ward
