#pragma once
// The lupus scene's script: camera targets, the patient's postures, the nurse's and doctor's
// talk animations following the dialog state, and a done button for the story.
#include "engine/anim/Animation.h"
#include "engine/scene/Handle.h"
#include "game/flow/SceneHandler.h"

namespace ward {

class NS1B_SceneHandler : public SceneHandler {
public:
    engine::Handle<engine::GameObject> doctorGO;
    engine::Handle<engine::Animation> doctorAnimation;
    engine::Handle<engine::Animation> nurseAnimation;
    engine::Handle<engine::Animation> patientAnimation;
    engine::Handle<engine::GameObject> nurseWaypoint;
    engine::Handle<engine::GameObject> doctorWaypoint;
    engine::Handle<engine::GameObject> patientFaceSitWaypoint;
    engine::Handle<engine::GameObject> patientBodyWaypoint;
    engine::Handle<engine::GameObject> ecgWaypoint;
    engine::Handle<engine::GameObject> bedWaypoint;

    static constexpr float kPostureFade = 0.5f;

    void LookAt_Nurse();
    void LookAt_Doctor();
    void LookAt_PatientFace();
    void LookAt_PatientBody();
    void LookAt_ECG();
    void LookAt_Bed();
    void PatientAnimSetSit();
    void PatientAnimSetNormal();
    void PatientAnimSetBreathless();
    void PatientAnimSetDeteoriate();
    void SetTalkAnimation(int dialogState) override;
    void OnBtnActionDone();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Start() override;

private:
    void Posture(const char* clip);
};

}  // namespace ward
