#pragma once
// The asthma scene's script: camera targets, the patient's posture and breathing animations,
// and the nurse's and doctor's talk animations following the dialog state.
#include "engine/anim/Animation.h"
#include "engine/scene/Handle.h"
#include "game/flow/SceneHandler.h"

namespace ward {

class NS1A_SceneHandler : public SceneHandler {
public:
    engine::Handle<engine::GameObject> doctorGO;
    engine::Handle<engine::GameObject> maskGO;
    engine::Handle<engine::GameObject> patientGO;
    engine::Handle<engine::Animation> doctorAnimation;
    engine::Handle<engine::Animation> nurseAnimation;
    engine::Handle<engine::Animation> patientAnimation;
    engine::Handle<engine::GameObject> nurseWaypoint;
    engine::Handle<engine::GameObject> doctorWaypoint;
    engine::Handle<engine::GameObject> patientFaceSitWaypoint;
    engine::Handle<engine::GameObject> patientFaceLaydownWaypoint;
    engine::Handle<engine::GameObject> patientBodyWaypoint;
    engine::Handle<engine::GameObject> ecgWaypoint;
    engine::Handle<engine::GameObject> bedWaypoint;
    bool patientIsSit = false;

    void LookAt_Nurse();
    void LookAt_Doctor();
    void LookAt_PatientFace();
    void LookAt_PatientBody();
    void LookAt_ECG();
    void LookAt_Bed();
    void SitPatient();
    // 0 "asthma_laydown", 1 "asthma" (fade 0.3 s), 2 "normal" (fade 0.1 s, stopping the rest).
    void SetPatientAnimation(int index);
    void SetTalkAnimation(int dialogState) override;

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Start() override;
};

}  // namespace ward
