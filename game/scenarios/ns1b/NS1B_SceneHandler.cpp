/*
 * Carries out the operations the story calls by name in the NS1B scene. Start hands the doctor's
 * object to the story; the other methods pass each call on to a shared helper, the patient's
 * animation or the flow manager and keep no state of their own. The waypoints and animations they
 * use are handles that BuildNS1BScene fills in before it starts the storyline.
 */
#include "game/scenarios/ns1b/NS1B_SceneHandler.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/Enums.h"
#include "game/scenarios/kit/ScenarioKit.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

void NS1B_SceneHandler::Start() {
    // The base Start runs first and fsm is read after it; without an fsm the doctor is not handed
    // over.
    SceneHandler::Start();
    if (fsm) fsm->GetObject("doctorGO").Set(doctorGO.Get());
}

void NS1B_SceneHandler::LookAt_Nurse() { LookAtWaypoint(nurseWaypoint, "nurse"); }
void NS1B_SceneHandler::LookAt_Doctor() { LookAtWaypoint(doctorWaypoint, "doctor"); }
// She is sitting up whenever the story looks at her face.
void NS1B_SceneHandler::LookAt_PatientFace() { LookAtWaypoint(patientFaceSitWaypoint, "patient face"); }
void NS1B_SceneHandler::LookAt_PatientBody() { LookAtWaypoint(patientBodyWaypoint, "patient body"); }
void NS1B_SceneHandler::LookAt_ECG() { LookAtWaypoint(ecgWaypoint, "monitoring"); }
void NS1B_SceneHandler::LookAt_Bed() { LookAtWaypoint(bedWaypoint, "bed"); }

// A missing animation or a CrossFade that returns false is logged and goes no further, so the
// calling operation still returns normally.
void NS1B_SceneHandler::Posture(const char* clip) {
    engine::Animation* anim = patientAnimation.Get();
    if (!anim || !anim->CrossFade(clip, kPostureFade))
        engine::Log::Error("{}: the patient cannot play \"{}\"", DebugName(), clip);
}

void NS1B_SceneHandler::PatientAnimSetSit() { Posture("SitDown"); }
void NS1B_SceneHandler::PatientAnimSetNormal() { Posture("LieDown"); }
void NS1B_SceneHandler::PatientAnimSetBreathless() { Posture("SitDownPain"); }
// Plays the same clip as PatientAnimSetBreathless, so the two postures look alike.
void NS1B_SceneHandler::PatientAnimSetDeteoriate() { Posture("SitDownPain"); }

void NS1B_SceneHandler::SetTalkAnimation(int dialogState) {
    StaffTalk(dialogState, nurseAnimation.Get(), doctorAnimation.Get());
}

void NS1B_SceneHandler::OnBtnActionDone() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::ActionDone);
}

void NS1B_SceneHandler::RegisterOperations(engine::OperationRegistry& registry) {
    using H = NS1B_SceneHandler;
    // The strings are the names the story uses: a method can be renamed freely, a string only
    // together with the graph.
    registry.Type<H>("NS1B_SceneHandler")
        .Base<SceneHandler>()
        .Op("LookAt_Nurse", &H::LookAt_Nurse)
        .Op("LookAt_Doctor", &H::LookAt_Doctor)
        .Op("LookAt_PatientFace", &H::LookAt_PatientFace)
        .Op("LookAt_PatientBody", &H::LookAt_PatientBody)
        .Op("LookAt_ECG", &H::LookAt_ECG)
        .Op("LookAt_Bed", &H::LookAt_Bed)
        .Op("PatientAnimSetSit", &H::PatientAnimSetSit)
        .Op("PatientAnimSetNormal", &H::PatientAnimSetNormal)
        .Op("PatientAnimSetBreathless", &H::PatientAnimSetBreathless)
        .Op("PatientAnimSetDeteoriate", &H::PatientAnimSetDeteoriate)
        .Op("SetTalkAnimation", &H::SetTalkAnimation)
        .Op("OnBtnActionDone", &H::OnBtnActionDone);
}

}  // namespace ward
