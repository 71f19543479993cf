/*
 * Runs the bed exercise from being shown to being judged. Enabling it reopens the verdict gate and
 * fetches both beds' materials, which Update then pulses. Whether bed1 is active decides
 * everything, and isBed1 is only a record of it. The student's SwitchBed passes through the gate,
 * while SetBedUp does not, so the bed can still be set after the verdict.
 */
#include "game/scenarios/ns1a/NS1A_BedAdjustmentControl.h"

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Label.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

namespace {

std::shared_ptr<engine::Material> OwnMaterial(const engine::Handle<engine::GameObject>& bed) {
    auto* r = bed ? bed->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!r) return nullptr;
    auto m = r->materialInstance();
    m->SetGlobalIllumination(engine::GlobalIllumination::None);  // so the glow shows at once
    return m;
}

}  // namespace

void NS1A_BedAdjustmentControl::OnEnable() {
    blinkingColor = engine::Color::Black();
    isGrowing = true;
    verdict_.Reset();
    bed1Material = OwnMaterial(bed1);
    bed2Material = OwnMaterial(bed2);
    if (!bed1Material || !bed2Material) engine::Log::Error("{}: a bed has no renderer; it will not glow", DebugName());
    UpdateCaption();
}

void NS1A_BedAdjustmentControl::UpdateCaption() {
    if (switchLabel) switchLabel->SetText(FlatBedShown() ? raiseCaption : lowerCaption);
}

void NS1A_BedAdjustmentControl::Update() {
    float d = engine().clock().deltaTime() * rate;
    // The direction turns before a step that would pass 0.5 or drop below 0. At the default rate
    // of two thirds a second, the green takes about 0.75 seconds each way.
    if ((isGrowing && blinkingColor.g + d > 0.5f) || (!isGrowing && blinkingColor.g - d < 0)) isGrowing = !isGrowing;
    blinkingColor.g += isGrowing ? d : -d;
    SetEmission(blinkingColor);
}

// The beds can stay in view after the exercise is hidden, so the glow is put out here.
void NS1A_BedAdjustmentControl::OnDisable() { SetEmission(engine::Color::Black()); }

void NS1A_BedAdjustmentControl::SetEmission(engine::Color c) {
    for (auto& m : {bed1Material, bed2Material})
        if (m) m->SetColor("_EmissionColor", c);
}

bool NS1A_BedAdjustmentControl::FlatBedShown() const { return bed1 && bed1->activeSelf(); }

void NS1A_BedAdjustmentControl::SwitchBed() {
    if (verdict_.Open()) Switch();
}

void NS1A_BedAdjustmentControl::Switch() {
    if (!bed1 || !bed2) {
        engine::Log::Error("{}: SwitchBed needs both beds", DebugName());
        return;
    }
    // Read once before the beds are toggled, because FlatBedShown looks at bed1 and would give the
    // opposite answer after the next line.
    bool raise = FlatBedShown();
    bed1->SetActive(!raise);
    bed2->SetActive(raise);
    if (patientAnimation) patientAnimation->CrossFade(raise ? "asthma" : "asthma_laydown", 0.1f);
    // Forward to the upright place when raising, backward to the lying one when lowering, in step
    // with the clip above.
    if (patientTween) patientTween->Play(raise);
    isBed1 = FlatBedShown();
    UpdateCaption();
}

// Decided from the bed actually shown, not from the record: the record is false until the
// first switch, which would raise a flat bed on SetBedUp(false).
void NS1A_BedAdjustmentControl::SetBedUp(bool isUp) {
    isBed1 = FlatBedShown();
    // The bed is in the wrong position exactly when the two flags agree: up is wanted and the flat
    // bed shows, or down is wanted and the raised one shows.
    if (isUp == isBed1) Switch();
}

void NS1A_BedAdjustmentControl::OnClick_NextButton() {
    if (!verdict_.Open()) return;
    // The gate closes before the flow is told, so a tap arriving during the callback is not
    // judged.
    verdict_.Final();
    isBed1 = FlatBedShown();
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (!flow) return;
    if (isBed1) flow->WrongAnswerCallback();
    else flow->CorrectAnswerCallback();
}

void NS1A_BedAdjustmentControl::RegisterOperations(engine::OperationRegistry& registry) {
    using B = NS1A_BedAdjustmentControl;
    registry.Type<B>("NS1A_BedAdjustmentControl")
        .Op("SetBedUp", &B::SetBedUp)
        .Op("SwitchBed", &B::SwitchBed)
        .Op("OnClick_NextButton", &B::OnClick_NextButton);
}

}  // namespace ward
