/*
 * Carries out the storyline's stage directions: it points the camera, swaps the two bed set-ups,
 * runs the mask's loop and moves the flow on. SwitchBed sets patientIsSit, which
 * LookAt_PatientFace reads to choose its waypoint, so a face shot meant for the new set-up must
 * come after the switch.
 */
#include "game/scenarios/ns5a/NS5A_SceneHandler.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenPosition.h"
#include "game/core/Enums.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

namespace {

constexpr const char* kMaskClip = "Take 001";

// Skips an unset handle, so SwitchBed can show and hide the patients without testing each one.
void Show(const engine::Handle<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

void NS5A_SceneHandler::LookAt_Nurse() { LookAtWaypoint(nurseWaypoint, "nurse"); }
void NS5A_SceneHandler::LookAt_PatientFace() {
    if (patientIsSit) LookAtWaypoint(patientFaceSitWaypoint, "patient face (sitting)");
    else LookAtWaypoint(patientFaceLaydownWaypoint, "patient face (lying)");
}
void NS5A_SceneHandler::LookAt_PatientBody() { LookAtWaypoint(patientBodyWaypoint, "patient body"); }
void NS5A_SceneHandler::LookAt_ECG() { LookAtWaypoint(ecgWaypoint, "monitor"); }
void NS5A_SceneHandler::LookAt_Bed() { LookAtWaypoint(bedWaypoint, "bed"); }

void NS5A_SceneHandler::SetTalkAnimation(int dialogState) {
    // Only the nurse's own portrait makes her talk; any other dialog state puts her back to idle.
    if (nurseAnimation)
        nurseAnimation->CrossFade(dialogState == static_cast<int>(Enums::DialogPortrait::Nurse) ? "Talk" : "Idle");
}

// One set-up shows at a time: bed 1 is the emergency (model 2 lying flat), bed 2 the ward bed
// (model 1 sitting up). Each way shows its own model and hides the other, so the lying model
// never stays in the seated place on the way back.
void NS5A_SceneHandler::SwitchBed() {
    if (!bed1 || !bed2) {
        engine::Log::Error("{}: SwitchBed: a bed set-up is not set; nothing changes", DebugName());
        return;
    }
    // The new state comes from the bed object and not from the old flag. At the start bed 1 is
    // inactive, so the first call makes isBed1 true and shows it; the second call finds it active
    // and goes back to bed 2.
    isBed1 = !bed1->activeSelf();
    Show(bed1, isBed1);
    Show(bed2, !isBed1);
    if (isBed1) {
        Show(patientObj1, false);
        // The model is activated before its fade starts, so the clip is begun on a visible
        // patient.
        Show(patientObj2, true);
        if (patientAnimation2) patientAnimation2->CrossFade("IdleBreathing_Lay", 0.1f);
        if (patientTween) patientTween->PlayReverse();
        patientIsSit = false;
    } else {
        Show(patientObj1, true);
        Show(patientObj2, false);
        if (patientAnimation1) patientAnimation1->CrossFade("Painful_45Degree", 0.1f);
        if (patientTween) patientTween->PlayForward();
        patientIsSit = true;
    }
}

void NS5A_SceneHandler::PlayBagMaskAnime() {
    if (!bagMaskAnimation) {
        engine::Log::Error("{}: PlayBagMaskAnime: no mask animation", DebugName());
        return;
    }
    // Looping is set before the fade so that the one-second squeeze repeats until StopBagMaskAnime
    // ends it.
    bagMaskAnimation->SetWrapMode(engine::WrapMode::Loop);
    if (!bagMaskAnimation->CrossFade(kMaskClip, 0.3f))
        engine::Log::Error("{}: PlayBagMaskAnime: the mask has no clip \"{}\"", DebugName(), kMaskClip);
}

void NS5A_SceneHandler::StopBagMaskAnime() {
    if (bagMaskAnimation) bagMaskAnimation->Stop(kMaskClip);
}

void NS5A_SceneHandler::NextAction() {
    // Does nothing when there is no flow manager.
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->NextActionCallback();
}

void NS5A_SceneHandler::RegisterOperations(engine::OperationRegistry& registry) {
    using H = NS5A_SceneHandler;
    registry.Type<H>("NS5A_SceneHandler")
        .Base<SceneHandler>()
        .Op("LookAt_Nurse", &H::LookAt_Nurse)
        .Op("LookAt_PatientFace", &H::LookAt_PatientFace)
        .Op("LookAt_PatientBody", &H::LookAt_PatientBody)
        .Op("LookAt_ECG", &H::LookAt_ECG)
        .Op("LookAt_Bed", &H::LookAt_Bed)
        .Op("SetTalkAnimation", &H::SetTalkAnimation)
        .Op("SwitchBed", &H::SwitchBed)
        .Op("PlayBagMaskAnime", &H::PlayBagMaskAnime)
        .Op("StopBagMaskAnime", &H::StopBagMaskAnime)
        .Op("NextAction", &H::NextAction);
}

}  // namespace ward
