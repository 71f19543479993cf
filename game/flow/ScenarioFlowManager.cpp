/*
 * Links a scenario's graph with the panels, the scores and the attempt log. The graph calls the
 * registered operations; these write log entries and global variables or run a panel hook, and
 * callbacks report back when a panel is done. Events go out through the state machine that the
 * scene handed over, so that has to happen before the first event. The global variables live in a
 * second state machine on the manager's own object, which exists only once Start has run.
 */
#include "game/flow/ScenarioFlowManager.h"

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/FlowHooks.h"

namespace ward {

using engine::Callback;
using engine::Log;

// Keeps the object through scene changes, and with it the global variables and the log.
void ScenarioFlowManager::Awake() { engine().scenes().MarkPersistent(gameObject()); }

// The added machine is the store of the globals, such as the scores and dialogState. It also gets
// the objects of the two managers as variables.
void ScenarioFlowManager::Start() {
    managerFSM = gameObject().AddComponent<engine::StateMachine>();
    if (GameManager* gm = ManagerCenter::gameManager()) managerFSM->GetObject("gameManager").Set(&gm->gameObject());
    managerFSM->GetObject("flowManager").Set(&gameObject());
}

double ScenarioFlowManager::Now() const { return engine().clock().time(); }

// The operation's name serves the log line only. Callers get null until Start has run and must
// then change nothing.
engine::StateMachine* ScenarioFlowManager::Globals(const char* operation) {
    if (!managerFSM) Log::Error("{}: {} before the flow manager's first frame; nothing changed", DebugName(), operation);
    return managerFSM.Get();
}

void ScenarioFlowManager::SendEvent(Enums::FlowEvent event) { SendEvent(ToString(event)); }

void ScenarioFlowManager::SendEvent(const std::string& eventName) {
    // Logged before the check, so the attempt shows an event even when no graph received it.
    attempt_.FlowEvent(Now(), eventName);
    if (!sceneRunningFSM) {
        Log::Error("{}: event \"{}\" not delivered: no running scenario state machine", DebugName(), eventName);
        return;
    }
    sceneRunningFSM->SendEvent(eventName);
}

// An object without a state machine leaves the former graph, exercises and attempt start in place.
void ScenarioFlowManager::SetRunningFSM(engine::GameObject* sceneHandlerObject) {
    auto* fsm = sceneHandlerObject ? sceneHandlerObject->GetComponent<engine::StateMachine>() : nullptr;
    if (!fsm) {
        Log::Error("{}: SetRunningFSM: {} has no state machine", DebugName(),
                   sceneHandlerObject ? sceneHandlerObject->Path() : std::string("nothing"));
        return;
    }
    sceneRunningFSM = fsm;
    exercises_.clear();
    // The index of this attempt's first entry: with 12 entries logged so far it becomes 12, and
    // AttemptLog::Tail(12) gives what follows.
    attemptStart_ = attempt_.Entries().size();
}

void ScenarioFlowManager::LoadQuickSave() {
    if (auto* g = Globals("LoadQuickSave"))
        if (GameManager* gm = ManagerCenter::gameManager()) gm->LoadQuickSave(*g);
}

void ScenarioFlowManager::SaveQuickSave() {
    if (auto* g = Globals("SaveQuickSave"))
        if (GameManager* gm = ManagerCenter::gameManager()) gm->SaveQuickSave(*g);
}

// Log and variable change together: without the globals neither does, so the logged amounts add up
// to what was added here.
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

// Scores one try at a named exercise and returns what its rule has left, or 0 for an empty name.
// The rule counts the tries and decides the points; the total score grows by what was on offer,
// the current score by what was earned.
int ScenarioFlowManager::ScoreExercise(const std::string& exercise, bool right) {
    if (exercise.empty()) {
        Log::Error("{}: ScoreExercise needs the exercise's name; the try is not scored", DebugName());
        return 0;
    }
    // Made on the first try at that name, so a different spelling counts as another exercise.
    TryRule& rule = exercises_[exercise];
    if (rule.answered())
        Log::Warn("{}: exercise \"{}\" was already answered right; this try earns nothing", DebugName(), exercise);
    int earned = rule.Try(right);
    // Comes after Try(), so that tries() includes this one: the first is logged as 1, the least
    // that AttemptLog::FromJson accepts.
    attempt_.ExerciseTry(Now(), exercise, rule.tries(), right);
    // Does not depend on `right`: the total stands for points offered, so a wrong try can raise it
    // too. An offer of 0 makes no log entry.
    if (int offer = rule.TakeOffer()) AddTotalScore(offer);
    if (right && earned > 0) AddCurrentScore(earned);
    return rule.Left();
}

namespace {

// Runs the panels' hook when the ui layer set it.
template <class Hook, class... Args>
void Call(const Hook& hook, Args&&... args) {
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace

// Fetched on each call, so hooks that the ui layer sets later are picked up.
FlowHooks& ScenarioFlowManager::Panels() { return engine().Service<FlowHooks>(); }

void ScenarioFlowManager::UpdateScoreLabel(int score) { Call(Panels().setScore, score); }

void ScenarioFlowManager::SetDialogState(int dialogState) {
    if (auto* g = Globals("SetDialogState")) g->GetInt("dialogState").Set(dialogState);
}

void ScenarioFlowManager::SetupCaseNote(int noteId) { Call(Panels().setupCaseNote, noteId); }

void ScenarioFlowManager::OpenCaseNote() {
    Call(Panels().openCaseNote, std::nullopt, Callback::Of(this, &ScenarioFlowManager::ActionDoneCallback));
}

void ScenarioFlowManager::OpenCaseNoteToTab(int tabNumber) {
    // Still opened, with no tab selected: refusing would leave the graph waiting for an
    // ActionDone that never comes.
    if (tabNumber < 1 || tabNumber > 5)
        Log::Error("{}: OpenCaseNoteToTab({}): tabs are numbered 1 to 5; opened with no tab selected", DebugName(), tabNumber);
    // The number goes on unchanged, even a 7; selecting no tab for it is left to the hook.
    Call(Panels().openCaseNote, tabNumber, Callback::Of(this, &ScenarioFlowManager::ActionDoneCallback));
}

// As the heads-up display's button does: the flow is not told when the student closes it.
void ScenarioFlowManager::CloseCaseNote() { Call(Panels().openCaseNote, std::nullopt, Callback()); }

void ScenarioFlowManager::StartBlinkCaseNote() { Call(Panels().startBlinkCaseNote); }
void ScenarioFlowManager::StopBlinkCaseNote() { Call(Panels().stopBlinkCaseNote); }
// The button itself sends ActionDone when pressed.
void ScenarioFlowManager::ShowNotification() { Call(Panels().showNotificationButton); }
void ScenarioFlowManager::CloseNotification() { Call(Panels().closeNotificationButton); }
void ScenarioFlowManager::ShowBaseUI() { Call(Panels().showBasicUI, true); }
void ScenarioFlowManager::HideBaseUI() { Call(Panels().showBasicUI, false); }

// The words here go to the log only; the panel gets just the preset type. If the preset's text
// changes, this copy has to be changed by hand.
void ScenarioFlowManager::ShowDialog_Correct() {
    attempt_.Dialog(Now(), "Nurse", "Excellent answer!");
    Call(Panels().playPreset, Enums::PresetDialogType::CorrectAnswer,
         Callback::Of(this, &ScenarioFlowManager::NextActionCallback));
}

void ScenarioFlowManager::ShowDialog_Wrong() {
    attempt_.Dialog(Now(), "Nurse", "Sorry, it is incorrect.");
    Call(Panels().playPreset, Enums::PresetDialogType::WrongAnswer,
         Callback::Of(this, &ScenarioFlowManager::NextActionCallback));
}

// The panel gets the whole text, while the log keeps a shortened copy with the portrait's name as
// speaker.
void ScenarioFlowManager::Line(Enums::DialogPortrait portrait, bool showBack, bool useNext, const std::string& text) {
    attempt_.Dialog(Now(), ToString(portrait), text);
    Call(Panels().showDialog, portrait, showBack, useNext, text);
}

// The `true` makes the log record 10 points as offered; no score variable changes here.
void ScenarioFlowManager::ShowQuiz_FullFlow(int id) {
    attempt_.QuizShown(Now(), id, "full flow", true);
    Call(Panels().showQuiz, id, true);
}

void ScenarioFlowManager::ShowQuiz_NoFlow(int id) {
    attempt_.QuizShown(Now(), id, "no flow", false);
    Call(Panels().showQuiz, id, false);
}

void ScenarioFlowManager::CloseQuiz() { Call(Panels().closeQuiz); }

void ScenarioFlowManager::ShowSummary() { Call(Panels().showSummary); }

void ScenarioFlowManager::ShowPreBrief() {
    auto& hook = Panels().showPreBrief;
    // No hook, or a false from it, leads on to ActionDoneCallback(), so the graph is told to go on
    // without a pre-brief as well.
    if (hook && hook(engine::Callback::Of(this, &ScenarioFlowManager::ActionDoneCallback))) return;
    ActionDoneCallback();
}

// Finds the manager by its object's name or makes one; null only without a current engine. A fresh
// one has no globals before its Start.
ScenarioFlowManager* ScenarioFlowManager::FindOrMake() {
    engine::Engine* e = ManagerCenter::currentEngine();
    if (!e) return nullptr;
    engine::GameObject* go = e->scenes().Find("ScenarioFlowManager");
    ScenarioFlowManager* fm = go ? go->GetComponent<ScenarioFlowManager>() : nullptr;
    if (!fm) {
        go = e->CreateObject("ScenarioFlowManager");
        fm = go->AddComponent<ScenarioFlowManager>();
    }
    return fm;
}

void ScenarioFlowManager::RegisterOperations(engine::OperationRegistry& registry) {
    using F = ScenarioFlowManager;
    // The marks after an operation repeat what the code does: Range(0, 1, 5) has the bounds that
    // OpenCaseNoteToTab tests, and the closing 10 and 0 of OpensQuizArg equal the points that
    // QuizShown logs as offered. Change both sides together.
    registry.Type<F>("ScenarioFlowManager")
        .Op("SendEvent", [](F& f, const std::string& name) { f.SendEvent(name); })
        .Op("SendEvent", [](F& f, int event) {
            // Tested before the cast, since a number beyond the enum names no event. The bound
            // follows the enum, but the "0 to 8" in the message is fixed text and needs changing
            // with it.
            if (event < 0 || event >= EnumCount<Enums::FlowEvent>())
                throw std::invalid_argument("SendEvent: " + std::to_string(event) + " is not a flow event (0 to 8)");
            f.SendEvent(static_cast<Enums::FlowEvent>(event));
        })
        .Op("SetRunningFSM", &F::SetRunningFSM)
        .Op("ShowPreBrief", &F::ShowPreBrief)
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
        .Op("ScoreExercise", &F::ScoreExercise).OffersOncePer(10, 0)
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
