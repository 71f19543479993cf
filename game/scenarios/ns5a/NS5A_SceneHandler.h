#pragma once
// The perioperative scene's script: camera targets, two bed set-ups (the seated patient on the
// ward bed, the lying one on the trolley for the emergency), the bag-valve mask's looping
// squeeze, and the nurse's talk animation following the dialog.
#include "engine/anim/Animation.h"
#include "engine/scene/Handle.h"
#include "game/flow/SceneHandler.h"

namespace engine {
class TweenPosition;
}

namespace ward {

class NS5A_SceneHandler : public SceneHandler {
public:
    engine::Handle<engine::Animation> nurseAnimation;
    engine::Handle<engine::Animation> patientAnimation1;
    engine::Handle<engine::Animation> patientAnimation2;
    engine::Handle<engine::Animation> bagMaskAnimation;
    engine::Handle<engine::GameObject> nurseWaypoint;
    engine::Handle<engine::GameObject> patientFaceSitWaypoint;
    engine::Handle<engine::GameObject> patientFaceLaydownWaypoint;
    engine::Handle<engine::GameObject> patientBodyWaypoint;
    engine::Handle<engine::GameObject> ecgWaypoint;
    engine::Handle<engine::GameObject> bedWaypoint;
    engine::Handle<engine::GameObject> patientObj1;
    engine::Handle<engine::GameObject> patientObj2;
    engine::Handle<engine::GameObject> bed1;
    engine::Handle<engine::GameObject> bed2;
    engine::Handle<engine::TweenPosition> patientTween;

    void LookAt_Nurse();
    void LookAt_PatientFace();
    void LookAt_PatientBody();
    void LookAt_ECG();
    void LookAt_Bed();
    void SetTalkAnimation(int dialogState) override;
    void SwitchBed();
    void PlayBagMaskAnime();
    void StopBagMaskAnime();
    void NextAction();

    bool bed1Shown() const { return isBed1; }
    bool isSitting() const { return patientIsSit; }

    static void RegisterOperations(engine::OperationRegistry& registry);

private:
    bool isBed1 = false;  // the scene opens on bed 2, the patient sitting up
    bool patientIsSit = true;
};

}  // namespace ward
