#pragma once
// The diabetes scene's script: the patient seated or lying (one of the two beds shown, the
// posture tween between them, each move ending with ActionDone), her clips (restless, idle,
// eyes, limb lifts), the nurse's talk animation and the patient's following the dialog, the
// camera targets, and the scene objects published to the storyline.
#include "engine/anim/Animation.h"
#include "engine/scene/Handle.h"
#include "game/flow/SceneHandler.h"

namespace engine {
class TweenPosition;
}

namespace ward {

class NS3A_SceneHandler : public SceneHandler {
public:
    engine::Handle<engine::GameObject> bed1SitGO;
    engine::Handle<engine::GameObject> bed1SleepGO;
    engine::Handle<engine::GameObject> bed2GO;
    engine::Handle<engine::GameObject> bodyVestGO;
    engine::Handle<engine::GameObject> nasalProngO2;
    engine::Handle<engine::GameObject> ivCannulation;
    engine::Handle<engine::GameObject> nbmBoard;
    engine::Handle<engine::GameObject> nurseGO;
    engine::Handle<engine::GameObject> doctorGO;
    engine::Handle<engine::Animation> nurseAnimation;
    engine::Handle<engine::Animation> patient1Animation;
    engine::Handle<engine::TweenPosition> patientTween;
    engine::Handle<engine::GameObject> nurseWaypoint;
    engine::Handle<engine::GameObject> doctorWaypoint;
    engine::Handle<engine::GameObject> patient1FaceSitWaypoint;
    engine::Handle<engine::GameObject> patient1FaceLayWaypoint;
    engine::Handle<engine::GameObject> patient1BodyWaypoint;
    engine::Handle<engine::GameObject> patient2FaceWaypoint;
    engine::Handle<engine::GameObject> ecgWaypoint;
    engine::Handle<engine::GameObject> bedWaypoint;

    bool isSit = true;
    engine::Handle<engine::GameObject> currentBed1;

    void SetPatient1(bool sit);
    void SetTalkAnimation(int dialogState) override;
    void LookAt_Nurse();
    void LookAt_Doctor();
    void LookAt_PatientFace();
    void LookAt_PatientBody();
    void LookAt_ECG();
    void LookAt_Bed();
    void PatientRestless();
    void PatientIdle();
    void PatientBlinkEyes();
    void LiftPatientLeftArm();
    void LiftPatientRightArm();
    void LiftPatientLeftLeg();
    void LiftPatientRightLeg();
    void CloseEye();
    void OpenEye();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Start() override;

private:
    engine::Animation* Patient(const char* what);
    void Lift(const char* clip);
    void HoldEyes(float normalizedTime);
    bool finishAdded_ = false;
};

}  // namespace ward
