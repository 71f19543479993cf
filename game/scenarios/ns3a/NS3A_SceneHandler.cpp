/*
 * Carries out the storyline's operations on the patient, the nurse's talk clips and the camera.
 * SetPatient1 sets isSit, and the face shot, the idle clip and the talk clips choose by it, so the
 * posture has to be set through that method and not by writing the flag. Start seats the patient
 * and then publishes the scene objects to the graph. Patient is the common way to the player for
 * the single-clip operations: it logs a missing one, and the caller then does nothing.
 */
#include "game/scenarios/ns3a/NS3A_SceneHandler.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenPosition.h"
#include "game/core/Enums.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ward/PatientPoses.h"

namespace ward {

namespace {

constexpr const char* kSeated = "IdleBreathing_45Degree";
constexpr const char* kLying = "IdleBreathing_Lay";
constexpr const char* kTalking = "Talking_45Degree";
constexpr const char* kEyes = "EyesClosedOpen_45Degree";

}  // namespace

void NS3A_SceneHandler::Start() {
    SceneHandler::Start();
    // Must come before the publishing below, because it fills currentBed1, which goes out as
    // "bed1".
    SetPatient1(true);
    // Without a graph the patient is still seated; only the publishing is dropped.
    if (!fsm) return;
    fsm->GetObject("bed1").Set(currentBed1.Get());
    fsm->GetObject("bed2").Set(bed2GO.Get());
    fsm->GetObject("bodyVest").Set(bodyVestGO.Get());
    fsm->GetObject("nasalProngO2").Set(nasalProngO2.Get());
    fsm->GetObject("ivCannulation").Set(ivCannulation.Get());
    fsm->GetObject("nbmBoard").Set(nbmBoard.Get());
    fsm->GetObject("nurseGO").Set(nurseGO.Get());
    fsm->GetObject("doctorGO").Set(doctorGO.Get());
}

// `what` names the calling operation in the log, so a missing player can be traced to the step
// that wanted it. Callers must test the result for null.
engine::Animation* NS3A_SceneHandler::Patient(const char* what) {
    engine::Animation* p = patient1Animation.Get();
    if (!p) engine::Log::Error("{}: {}: no patient animation", DebugName(), what);
    return p;
}

// Changes the posture as a whole: flag, bed, clip and place. Calling it again with the same
// posture is allowed and plays the tween in the same direction.
void NS3A_SceneHandler::SetPatient1(bool sit) {
    isSit = sit;
    engine::TweenPosition* tween = patientTween.Get();
    // Every finished posture move tells the story, the first one at start too.
    if (tween && !finishAdded_) {
        // The flag keeps the callback to one. Added on each call, it would pile up, and the third
        // move would send ActionDone three times.
        finishAdded_ = true;
        if (ScenarioFlowManager* flow = ManagerCenter::flowManager())
            tween->AddOnFinished(engine::Callback::Of(flow, &ScenarioFlowManager::ActionDoneCallback));
    }
    engine::GameObject* shown = (sit ? bed1SitGO : bed1SleepGO).Get();
    engine::GameObject* hidden = (sit ? bed1SleepGO : bed1SitGO).Get();
    currentBed1 = shown;
    if (hidden) hidden->SetActive(false);
    if (shown) shown->SetActive(true);
    if (engine::Animation* p = Patient("SetPatient1")) p->CrossFade(sit ? kSeated : kLying, 0.1f);
    // The bed and the clip have already changed by now. With no tween there is no finish either,
    // so this call brings no ActionDone.
    if (!tween) {
        engine::Log::Error("{}: SetPatient1: no patient tween; the patient stays where she is", DebugName());
        return;
    }
    if (sit) tween->PlayForward();
    else tween->PlayReverse();
}

// Splits the dialog states three ways: the patient speaks and the nurse idles, the nurse speaks,
// or somebody else does and both stop talking.
void NS3A_SceneHandler::SetTalkAnimation(int dialogState) {
    engine::Animation* nurse = nurseAnimation.Get();
    engine::Animation* patient = patient1Animation.Get();
    if (dialogState == static_cast<int>(Enums::DialogPortrait::Patient1)) {
        if (nurse) nurse->CrossFade("Idle");
        // The talking clip is a seated one, so a lying patient keeps the current clip while the
        // line is shown.
        if (patient && isSit) patient->CrossFade(kTalking);
        return;
    }
    if (nurse) nurse->CrossFade(dialogState == static_cast<int>(Enums::DialogPortrait::Nurse) ? "Talk" : "Idle");
    // Only the talking clip is replaced. A patient who is restless or holds the eyes closed is not
    // disturbed when another speaker takes over.
    if (patient && patient->HasClip(kTalking) && patient->IsPlaying(kTalking)) patient->CrossFade(isSit ? kSeated : kLying);
}

void NS3A_SceneHandler::LookAt_Nurse() { LookAtWaypoint(nurseWaypoint, "nurse"); }
void NS3A_SceneHandler::LookAt_Doctor() { LookAtWaypoint(doctorWaypoint, "doctor"); }
// The head is in a different place in each posture, so each has a waypoint of its own.
void NS3A_SceneHandler::LookAt_PatientFace() {
    if (isSit) LookAtWaypoint(patient1FaceSitWaypoint, "patient face (seated)");
    else LookAtWaypoint(patient1FaceLayWaypoint, "patient face (lying)");
}
void NS3A_SceneHandler::LookAt_PatientBody() { LookAtWaypoint(patient1BodyWaypoint, "patient body"); }
void NS3A_SceneHandler::LookAt_ECG() { LookAtWaypoint(ecgWaypoint, "monitor"); }
void NS3A_SceneHandler::LookAt_Bed() { LookAtWaypoint(bedWaypoint, "bed"); }

void NS3A_SceneHandler::PatientRestless() {
    if (engine::Animation* p = Patient("PatientRestless")) p->CrossFade("Restless_45Degree");
}

void NS3A_SceneHandler::PatientIdle() {
    if (engine::Animation* p = Patient("PatientIdle")) p->CrossFade(isSit ? kSeated : kLying, 0.5f);
}

void NS3A_SceneHandler::PatientBlinkEyes() {
    engine::Animation* p = Patient("PatientBlinkEyes");
    // If the clip cannot be started, the lids are left as they were.
    if (!p || !p->CrossFade(kEyes, 0.5f)) return;
    // Speed 0 holds the body still in this clip while the lids blink on their own player.
    if (engine::AnimationState* s = p->State(kEyes)) s->speed = 0;
    PatientPoses::SetEyes(p->gameObject(), PatientPoses::Eyes::Blinking);
}

// Plays one limb lift and queues the lying breath behind it, so the patient does not stay in the
// lift's last pose. If the lift does not start, nothing is queued. The clip name also serves as
// the label in the log.
void NS3A_SceneHandler::Lift(const char* clip) {
    engine::Animation* p = Patient(clip);
    if (!p || !p->CrossFade(clip)) return;
    p->PlayQueued(kLying);
}

void NS3A_SceneHandler::LiftPatientLeftArm() { Lift("LiftLeftArm_Lay"); }
void NS3A_SceneHandler::LiftPatientRightArm() { Lift("LiftRightArm_Lay"); }
void NS3A_SceneHandler::LiftPatientLeftLeg() { Lift("LiftLeftLeg_Lay"); }
void NS3A_SceneHandler::LiftPatientRightLeg() { Lift("LiftRightLeg_Lay"); }

// Freezes the eye clip at a share of its length, from 0 to 1, and sets the lids to match: below
// 0.5 they are closed, from 0.5 on open.
void NS3A_SceneHandler::HoldEyes(float normalizedTime) {
    engine::Animation* p = Patient("eyes");
    if (!p || !p->CrossFade(kEyes)) return;
    if (engine::AnimationState* s = p->State(kEyes)) {
        s->SetNormalizedTime(normalizedTime);
        s->speed = 0;
    }
    // The lids are on their own player: the body's clip bows the head, the lids follow it.
    PatientPoses::SetEyes(p->gameObject(), normalizedTime < 0.5f ? PatientPoses::Eyes::Closed : PatientPoses::Eyes::Open);
}

// 0.4 falls in the closed half and 0.6 in the open half, so the frozen body pose and the lids
// agree.
void NS3A_SceneHandler::CloseEye() { HoldEyes(0.4f); }
void NS3A_SceneHandler::OpenEye() { HoldEyes(0.6f); }

void NS3A_SceneHandler::RegisterOperations(engine::OperationRegistry& registry) {
    using H = NS3A_SceneHandler;
    // Lift and HoldEyes are not registered; the graph reaches them through the wrappers that take
    // no argument.
    registry.Type<H>("NS3A_SceneHandler")
        .Base<SceneHandler>()
        .Op("SetPatient1", &H::SetPatient1)
        .Op("SetTalkAnimation", &H::SetTalkAnimation)
        .Op("LookAt_Nurse", &H::LookAt_Nurse)
        .Op("LookAt_Doctor", &H::LookAt_Doctor)
        .Op("LookAt_PatientFace", &H::LookAt_PatientFace)
        .Op("LookAt_PatientBody", &H::LookAt_PatientBody)
        .Op("LookAt_ECG", &H::LookAt_ECG)
        .Op("LookAt_Bed", &H::LookAt_Bed)
        .Op("PatientRestless", &H::PatientRestless)
        .Op("PatientIdle", &H::PatientIdle)
        .Op("PatientBlinkEyes", &H::PatientBlinkEyes)
        .Op("LiftPatientLeftArm", &H::LiftPatientLeftArm)
        .Op("LiftPatientRightArm", &H::LiftPatientRightArm)
        .Op("LiftPatientLeftLeg", &H::LiftPatientLeftLeg)
        .Op("LiftPatientRightLeg", &H::LiftPatientRightLeg)
        .Op("CloseEye", &H::CloseEye)
        .Op("OpenEye", &H::OpenEye);
}

}  // namespace ward
