#include "game/scenarios/ns2b/NS2B_SceneHandler.h"

#include <string>
#include <vector>

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/Enums.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/scenarios/kit/ScenarioKit.h"
#include "game/scenarios/ns2b/NS2B_PanelImgDesc.h"

namespace ward {

void NS2B_SceneHandler::Start() {
    SceneHandler::Start();
    if (fsm) fsm->GetObject("doctorGO").Set(doctorGO.Get());
}

void NS2B_SceneHandler::LookAt_Nurse() { LookAtWaypoint(nurseWaypoint, "nurse"); }
void NS2B_SceneHandler::LookAt_Doctor() { LookAtWaypoint(doctorWaypoint, "doctor"); }
void NS2B_SceneHandler::LookAt_PatientFace() {
    bool flat = bedFlat && bedFlat->activeSelf();
    LookAtWaypoint(flat ? patientFaceLaydownWaypoint : patientFaceSitWaypoint, flat ? "patient face (lying)" : "patient face (sitting)");
}
void NS2B_SceneHandler::LookAt_PatientBody() { LookAtWaypoint(patientBodyWaypoint, "patient body"); }
void NS2B_SceneHandler::LookAt_ECG() { LookAtWaypoint(ecgWaypoint, "monitoring"); }
void NS2B_SceneHandler::LookAt_Bed() { LookAtWaypoint(bedWaypoint, "bed"); }

// The doctor talks in state 2; otherwise the nurse talks in state 1 and a talking doctor stops.
void NS2B_SceneHandler::SetTalkAnimation(int dialogState) {
    StaffTalk(dialogState, nurseAnimation.Get(), doctorAnimation.Get());
}

void NS2B_SceneHandler::PatientGownChange(bool wearGown) { WearGown(wearGown); }

void NS2B_SceneHandler::PatientAnimSetSit() {
    AnimSet(ANIM_SIT, kPostureFade);
    BedPatientAdjust(false);
}
void NS2B_SceneHandler::PatientAnimSetSitPain() {
    AnimSet(ANIM_SIT_PAIN, kPostureFade);
    BedPatientAdjust(false);
}
void NS2B_SceneHandler::PatientAnimSetSitDrowsy() {
    AnimSet(ANIM_SIT_DROWSY, kPostureFade);
    BedPatientAdjust(false);
}
void NS2B_SceneHandler::PatientAnimSetLay() {
    AnimSet(ANIM_LAY, kPostureFade);
    BedPatientAdjust(true);
}
void NS2B_SceneHandler::PatientAnimSetLayPain() {
    AnimSet(ANIM_LAY_PAIN, kPostureFade);
    BedPatientAdjust(true);
}

void NS2B_SceneHandler::BedPatientAdjust(bool isFlat) {
    PlaceFor(isFlat);
    if (bedFlat) bedFlat->SetActive(isFlat);
    if (bedInclined) bedInclined->SetActive(!isFlat);
}

// A heading line, an empty line, then the paragraphs separated by empty lines. The phase texts
// are kept as written, their spelling corrected.
void NS2B_SceneHandler::Phase(const char* heading, std::vector<std::string> frames, const char* text) {
    if (!panelImgDesc) {
        engine::Log::Error("{}: no description panel for the phase \"{}\"", DebugName(), heading);
        return;
    }
    panelImgDesc->ImgSetup(std::string(heading) + "\n\n" + text, frames);
}

void NS2B_SceneHandler::ImgAnimSetObstruction() {
    Phase("Obstruction Phase", {"AppendixObs2"},
          "Obstruction of the proximal lumen of the appendix is apparent in the acutely inflamed appendices.\n\n"
          "The obstruction is often caused by fecalith or other obstructive material such as stones, foreign body, "
          "inflammation and tumour.");
}

void NS2B_SceneHandler::ImgAnimSetDistention() {
    Phase("Distention Phase", {"AppendixObs2", "AppendixDistention"},
          "Following obstruction, the appendix becomes distended with fluid secreted by its mucosa. This causes the "
          "pressure within the lumen of the appendix to increase, thus impairing its blood supply. This further leads to "
          "oedema, ulceration and infection.");
}

void NS2B_SceneHandler::ImgAnimSetNecrosis() {
    Phase("Necrosis Phase", {"AppendixDistention", "AppendixNecrosis"},
          "As the purulent exudate forms, it is filled with pus and causes further distention. If treatment is not initiated "
          "within 24 to 36 hours, tissue necrosis and gangrene lead to perforation. Infected contents of the appendix spill "
          "into the abdomen resulting in bacterial peritonitis.");
}

void NS2B_SceneHandler::OnBtnActionDone() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::ActionDone);
}

void NS2B_SceneHandler::RegisterOperations(engine::OperationRegistry& registry) {
    using H = NS2B_SceneHandler;
    registry.Type<H>("NS2B_SceneHandler")
        .Base<SceneHandler>()
        .Op("LookAt_Nurse", &H::LookAt_Nurse)
        .Op("LookAt_Doctor", &H::LookAt_Doctor)
        .Op("LookAt_PatientFace", &H::LookAt_PatientFace)
        .Op("LookAt_PatientBody", &H::LookAt_PatientBody)
        .Op("LookAt_ECG", &H::LookAt_ECG)
        .Op("LookAt_Bed", &H::LookAt_Bed)
        .Op("SetTalkAnimation", &H::SetTalkAnimation)
        .Op("PatientGownChange", &H::PatientGownChange)
        .Op("PatientAnimSetSit", &H::PatientAnimSetSit)
        .Op("PatientAnimSetSitPain", &H::PatientAnimSetSitPain)
        .Op("PatientAnimSetSitDrowsy", &H::PatientAnimSetSitDrowsy)
        .Op("PatientAnimSetLay", &H::PatientAnimSetLay)
        .Op("PatientAnimSetLayPain", &H::PatientAnimSetLayPain)
        .Op("BedPatientAdjust", &H::BedPatientAdjust)
        .Op("ImgAnimSetObstruction", &H::ImgAnimSetObstruction)
        .Op("ImgAnimSetDistention", &H::ImgAnimSetDistention)
        .Op("ImgAnimSetNecrosis", &H::ImgAnimSetNecrosis)
        .Op("OnBtnActionDone", &H::OnBtnActionDone);
}

}  // namespace ward
