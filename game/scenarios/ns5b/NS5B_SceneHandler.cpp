/*
 * Drives the patient, nurse and camera of the scene through operations that RegisterOperations
 * publishes by name. SwitchAnimation turns a pose number into one shown model, one shown bed and
 * the patientIsSit flag, and LookAt_PatientFace later reads that flag to pick its camera target. A
 * pose change therefore has to come before the look at the face that depends on it. The remaining
 * operations pass work on: quiz contents to the panel, and ActionDone to the flow manager.
 */
#include "game/scenarios/ns5b/NS5B_SceneHandler.h"

#include <array>
#include <string>

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/Enums.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/scenarios/ns5b/NS5B_QuizDragDropAns.h"
#include "game/ward/PatientPoses.h"

namespace ward {

void NS5B_SceneHandler::LookAt_Nurse() { LookAtWaypoint(nurseWaypoint, "nurse"); }
// The face is at a different place in each posture, so the target follows the last valid pose
// given to SwitchAnimation. Before the first one patientIsSit is true and the sitting target is
// used.
void NS5B_SceneHandler::LookAt_PatientFace() {
    if (patientIsSit) LookAtWaypoint(patientFaceSitWaypoint, "patient face (sitting)");
    else LookAtWaypoint(patientFaceLaydownWaypoint, "patient face (lying)");
}
void NS5B_SceneHandler::LookAt_PatientBody() { LookAtWaypoint(patientBodyWaypoint, "patient body"); }
void NS5B_SceneHandler::LookAt_ECG() { LookAtWaypoint(ecgWaypoint, "monitor"); }
void NS5B_SceneHandler::LookAt_Bed() { LookAtWaypoint(bedWaypoint, "bed"); }

// Only the Nurse portrait makes her talk; every other dialog state fades her back to "Idle".
void NS5B_SceneHandler::SetTalkAnimation(int dialogState) {
    if (engine::Animation* nurse = nurseAnimation.Get())
        nurse->CrossFade(dialogState == static_cast<int>(Enums::DialogPortrait::Nurse) ? "Talk" : "Idle");
}

// Works in two independent steps: the pose by number, then the named clip on whatever model is
// shown after it.
void NS5B_SceneHandler::SwitchAnimation(int animeNum, std::string animationName) {
    struct Row {
        engine::Handle<engine::GameObject> NS5B_SceneHandler::*shown;
        bool onBed1, sitting;
        const char* layClip;
    };
    // Pose n is row n - 1, so the order of the rows is the numbering callers rely on. Poses 4 and
    // 6 share the lying model and differ only by clip: 6 reads row 5, shows PatientObjLay with
    // bed2, clears patientIsSit and fades to "Laydown_Static".
    static constexpr std::array<Row, kPoses> kRows{{
        {&NS5B_SceneHandler::patientObjIdle, true, true, nullptr},
        {&NS5B_SceneHandler::patientObjRest, true, true, nullptr},
        {&NS5B_SceneHandler::patientObjSit, true, true, nullptr},
        {&NS5B_SceneHandler::PatientObjLay, false, false, "Laydown_PressChest"},
        {&NS5B_SceneHandler::PatientObjGreen, false, false, nullptr},
        {&NS5B_SceneHandler::PatientObjLay, false, false, "Laydown_Static"},
    }};
    // Sit, lay, green, idle, rest: the order the clip of animationName is given in.
    const std::array<engine::Handle<engine::GameObject> NS5B_SceneHandler::*, 5> models{
        &NS5B_SceneHandler::patientObjSit, &NS5B_SceneHandler::PatientObjLay, &NS5B_SceneHandler::PatientObjGreen,
        &NS5B_SceneHandler::patientObjIdle, &NS5B_SceneHandler::patientObjRest};
    // A number outside 1 to 6 leaves models, beds and patientIsSit as they are, so a call with 0
    // and a clip name changes the clip alone.
    if (animeNum >= 1 && animeNum <= kPoses) {
        const Row& row = kRows[static_cast<std::size_t>(animeNum - 1)];
        // Every model but the pose's own is hidden, so none stays beside it (or floats where
        // the other bed stands).
        for (auto model : models)
            if (engine::GameObject* go = (this->*model).Get()) go->SetActive(model == row.shown);
        // The other models are already hidden by now, so an unset handle here means no patient is
        // visible; the beds and the flag still follow the pose.
        if (!(this->*row.shown)) engine::Log::Error("{}: SwitchAnimation({}): the pose's model is not set", DebugName(), animeNum);
        if (bed1) bed1->SetActive(row.onBed1);
        if (bed2) bed2->SetActive(!row.onBed1);
        patientIsSit = row.sitting;
        // Only poses 4 and 6 bring a clip of their own; the other rows hold nullptr and leave the
        // model's animation untouched.
        if (row.layClip) {
            if (PatientAnimationLay) PatientAnimationLay->CrossFade(row.layClip, 0.1f);
            else engine::Log::Error("{}: SwitchAnimation({}): no animation for the lying model", DebugName(), animeNum);
        }
    }
    if (animationName.empty()) return;
    for (auto model : models) {
        engine::GameObject* go = (this->*model).Get();
        // activeSelf is read after the pose has been applied, so a model hidden above gets no
        // clip.
        if (go && go->activeSelf()) PatientPoses::CrossFadeIfHas(go->GetComponent<engine::Animation>(), animationName, 0.1f);
    }
    (void)isBed1;
}

void NS5B_SceneHandler::OnBtnActionDone() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

void NS5B_SceneHandler::QuizDragDropAttrSet(int idx) {
    AnswerMatchingQuiz::Choose(quizDragDropPanel.Get(), quizDragDropAttr, idx, "NS5B_DragQuiz", DebugName());
}

// The strings are the names the operations are registered under, kept apart from the C++ names:
// renaming a method does not rename its operation.
void NS5B_SceneHandler::RegisterOperations(engine::OperationRegistry& registry) {
    using H = NS5B_SceneHandler;
    registry.Type<H>("NS5B_SceneHandler")
        .Base<SceneHandler>()
        .Op("LookAt_Nurse", &H::LookAt_Nurse)
        .Op("LookAt_PatientFace", &H::LookAt_PatientFace)
        .Op("LookAt_PatientBody", &H::LookAt_PatientBody)
        .Op("LookAt_ECG", &H::LookAt_ECG)
        .Op("LookAt_Bed", &H::LookAt_Bed)
        .Op("SetTalkAnimation", &H::SetTalkAnimation)
        .Op("SwitchAnimation", &H::SwitchAnimation)
        .Op("OnBtnActionDone", &H::OnBtnActionDone)
        .Op("QuizDragDropAttrSet", &H::QuizDragDropAttrSet);
}

}  // namespace ward
