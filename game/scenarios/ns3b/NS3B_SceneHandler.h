#pragma once
// The fracture scene's script: camera targets, the patient moved from lying to seated at 45
// degrees, her pain and calm breathing, and the nurse's talk animation following the dialog.
#include "engine/anim/Animation.h"
#include "engine/scene/Handle.h"
#include "game/flow/SceneHandler.h"

namespace engine {
class TweenPosition;
}

namespace ward {

class NS3B_SceneHandler : public SceneHandler {
public:
    engine::Handle<engine::GameObject> doctorGO;
    engine::Handle<engine::Animation> doctorAnimation;
    engine::Handle<engine::Animation> nurseAnimation;
    engine::Handle<engine::Animation> patientAnimation;
    engine::Handle<engine::GameObject> doctorWaypoint;
    engine::Handle<engine::GameObject> nurseWaypoint;
    engine::Handle<engine::GameObject> patientFaceSitWaypoint;
    engine::Handle<engine::GameObject> patientFaceLaydownWaypoint;
    engine::Handle<engine::GameObject> patientBodyWaypoint;
    engine::Handle<engine::GameObject> ecgWaypoint;
    engine::Handle<engine::GameObject> bedWaypoint;
    engine::Handle<engine::TweenPosition> patientTween;

    void LookAt_Doctor();
    void LookAt_Nurse();
    void LookAt_PatientFace();
    void LookAt_PatientBody();
    void LookAt_ECG();
    void LookAt_Bed();
    void SetTalkAnimation(int dialogState) override;
    void SwitchBed();
    void PlayAnimation(bool painful);

    bool isSitting() const { return patientIsSit; }

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Start() override;

private:
    bool isBed1 = true;  // kept from the scene's editor fields; nothing reads it
    bool patientIsSit = false;
};

}  // namespace ward
