#include "game/flow/ScenarioFlowManager.h"

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerCenter.h"
#include "game/ui/BaseUIControl.h"
#include "game/ui/CaseNoteControl.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"
#include "game/ui/UIManager.h"

namespace ward {

using engine::Callback;
using engine::Log;

void ScenarioFlowManager::Awake() { engine().scenes().MarkPersistent(gameObject()); }

void ScenarioFlowManager::Start() {
    managerFSM = gameObject().AddComponent<engine::StateMachine>();
    if (GameManager* gm = ManagerCenter::gameManager()) managerFSM->GetObject("gameManager").Set(&gm->gameObject());
    managerFSM->GetObject("flowManager").Set(&gameObject());
}

double ScenarioFlowManager::Now() const { return engine().clock().time(); }

engine::StateMachine* ScenarioFlowManager::Globals(const char* operation) {
    if (!managerFSM) Log::Error("{}: {} before the flow manager's first frame; nothing changed", DebugName(), operation);
    return managerFSM.Get();
}

void ScenarioFlowManager::SendEvent(Enums::FlowEvent event) { SendEvent(ToString(event)); }

void ScenarioFlowManager::SendEvent(const std::string& eventName) {
    attempt_.FlowEvent(Now(), eventName);
    if (!sceneRunningFSM) {
        Log::Error("{}: event \"{}\" not delivered: no running scenario state machine", DebugName(), eventName);
        return;
    }
    sceneRunningFSM->SendEvent(eventName);
}

void ScenarioFlowManager::SetRunningFSM(engine::GameObject* sceneHandlerObject) {
    auto* fsm = sceneHandlerObject ? sceneHandlerObject->GetComponent<engine::StateMachine>() : nullptr;
    if (!fsm) {
        Log::Error("{}: SetRunningFSM: {} has no state machine", DebugName(),
                   sceneHandlerObject ? sceneHandlerObject->Path() : std::string("nothing"));
        return;
    }
    sceneRunningFSM = fsm;
}

void ScenarioFlowManager::LoadQuickSave() {
    if (auto* g = Globals("LoadQuickSave"))
        if (GameManager* gm = ManagerCenter::gameManager()) gm->LoadQuickSave(*g);
}

void ScenarioFlowManager::SaveQuickSave() {
    if (auto* g = Globals("SaveQuickSave"))
        if (GameManager* gm = ManagerCenter::gameManager()) gm->SaveQuickSave(*g);
}

void ScenarioFlowManager::AddCurrentScore(int score) {
    if (auto* g = Globals("AddCurrentScore")) {
        auto v = g->GetInt("currentScore");
        v.Set(v.Get() + score);
        attempt_.Score(Now(), "currentScore", score);
    }
}

void ScenarioFlowManager::AddTotalScore(int score) {
    if (auto* g = Globals("AddTotalScore")) {
        auto v = g->GetInt("totalScore");
        v.Set(v.Get() + score);
        attempt_.Score(Now(), "totalScore", score);
    }
}

namespace {

BaseUIControl* Hud() { return ManagerCenter::controllerManager().baseUIController(); }
CaseNoteControl* Notes() { return ManagerCenter::controllerManager().caseNoteController(); }

}  // namespace

void ScenarioFlowManager::UpdateScoreLabel(int score) {
    if (BaseUIControl* hud = Hud()) hud->SetScore(score);
}

void ScenarioFlowManager::SetDialogState(int dialogState) {
    if (auto* g = Globals("SetDialogState")) g->GetInt("dialogState").Set(dialogState);
}

void ScenarioFlowManager::SetupCaseNote(int noteId) { ManagerCenter::uiManager().SetupCaseNote(noteId); }

void ScenarioFlowManager::OpenCaseNote() {
    if (CaseNoteControl* notes = Notes()) notes->OpenCaseNote(Callback::Of(this, &ScenarioFlowManager::ActionDoneCallback));
}

void ScenarioFlowManager::OpenCaseNoteToTab(int tabNumber) {
    if (tabNumber < 1 || tabNumber > 5) {
        Log::Error("{}: OpenCaseNoteToTab({}): tabs are numbered 1 to 5", DebugName(), tabNumber);
        return;
    }
    if (CaseNoteControl* notes = Notes())
        notes->OpenCaseNote(tabNumber, Callback::Of(this, &ScenarioFlowManager::ActionDoneCallback));
}

// As the heads-up display's button does: the flow is not told when the student closes it.
void ScenarioFlowManager::CloseCaseNote() {
    if (CaseNoteControl* notes = Notes()) notes->OpenCaseNote(Callback());
}

void ScenarioFlowManager::StartBlinkCaseNote() {
    if (BaseUIControl* hud = Hud()) hud->StartBlinkCaseNote();
}
void ScenarioFlowManager::StopBlinkCaseNote() {
    if (BaseUIControl* hud = Hud()) hud->StopBlinkCaseNote();
}
// The button itself sends ActionDone when pressed.
void ScenarioFlowManager::ShowNotification() {
    if (BaseUIControl* hud = Hud()) hud->ShowNotificationButton();
}
void ScenarioFlowManager::CloseNotification() {
    if (BaseUIControl* hud = Hud()) hud->CloseNotificationButton();
}
void ScenarioFlowManager::ShowBaseUI() {
    if (BaseUIControl* hud = Hud()) hud->gameObject().SetActive(true);
}
void ScenarioFlowManager::HideBaseUI() {
    if (BaseUIControl* hud = Hud()) hud->gameObject().SetActive(false);
}

void ScenarioFlowManager::ShowDialog_Correct() {
    attempt_.Dialog(Now(), "Nurse", "Excellent answer!");
    if (DialogControl* dialog = ManagerCenter::controllerManager().dialogController())
        dialog->SetupAndPlayDialog(Enums::PresetDialogType::CorrectAnswer, Callback::Of(this, &ScenarioFlowManager::NextActionCallback));
}

void ScenarioFlowManager::ShowDialog_Wrong() {
    attempt_.Dialog(Now(), "Nurse", "Sorry, it is incorrect.");
    if (DialogControl* dialog = ManagerCenter::controllerManager().dialogController())
        dialog->SetupAndPlayDialog(Enums::PresetDialogType::WrongAnswer, Callback::Of(this, &ScenarioFlowManager::NextActionCallback));
}

void ScenarioFlowManager::Line(Enums::DialogPortrait portrait, bool showBack, bool useNext, const std::string& text) {
    attempt_.Dialog(Now(), ToString(portrait), text);
    ManagerCenter::uiManager().ShowDialog(portrait, showBack, useNext, text);
}

void ScenarioFlowManager::ShowQuiz_FullFlow(int id) {
    attempt_.QuizShown(Now(), id, "full flow", true);
    ManagerCenter::uiManager().ShowQuiz(id, true);
}

void ScenarioFlowManager::ShowQuiz_NoFlow(int id) {
    attempt_.QuizShown(Now(), id, "no flow", false);
    ManagerCenter::uiManager().ShowQuiz(id, false);
}

void ScenarioFlowManager::CloseQuiz() { ManagerCenter::uiManager().CloseQuiz(); }

void ScenarioFlowManager::ShowSummary() { ManagerCenter::uiManager().ShowSummary(); }

void ScenarioFlowManager::RegisterOperations(engine::OperationRegistry& registry) {
    using F = ScenarioFlowManager;
    registry.Type<F>("ScenarioFlowManager")
        .Op("SendEvent", [](F& f, const std::string& name) { f.SendEvent(name); })
        .Op("SendEvent", [](F& f, int event) {
            if (event < 0 || event >= EnumCount<Enums::FlowEvent>())
                throw std::invalid_argument("SendEvent: " + std::to_string(event) + " is not a flow event (0 to 8)");
            f.SendEvent(static_cast<Enums::FlowEvent>(event));
        })
        .Op("SetRunningFSM", &F::SetRunningFSM)
        .Op("NextActionCallback", &F::NextActionCallback)
        .Op("BackActionCallback", &F::BackActionCallback)
        .Op("ActionDoneCallback", &F::ActionDoneCallback)
        .Op("CorrectAnswerCallback", &F::CorrectAnswerCallback)
        .Op("WrongAnswerCallback", &F::WrongAnswerCallback)
        .Op("OpenCaseNoteCallback", &F::OpenCaseNoteCallback)
        .Op("LoadQuickSave", &F::LoadQuickSave)
        .Op("SaveQuickSave", &F::SaveQuickSave)
        .Op("AddCurrentScore", &F::AddCurrentScore).AddsScoreOnly()
        .Op("AddTotalScore", &F::AddTotalScore).OffersArg(0)
        .Op("UpdateScoreLabel", &F::UpdateScoreLabel)
        .Op("SetDialogState", &F::SetDialogState)
        .Op("SetupCaseNote", &F::SetupCaseNote)
        .Op("OpenCaseNote", &F::OpenCaseNote)
        .Op("OpenCaseNoteToTab", &F::OpenCaseNoteToTab).Range(0, 1, 5)
        .Op("CloseCaseNote", &F::CloseCaseNote)
        .Op("StartBlinkCaseNote", &F::StartBlinkCaseNote)
        .Op("StopBlinkCaseNote", &F::StopBlinkCaseNote)
        .Op("ShowNotification", &F::ShowNotification)
        .Op("CloseNotification", &F::CloseNotification)
        .Op("ShowBaseUI", &F::ShowBaseUI)
        .Op("HideBaseUI", &F::HideBaseUI)
        .Op("ShowDialog_Correct", &F::ShowDialog_Correct)
        .Op("ShowDialog_Wrong", &F::ShowDialog_Wrong)
        .Op("ShowDialog_Player_Next_WBack", &F::ShowDialog_Player_Next_WBack)
        .Op("ShowDialog_Player_Next_NoBack", &F::ShowDialog_Player_Next_NoBack)
        .Op("ShowDialog_Player_End_WBack", &F::ShowDialog_Player_End_WBack)
        .Op("ShowDialog_Player_End_NoBack", &F::ShowDialog_Player_End_NoBack)
        .Op("ShowDialog_Nurse_Next_WBack", &F::ShowDialog_Nurse_Next_WBack)
        .Op("ShowDialog_Nurse_Next_NoBack", &F::ShowDialog_Nurse_Next_NoBack)
        .Op("ShowDialog_Nurse_End_WBack", &F::ShowDialog_Nurse_End_WBack)
        .Op("ShowDialog_Nurse_End_NoBack", &F::ShowDialog_Nurse_End_NoBack)
        .Op("ShowDialog_Doctor_Next_WBack", &F::ShowDialog_Doctor_Next_WBack)
        .Op("ShowDialog_Doctor_Next_NoBack", &F::ShowDialog_Doctor_Next_NoBack)
        .Op("ShowDialog_Doctor_End_WBack", &F::ShowDialog_Doctor_End_WBack)
        .Op("ShowDialog_Doctor_End_NoBack", &F::ShowDialog_Doctor_End_NoBack)
        .Op("ShowDialog_Patient_Next_WBack", &F::ShowDialog_Patient_Next_WBack)
        .Op("ShowDialog_Patient_Next_NoBack", &F::ShowDialog_Patient_Next_NoBack)
        .Op("ShowDialog_Patient_End_WBack", &F::ShowDialog_Patient_End_WBack)
        .Op("ShowDialog_Patient_End_NoBack", &F::ShowDialog_Patient_End_NoBack)
        .Op("ShowDialog_Patient2_Next_WBack", &F::ShowDialog_Patient2_Next_WBack)
        .Op("ShowDialog_Patient2_Next_NoBack", &F::ShowDialog_Patient2_Next_NoBack)
        .Op("ShowDialog_Patient2_End_WBack", &F::ShowDialog_Patient2_End_WBack)
        .Op("ShowDialog_Patient2_End_NoBack", &F::ShowDialog_Patient2_End_NoBack)
        .Op("ShowQuiz_FullFlow", &F::ShowQuiz_FullFlow).OpensQuizArg(0, 0, 10)
        .Op("ShowQuiz_NoFlow", &F::ShowQuiz_NoFlow).OpensQuizArg(0, 0, 0)
        .Op("CloseQuiz", &F::CloseQuiz)
        .Op("ShowSummary", &F::ShowSummary).EndsRun();
}

}  // namespace ward
