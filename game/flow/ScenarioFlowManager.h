#pragma once
// The bridge between a scenario's state-machine graph and the rest of the game: it sends
// named events to the running graph, offers the callbacks panels fire when the student
// finishes something, and one operation for every step a graph may take.
#include <map>
#include <string>

#include "engine/fsm/StateMachine.h"
#include "engine/scene/Component.h"
#include "game/core/Enums.h"
#include "game/flow/AttemptLog.h"
#include "game/flow/TryRule.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

struct FlowHooks;

class ScenarioFlowManager : public engine::Component {
public:
    // An empty machine on this object: every variable seen through it is the global one.
    engine::Handle<engine::StateMachine> managerFSM;
    // The machine of the current scenario scene; all events go to it.
    engine::Handle<engine::StateMachine> sceneRunningFSM;

    // Events.
    void SendEvent(Enums::FlowEvent event);
    void SendEvent(const std::string& eventName);
    void SetRunningFSM(engine::GameObject* sceneHandlerObject);

    // Callbacks for panels and exercises.
    void NextActionCallback() { SendEvent(Enums::FlowEvent::NextAction); }
    void BackActionCallback() { SendEvent(Enums::FlowEvent::BackAction); }
    void ActionDoneCallback() { SendEvent(Enums::FlowEvent::ActionDone); }
    void CorrectAnswerCallback() { SendEvent(Enums::FlowEvent::CorrectAnswer); }
    void WrongAnswerCallback() { SendEvent(Enums::FlowEvent::WrongAnswer); }
    void OpenCaseNoteCallback() { SendEvent(Enums::FlowEvent::OpenCaseNote); }

    // Progress.
    void LoadQuickSave();
    void SaveQuickSave();
    void AddCurrentScore(int score);
    void AddTotalScore(int score);
    void UpdateScoreLabel(int score);
    void SetDialogState(int dialogState);
    // One try at an exercise of the graph, by the exercise's name: the try rule decides the
    // points (10, 5 or 0 for a right try), the first try offers the exercise's 10 to the
    // total, and the try goes to the attempt log. Returns what a right try would still earn,
    // so the graph can branch on whether another try remains (0: the exercise is over).
    // The tries are forgotten when a new scene's machine takes over (SetRunningFSM).
    int ScoreExercise(const std::string& exercise, bool right);

    // Case notes and heads-up display.
    void SetupCaseNote(int noteId);
    void OpenCaseNote();
    void OpenCaseNoteToTab(int tabNumber);
    void CloseCaseNote();
    void StartBlinkCaseNote();
    void StopBlinkCaseNote();
    void ShowNotification();
    void CloseNotification();
    void ShowBaseUI();
    void HideBaseUI();

    // Dialogs: the preset replies and the twenty line operations (speaker x button x back).
    void ShowDialog_Correct();
    void ShowDialog_Wrong();
    void ShowDialog_Player_Next_WBack(const std::string& t) { Line(Enums::DialogPortrait::Player, true, true, t); }
    void ShowDialog_Player_Next_NoBack(const std::string& t) { Line(Enums::DialogPortrait::Player, false, true, t); }
    void ShowDialog_Player_End_WBack(const std::string& t) { Line(Enums::DialogPortrait::Player, true, false, t); }
    void ShowDialog_Player_End_NoBack(const std::string& t) { Line(Enums::DialogPortrait::Player, false, false, t); }
    void ShowDialog_Nurse_Next_WBack(const std::string& t) { Line(Enums::DialogPortrait::Nurse, true, true, t); }
    void ShowDialog_Nurse_Next_NoBack(const std::string& t) { Line(Enums::DialogPortrait::Nurse, false, true, t); }
    void ShowDialog_Nurse_End_WBack(const std::string& t) { Line(Enums::DialogPortrait::Nurse, true, false, t); }
    void ShowDialog_Nurse_End_NoBack(const std::string& t) { Line(Enums::DialogPortrait::Nurse, false, false, t); }
    void ShowDialog_Doctor_Next_WBack(const std::string& t) { Line(Enums::DialogPortrait::Doctor, true, true, t); }
    void ShowDialog_Doctor_Next_NoBack(const std::string& t) { Line(Enums::DialogPortrait::Doctor, false, true, t); }
    void ShowDialog_Doctor_End_WBack(const std::string& t) { Line(Enums::DialogPortrait::Doctor, true, false, t); }
    void ShowDialog_Doctor_End_NoBack(const std::string& t) { Line(Enums::DialogPortrait::Doctor, false, false, t); }
    void ShowDialog_Patient_Next_WBack(const std::string& t) { Line(Enums::DialogPortrait::Patient1, true, true, t); }
    void ShowDialog_Patient_Next_NoBack(const std::string& t) { Line(Enums::DialogPortrait::Patient1, false, true, t); }
    void ShowDialog_Patient_End_WBack(const std::string& t) { Line(Enums::DialogPortrait::Patient1, true, false, t); }
    void ShowDialog_Patient_End_NoBack(const std::string& t) { Line(Enums::DialogPortrait::Patient1, false, false, t); }
    void ShowDialog_Patient2_Next_WBack(const std::string& t) { Line(Enums::DialogPortrait::Patient2, true, true, t); }
    void ShowDialog_Patient2_Next_NoBack(const std::string& t) { Line(Enums::DialogPortrait::Patient2, false, true, t); }
    void ShowDialog_Patient2_End_WBack(const std::string& t) { Line(Enums::DialogPortrait::Patient2, true, false, t); }
    void ShowDialog_Patient2_End_NoBack(const std::string& t) { Line(Enums::DialogPortrait::Patient2, false, false, t); }

    // Quizzes and the summary.
    void ShowQuiz_FullFlow(int id);
    void ShowQuiz_NoFlow(int id);
    void CloseQuiz();
    void ShowSummary();
    // The pre-brief before the first line: ActionDone goes to the graph when the student taps
    // Start, or at once when the scenario has none (a missing brief never stalls the story).
    void ShowPreBrief();

    AttemptLog& attemptLog() { return attempt_; }
    // What happened since the current scene's machine took over: this scenario's attempt.
    AttemptLog currentAttempt() const { return attempt_.Tail(attemptStart_); }

    // Lists every graph-callable operation above in the registry.
    static void RegisterOperations(engine::OperationRegistry& registry);
    // The locator's way to this manager: found on the scene object "ScenarioFlowManager" of
    // the current engine, else made on a new object of that name.
    static ScenarioFlowManager* FindOrMake();

protected:
    void Awake() override;
    void Start() override;

private:
    void Line(Enums::DialogPortrait portrait, bool showBack, bool useNext, const std::string& text);
    // The global seen through managerFSM; nothing (and a log line) before the first frame.
    engine::StateMachine* Globals(const char* operation);
    double Now() const;
    FlowHooks& Panels();

    AttemptLog attempt_;
    std::size_t attemptStart_ = 0;
    std::map<std::string, TryRule> exercises_;
};

}  // namespace ward
