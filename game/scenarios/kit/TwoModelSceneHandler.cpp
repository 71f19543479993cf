/*
 * Carries out a scene's requests for camera views, talking staff, and the patient's posture and
 * clothes. The posture calls meet in Posture, which sets the clip and then matches the patient's
 * place and the bed to it. The bed is also the state that LookAt_PatientFace reads, so the view of
 * the face is right only after the bed has been adjusted.
 */
#include "game/scenarios/kit/TwoModelSceneHandler.h"

#include "engine/scene/GameObject.h"
#include "game/core/Enums.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/scenarios/kit/ScenarioKit.h"

namespace ward {

void TwoModelSceneHandler::Start() {
    SceneHandler::Start();
    if (fsm) fsm->GetObject("doctorGO").Set(doctorGO.Get());
}

void TwoModelSceneHandler::LookAt_Nurse() { LookAtWaypoint(nurseWaypoint, "nurse"); }
void TwoModelSceneHandler::LookAt_Doctor() { LookAtWaypoint(doctorWaypoint, "doctor"); }
void TwoModelSceneHandler::LookAt_PatientFace() {
    // Without a flat bed model this is false, and the sitting view is used.
    bool flat = bedFlat && bedFlat->activeSelf();
    LookAtWaypoint(flat ? patientFaceLaydownWaypoint : patientFaceSitWaypoint, flat ? "patient face (lying)" : "patient face (sitting)");
}
void TwoModelSceneHandler::LookAt_PatientBody() { LookAtWaypoint(patientBodyWaypoint, "patient body"); }
void TwoModelSceneHandler::LookAt_ECG() { LookAtWaypoint(ecgWaypoint, "monitoring"); }
void TwoModelSceneHandler::LookAt_Bed() { LookAtWaypoint(bedWaypoint, "bed"); }

// The doctor talks in state 2; otherwise the nurse talks in state 1 and a talking doctor stops.
void TwoModelSceneHandler::SetTalkAnimation(int dialogState) {
    StaffTalk(dialogState, nurseAnimation.Get(), doctorAnimation.Get());
}

void TwoModelSceneHandler::PatientGownChange(bool wearGown) { WearGown(wearGown); }

// PatientAnimSetLayPain, for example, fades to "LayPain", tweens the root to the lying place,
// shows the flat bed and hides the inclined one. The result of AnimSet is not used, so the bed
// changes even if the clip is missing.
void TwoModelSceneHandler::Posture(const char* anim, bool isFlat) {
    AnimSet(anim, kPostureFade);
    BedPatientAdjust(isFlat);
}

void TwoModelSceneHandler::PatientAnimSetSit() { Posture(ANIM_SIT, false); }
void TwoModelSceneHandler::PatientAnimSetSitPain() { Posture(ANIM_SIT_PAIN, false); }
void TwoModelSceneHandler::PatientAnimSetLayPain() { Posture(ANIM_LAY_PAIN, true); }

// The two bed models get opposite values, so one shows at a time when both are set; either may be
// absent.
void TwoModelSceneHandler::BedPatientAdjust(bool isFlat) {
    PlaceFor(isFlat);
    if (bedFlat) bedFlat->SetActive(isFlat);
    if (bedInclined) bedInclined->SetActive(!isFlat);
}

void TwoModelSceneHandler::OnBtnActionDone() {
    // Without a flow manager the press has no effect.
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::ActionDone);
}

}  // namespace ward
