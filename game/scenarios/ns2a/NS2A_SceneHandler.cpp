#include "game/scenarios/ns2a/NS2A_SceneHandler.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/Enums.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/scenarios/ns2a/NS2A_QuizDragDropAns.h"
#include "game/scenarios/kit/ScenarioKit.h"

namespace ward {

void NS2A_SceneHandler::Start() {
    SceneHandler::Start();
    if (fsm) fsm->GetObject("doctorGO").Set(doctorGO.Get());
}

void NS2A_SceneHandler::LookAt_Nurse() { LookAtWaypoint(nurseWaypoint, "nurse"); }
void NS2A_SceneHandler::LookAt_Doctor() { LookAtWaypoint(doctorWaypoint, "doctor"); }
void NS2A_SceneHandler::LookAt_PatientFace() {
    bool flat = bedFlat && bedFlat->activeSelf();
    LookAtWaypoint(flat ? patientFaceLaydownWaypoint : patientFaceSitWaypoint, "patient face");
}
void NS2A_SceneHandler::LookAt_PatientBody() { LookAtWaypoint(patientBodyWaypoint, "patient body"); }
void NS2A_SceneHandler::LookAt_ECG() { LookAtWaypoint(ecgWaypoint, "monitoring"); }
void NS2A_SceneHandler::LookAt_Bed() { LookAtWaypoint(bedWaypoint, "bed"); }

void NS2A_SceneHandler::BedPatientAdjust(bool isFlat) {
    PlaceFor(isFlat);
    if (bedFlat) bedFlat->SetActive(isFlat);
    if (bedInclined) bedInclined->SetActive(!isFlat);
}

void NS2A_SceneHandler::PatientAnimSetSit() {
    AnimSet(ANIM_SIT, kPostureFade);
    BedPatientAdjust(false);
}

// Both models, so the one shown sits in pain too whichever it is.
void NS2A_SceneHandler::PatientAnimSetSitPain() {
    AnimSet(ANIM_SIT_PAIN, kPostureFade);
    BedPatientAdjust(false);
}

// Lying down she is always in pain: "LayPain", as for PatientAnimSetLayPain.
void NS2A_SceneHandler::PatientAnimSetLay() {
    AnimSet(ANIM_LAY_PAIN, kPostureFade);
    BedPatientAdjust(true);
}

void NS2A_SceneHandler::PatientAnimSetLayPain() {
    AnimSet(ANIM_LAY_PAIN, kPostureFade);
    BedPatientAdjust(true);
}

void NS2A_SceneHandler::PatientGownChange(bool wearGown) { WearGown(wearGown); }

void NS2A_SceneHandler::SetTalkAnimation(int dialogState) {
    StaffTalk(dialogState, nurseAnimation.Get(), doctorAnimation.Get());
}

void NS2A_SceneHandler::OnBtnActionDone() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::ActionDone);
}

void NS2A_SceneHandler::QuizDragDropAttrSet(int idx) {
    if (idx < 0 || idx >= static_cast<int>(quizDragDropAttr.size())) {
        engine::Log::Error("{}: no answer-matching exercise {} (there are {}); the previous one stays", DebugName(), idx,
                           quizDragDropAttr.size());
        return;
    }
    if (!quizDragDropPanel) {
        engine::Log::Error("{}: no answer-matching panel; exercise {} not set", DebugName(), idx);
        return;
    }
    // Each set is scored under its own name: "matching1", "matching2", ...
    quizDragDropPanel->exercise = "matching" + std::to_string(idx + 1);
    quizDragDropPanel->QuizAttrSet(quizDragDropAttr[static_cast<std::size_t>(idx)]);
}

void NS2A_SceneHandler::RegisterOperations(engine::OperationRegistry& registry) {
    using H = NS2A_SceneHandler;
    registry.Type<H>("NS2A_SceneHandler")
        .Base<SceneHandler>()
        .Op("LookAt_Nurse", &H::LookAt_Nurse)
        .Op("LookAt_Doctor", &H::LookAt_Doctor)
        .Op("LookAt_PatientFace", &H::LookAt_PatientFace)
        .Op("LookAt_PatientBody", &H::LookAt_PatientBody)
        .Op("LookAt_ECG", &H::LookAt_ECG)
        .Op("LookAt_Bed", &H::LookAt_Bed)
        .Op("PatientGownChange", &H::PatientGownChange)
        .Op("PatientAnimSetSit", &H::PatientAnimSetSit)
        .Op("PatientAnimSetSitPain", &H::PatientAnimSetSitPain)
        .Op("PatientAnimSetLay", &H::PatientAnimSetLay)
        .Op("PatientAnimSetLayPain", &H::PatientAnimSetLayPain)
        .Op("BedPatientAdjust", &H::BedPatientAdjust)
        .Op("SetTalkAnimation", &H::SetTalkAnimation)
        .Op("OnBtnActionDone", &H::OnBtnActionDone)
        .Op("QuizDragDropAttrSet", &H::QuizDragDropAttrSet);
}

}  // namespace ward
