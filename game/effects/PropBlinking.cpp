/*
 * Blinks a prop by writing its material's emission colour every frame. Starting takes the
 * material, sets a first colour and raises the flag that the frame update waits for. Stopping
 * lowers the flag and puts the emission out.
 */
#include "game/effects/PropBlinking.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/BlinkPulse.h"

namespace ward {

std::shared_ptr<engine::Material> PropBlinking::TakeMaterial() {
    auto* r = gameObject().GetComponent<engine::MeshRenderer>();
    if (!r || r->materialCount() == 0) {
        engine::Log::Error("{}: no MeshRenderer with a material to blink", DebugName());
        return nullptr;
    }
    return r->materialInstance(0);
}

void PropBlinking::Start() {
    if (blinkOnStart) StartBlinking();
    rateOfChange = 1 / iterationTime;
}

void PropBlinking::Begin(engine::Color color) {
    thisMaterial = TakeMaterial();
    if (!thisMaterial) return;
    thisMaterial->SetGlobalIllumination(engine::GlobalIllumination::None);
    blinkingColor = color;
    isBlinking = true;
    isGrowing = true;
}

void PropBlinking::Update() {
    if (!isBlinking || !thisMaterial) return;
    // Up 0.5 and down 0.5 is a travel of 1 per pulse, so a pulse of 1.5 s needs a rate of 1 / 1.5:
    // a frame of 0.03 s moves green by 0.02.
    float step = engine().clock().deltaTime() * rateOfChange;
    blinkingColor.g = BlinkPulse{0, 0.5f}.Step(blinkingColor.g, isGrowing, step);
    thisMaterial->SetColor("_EmissionColor", blinkingColor);
}

void PropBlinking::StopBlinking() {
    isBlinking = false;
    // Taken afresh, so a prop that was never started is blacked out too.
    thisMaterial = TakeMaterial();
    if (thisMaterial) thisMaterial->SetColor("_EmissionColor", engine::Color::Black());
}

}  // namespace ward
