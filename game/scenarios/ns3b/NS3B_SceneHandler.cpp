/*
 * Carries out the camera, pose and talk steps of the NS3B story, which are offered by name through
 * RegisterOperations. SwitchBed seats the patient and sets patientIsSit, and LookAt_PatientFace
 * reads that flag to pick its waypoint.
 */
#include "game/scenarios/ns3b/NS3B_SceneHandler.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenPosition.h"
#include "game/core/Enums.h"

namespace ward {

void NS3B_SceneHandler::Start() {
    SceneHandler::Start();
    (void)isBed1;
    // The doctor is handed over as a variable of the state machine, so without one there is
    // nothing to fill.
    if (!fsm) return;
    fsm->GetObject("doctorGO").Set(doctorGO.Get());
}

void NS3B_SceneHandler::LookAt_Doctor() { LookAtWaypoint(doctorWaypoint, "doctor"); }
void NS3B_SceneHandler::LookAt_Nurse() { LookAtWaypoint(nurseWaypoint, "nurse"); }
void NS3B_SceneHandler::LookAt_PatientFace() {
    if (patientIsSit) LookAtWaypoint(patientFaceSitWaypoint, "patient face (sitting)");
    else LookAtWaypoint(patientFaceLaydownWaypoint, "patient face (lying)");
}
void NS3B_SceneHandler::LookAt_PatientBody() { LookAtWaypoint(patientBodyWaypoint, "patient body"); }
void NS3B_SceneHandler::LookAt_ECG() { LookAtWaypoint(ecgWaypoint, "monitor"); }
void NS3B_SceneHandler::LookAt_Bed() { LookAtWaypoint(bedWaypoint, "bed"); }

// The script never starts the doctor's talk; it only stops it when someone else speaks.
void NS3B_SceneHandler::SetTalkAnimation(int dialogState) {
    engine::Animation* doctor = doctorAnimation.Get();
    engine::Animation* nurse = nurseAnimation.Get();
    if (doctor && doctor->IsPlaying("Talk")) doctor->CrossFade("Idle");
    // Any dialogState other than the nurse's sends her back to idle.
    if (nurse) nurse->CrossFade(dialogState == static_cast<int>(Enums::DialogPortrait::Nurse) ? "Talk" : "Idle");
}

void NS3B_SceneHandler::SwitchBed() {
    // The clip and the move start together but are independent: if one is missing it is logged and
    // the other still runs.
    if (patientAnimation) patientAnimation->CrossFade("Painful_45Degree", 0.1f);
    else engine::Log::Error("{}: SwitchBed: no patient animation", DebugName());
    if (patientTween) patientTween->PlayForward();
    else engine::Log::Error("{}: SwitchBed: no patient tween; the patient stays where she is", DebugName());
    // Set at once, without waiting for the tween, and even if a part was missing. Nothing sets it
    // back, so the face camera uses the sitting waypoint from here on.
    patientIsSit = true;
}

void NS3B_SceneHandler::PlayAnimation(bool painful) {
    if (!patientAnimation) {
        engine::Log::Error("{}: PlayAnimation: no patient animation", DebugName());
        return;
    }
    // Both clips are seated ones, so they match her place on the bed only after SwitchBed.
    patientAnimation->CrossFade(painful ? "Painful_45Degree" : "IdleBreathing_45Degree", 0.1f);
}

void NS3B_SceneHandler::RegisterOperations(engine::OperationRegistry& registry) {
    using H = NS3B_SceneHandler;
    registry.Type<H>("NS3B_SceneHandler")
        .Base<SceneHandler>()
        .Op("LookAt_Doctor", &H::LookAt_Doctor)
        .Op("LookAt_Nurse", &H::LookAt_Nurse)
        .Op("LookAt_PatientFace", &H::LookAt_PatientFace)
        .Op("LookAt_PatientBody", &H::LookAt_PatientBody)
        .Op("LookAt_ECG", &H::LookAt_ECG)
        .Op("LookAt_Bed", &H::LookAt_Bed)
        .Op("SetTalkAnimation", &H::SetTalkAnimation)
        .Op("SwitchBed", &H::SwitchBed)
        .Op("PlayAnimation", &H::PlayAnimation);
}

}  // namespace ward
