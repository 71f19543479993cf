/*
 * Gives the story graph its scene-specific actions: pointing the camera at a waypoint, changing
 * the patient's breathing clip and making the staff talk. The scene builder fills the handles,
 * Start copies two of them into the state machine, and the graph then calls the methods by their
 * registered names. One flag, patientIsSit, links SitPatient to the choice of face waypoint.
 */
#include "game/scenarios/ns1a/NS1A_SceneHandler.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/Enums.h"
#include "game/scenarios/kit/ScenarioKit.h"

namespace ward {

void NS1A_SceneHandler::Start() {
    SceneHandler::Start();
    if (!fsm) return;
    // Objects set in the scene become graph variables here. The names are the graph's own: maskGO
    // goes in as "mask", without the suffix.
    fsm->GetObject("doctorGO").Set(doctorGO.Get());
    fsm->GetObject("mask").Set(maskGO.Get());
}

void NS1A_SceneHandler::LookAt_Nurse() { LookAtWaypoint(nurseWaypoint, "nurse"); }
void NS1A_SceneHandler::LookAt_Doctor() { LookAtWaypoint(doctorWaypoint, "doctor"); }
// The face is in a different place once the patient sits up, so SitPatient must be called before
// this for the camera to find it.
void NS1A_SceneHandler::LookAt_PatientFace() {
    if (patientIsSit) LookAtWaypoint(patientFaceSitWaypoint, "patient face (sitting)");
    else LookAtWaypoint(patientFaceLaydownWaypoint, "patient face (lying)");
}
void NS1A_SceneHandler::LookAt_PatientBody() { LookAtWaypoint(patientBodyWaypoint, "patient body"); }
void NS1A_SceneHandler::LookAt_ECG() { LookAtWaypoint(ecgWaypoint, "monitoring"); }
void NS1A_SceneHandler::LookAt_Bed() { LookAtWaypoint(bedWaypoint, "bed"); }

// Only the camera target changes; the posture comes with the bed and the animation.
void NS1A_SceneHandler::SitPatient() { patientIsSit = true; }

void NS1A_SceneHandler::SetPatientAnimation(int index) {
    // The player is looked up on the patient object, so patientGO must be set even when
    // patientAnimation is.
    engine::Animation* anim = patientGO ? patientGO->GetComponent<engine::Animation>() : nullptr;
    if (!anim) {
        engine::Log::Error("{}: SetPatientAnimation({}): the patient has no animation player", DebugName(), index);
        return;
    }
    // An index outside 0 to 2 is ignored without a log entry and the current clip goes on.
    switch (index) {
        case 0: anim->CrossFade("asthma_laydown"); break;
        case 1: anim->CrossFade("asthma"); break;
        case 2: anim->CrossFade("normal", 0.1f, engine::Animation::PlayMode::StopAll); break;
        default: break;
    }
}

void NS1A_SceneHandler::SetTalkAnimation(int dialogState) {
    StaffTalk(dialogState, nurseAnimation.Get(), doctorAnimation.Get());
}

void NS1A_SceneHandler::RegisterOperations(engine::OperationRegistry& registry) {
    using H = NS1A_SceneHandler;
    // The strings are what graphs store, so renaming a method is harmless but renaming a string
    // breaks the graphs that use it.
    registry.Type<H>("NS1A_SceneHandler")
        .Base<SceneHandler>()
        .Op("LookAt_Nurse", &H::LookAt_Nurse)
        .Op("LookAt_Doctor", &H::LookAt_Doctor)
        .Op("LookAt_PatientFace", &H::LookAt_PatientFace)
        .Op("LookAt_PatientBody", &H::LookAt_PatientBody)
        .Op("LookAt_ECG", &H::LookAt_ECG)
        .Op("LookAt_Bed", &H::LookAt_Bed)
        .Op("SitPatient", &H::SitPatient)
        .Op("SetPatientAnimation", &H::SetPatientAnimation)
        .Op("SetTalkAnimation", &H::SetTalkAnimation);
}

}  // namespace ward
