#pragma once
// The shock scene's script: camera targets, the patient's five models (one shown per pose, on
// the ward bed or the coronary-care bed), the answer-matching quiz's contents by index, and the
// nurse's talk following the dialog.
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/scene/Handle.h"
#include "game/flow/SceneHandler.h"
#include "game/quiz/QuizDragDropAttr.h"

namespace engine {
class TweenPosition;
}

namespace ward {

class NS5B_QuizDragDropAns;

class NS5B_SceneHandler : public SceneHandler {
public:
    engine::Handle<engine::Animation> nurseAnimation;
    engine::Handle<engine::Animation> PatientAnimationLay;
    engine::Handle<engine::Animation> PatientAnimationGreen, patientAnimationSit, patientAnimationIdle;
    engine::Handle<engine::GameObject> nurseWaypoint, patientFaceSitWaypoint, patientFaceLaydownWaypoint,
        patientBodyWaypoint, ecgWaypoint, bedWaypoint;
    engine::Handle<engine::GameObject> PatientObjLay, PatientObjGreen, patientObjSit, patientObjIdle, patientObjRest;
    engine::Handle<engine::GameObject> bed1, bed2;
    engine::Handle<engine::TweenPosition> patientTween;  // kept from the scene's fields; the script does not use it
    engine::Handle<NS5B_QuizDragDropAns> quizDragDropPanel;
    std::vector<QuizDragDropAttr> quizDragDropAttr;

    void LookAt_Nurse();
    void LookAt_PatientFace();
    void LookAt_PatientBody();
    void LookAt_ECG();
    void LookAt_Bed();
    void SetTalkAnimation(int dialogState) override;
    // A pose by number (1-6): the model it needs on its bed, every other model hidden; then
    // `animationName`, when given, on each shown model that has that clip.
    void SwitchAnimation(int animeNum, std::string animationName);
    void OnBtnActionDone();
    // Gives quiz `idx` of quizDragDropAttr to the quiz panel; an index out of range is logged
    // and the panel keeps what it had.
    void QuizDragDropAttrSet(int idx);

    bool isSitting() const { return patientIsSit; }
    static constexpr int kPoses = 6;

    static void RegisterOperations(engine::OperationRegistry& registry);

private:
    bool isBed1 = true;  // kept from the scene's fields; nothing reads it
    bool patientIsSit = true;
};

}  // namespace ward
