#pragma once
// The peptic ulcer scene's script: camera targets, the patient's postures on her two models
// (own clothes and hospital gown, one shown), the bed flat or raised with the patient moved
// to match, the nurse's and doctor's talk animations, a done button for the story, and which
// answer-matching exercise shows next.
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/scene/Handle.h"
#include "game/flow/SceneHandler.h"
#include "game/quiz/QuizDragDropAttr.h"
#include "game/scenarios/kit/TwoModelPatient.h"

namespace ward {

class NS2A_QuizDragDropAns;

// The patient's models, players, tween and `curAnim` are the two-model patient's fields.
class NS2A_SceneHandler : public SceneHandler, public TwoModelPatient {
public:
    static constexpr float kPostureFade = 0.5f;

    engine::Handle<engine::GameObject> doctorGO;
    engine::Handle<engine::Animation> doctorAnimation, nurseAnimation;
    engine::Handle<engine::GameObject> bedFlat, bedInclined;
    engine::Handle<engine::GameObject> nurseWaypoint, doctorWaypoint, patientFaceSitWaypoint, patientFaceLaydownWaypoint,
        patientBodyWaypoint, ecgWaypoint, bedWaypoint;
    engine::Handle<NS2A_QuizDragDropAns> quizDragDropPanel;
    std::vector<QuizDragDropAttr> quizDragDropAttr;

    void LookAt_Nurse();
    void LookAt_Doctor();
    void LookAt_PatientFace();
    void LookAt_PatientBody();
    void LookAt_ECG();
    void LookAt_Bed();
    void PatientGownChange(bool wearGown);
    void PatientAnimSetSit();
    void PatientAnimSetSitPain();
    void PatientAnimSetLay();
    void PatientAnimSetLayPain();
    void BedPatientAdjust(bool isFlat);
    void SetTalkAnimation(int dialogState) override;
    void OnBtnActionDone();
    void QuizDragDropAttrSet(int idx);

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Start() override;
};

}  // namespace ward
