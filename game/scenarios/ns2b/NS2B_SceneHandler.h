#pragma once
// The appendicitis scene's script: camera targets, the patient's postures on his two models
// (own clothes and theatre gown, one shown), the bed flat or raised with the patient moved to
// match, the staff's talk animations, and the three phases of appendicitis loaded into the
// description panel.
#include "engine/anim/Animation.h"
#include "engine/scene/Handle.h"
#include "game/flow/SceneHandler.h"
#include "game/scenarios/kit/TwoModelPatient.h"

namespace ward {

class NS2B_PanelImgAnim;
class NS2B_PanelImgDesc;

// The patient's models, players, tween and `curAnim` are the two-model patient's fields.
class NS2B_SceneHandler : public SceneHandler, public TwoModelPatient {
public:
    static constexpr float kPostureFade = 0.5f;

    engine::Handle<engine::GameObject> bedFlat, bedInclined;
    engine::Handle<engine::GameObject> doctorGO;
    engine::Handle<engine::Animation> doctorAnimation, nurseAnimation;
    engine::Handle<engine::GameObject> nurseWaypoint, doctorWaypoint, patientFaceSitWaypoint, patientFaceLaydownWaypoint,
        patientBodyWaypoint, ecgWaypoint, bedWaypoint;
    engine::Handle<NS2B_PanelImgAnim> panelImgAnim;
    engine::Handle<NS2B_PanelImgDesc> panelImgDesc;

    void LookAt_Nurse();
    void LookAt_Doctor();
    void LookAt_PatientFace();
    void LookAt_PatientBody();
    void LookAt_ECG();
    void LookAt_Bed();
    void SetTalkAnimation(int dialogState) override;
    void PatientGownChange(bool wearGown);
    void PatientAnimSetSit();
    void PatientAnimSetSitPain();
    void PatientAnimSetSitDrowsy();
    void PatientAnimSetLay();
    void PatientAnimSetLayPain();
    void BedPatientAdjust(bool isFlat);
    void ImgAnimSetObstruction();
    void ImgAnimSetDistention();
    void ImgAnimSetNecrosis();
    void OnBtnActionDone();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Start() override;

private:
    void Phase(const char* heading, std::vector<std::string> frames, const char* text);
};

}  // namespace ward
