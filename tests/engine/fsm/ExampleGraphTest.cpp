#include "FsmFixture.h"

using namespace engine;
using V = std::vector<std::string>;

namespace {

// Stands in for the game's flow manager: records what the example graph asks of it.
struct FakeFlow : Component {
    std::vector<std::string> calls;
    // Number that LoadQuickSave hands to the graph; 0 stands for a new game and 2 resumes at the
    // quiz.
    int savedScenario = 0;
    void Note(std::string s) { calls.push_back(std::move(s)); }
};
// Remembers the last object it was told to look at, null until then.
struct FakeCamera : Component {
    GameObject* lookingAt = nullptr;
};

class ExampleGraphTest : public fsmtest::FsmTest {
protected:
    ExampleGraphTest() {
        // The names and parameter types here must match the calls in the example graph, since a
        // call is matched by both.
        ops.Type<FakeFlow>("ScenarioFlowManager")
            .Op("LoadQuickSave", [](FakeFlow& f) {
                f.Note("LoadQuickSave");
                // Writes through the machine on the flow object, which has no graph and so no
                // variables of its own. The name therefore resolves to the global, and the example
                // graph sees the number when it branches.
                f.gameObject().GetComponent<StateMachine>()->GetInt("currentScenario").Set(f.savedScenario);
            })
            .Op("SaveQuickSave", [](FakeFlow& f) { f.Note("SaveQuickSave"); })
            .Op("ShowDialog_Nurse_Next_NoBack", [](FakeFlow& f, const std::string& s) { f.Note("Nurse:" + s); })
            .Op("ShowDialog_Nurse_End_NoBack", [](FakeFlow& f, const std::string& s) { f.Note("NurseEnd:" + s); })
            .Op("ShowQuiz_NoFlow", [](FakeFlow& f, int id) { f.Note("Quiz:" + std::to_string(id)); })
            .Op("AddCurrentScore", [](FakeFlow& f, int n) {
                // Same route as above: the points land in the global currentScore that the tests
                // read through the other machine.
                auto score = f.gameObject().GetComponent<StateMachine>()->GetInt("currentScore");
                score.Set(score.Get() + n);
            })
            .Op("CloseQuiz", [](FakeFlow& f) { f.Note("CloseQuiz"); })
            .Op("ShowSummary", [](FakeFlow& f) { f.Note("ShowSummary"); });
        ops.Type<FakeCamera>("Camera").Op("LookAt", [](FakeCamera& c, GameObject* g) { c.lookingAt = g; });

        GameObject* flowObject = engine.CreateObject("ScenarioFlowManager");
        flow = flowObject->AddComponent<FakeFlow>();
        flowObject->AddComponent<StateMachine>();  // no graph: sees the globals only
        // Must be set before Start, because the graph reaches the flow object through this
        // variable from its first actions on.
        globals.Find("flowManager")->Set(Value(flowObject));
        camera = engine.CreateObject("Main Camera")->AddComponent<FakeCamera>();
    }
    StateMachine* Start(int savedScenario) {
        flow->savedScenario = savedScenario;
        GameObject* g = engine.CreateObject("SceneInitializer");
        auto* m = g->AddComponent<StateMachine>();
        // A failed load is reported here but does not stop the helper; the machine is returned all
        // the same, without a running graph.
        EXPECT_TRUE(m->LoadGraph("graphs/Example"));
        // The machine enters its first state during this frame, not on LoadGraph.
        Frames(1);
        return m;
    }
    FakeFlow* flow = nullptr;
    FakeCamera* camera = nullptr;
};

TEST_F(ExampleGraphTest, ANewGameRetriesTheQuizOnceAndEndsOnTheSummary) {
    StateMachine* m = Start(0);
    EXPECT_EQ(m->CurrentState(), "Intro");
    GameObject* bed = engine.CreateObject("Bed");
    m->GetObject("lookTarget").Set(bed);
    m->SendEvent("CameraLookAt");  // handled in any state, without leaving it
    EXPECT_EQ(camera->lookingAt, bed);
    EXPECT_EQ(m->CurrentState(), "Intro");

    m->SendEvent("NextAction");
    // The first wrong answer leads back into the quiz and raises tries to 2, which is why "Quiz:1"
    // appears twice in the recorded calls.
    m->SendEvent("WrongAnswer");
    EXPECT_EQ(m->CurrentState(), "Quiz");
    EXPECT_EQ(m->GetInt("tries").Get(), 2);
    m->SendEvent("CorrectAnswer");
    EXPECT_EQ(m->CurrentState(), "Right");
    // The score starts at 0, and the wrong answer before this one added nothing to it.
    EXPECT_EQ(m->GetInt("currentScore").Get(), 10);
    EXPECT_TRUE(m->GetBool("passed").Get());

    // No event is sent here; the time alone takes the machine from Right to Done.
    engine.RunFor(5.1f);  // the graph's pause runs out without the student
    EXPECT_EQ(m->CurrentState(), "Done");
    EXPECT_EQ(flow->calls, (V{"LoadQuickSave", "Nurse:Good morning. Shall we see the patient?", "Quiz:1", "Quiz:1",
                              "NurseEnd:Excellent answer!", "CloseQuiz", "SaveQuickSave", "ShowSummary"}));
    EXPECT_TRUE(log.Contains("example storyline finished"));
    EXPECT_FALSE(log.Contains("failed"));
}

TEST_F(ExampleGraphTest, AResumedGameSkipsToTheSavedStepAndTwoWrongAnswersEndIt) {
    StateMachine* m = Start(2);
    // The saved number 2 takes the machine past Intro without a NextAction event.
    EXPECT_EQ(m->CurrentState(), "Quiz");
    m->SendEvent("WrongAnswer");
    m->SendEvent("WrongAnswer");
    // The second wrong answer ends the quiz instead of repeating it, and the score stays at 0.
    EXPECT_EQ(m->CurrentState(), "Done");
    EXPECT_EQ(m->GetInt("currentScore").Get(), 0);
}

}  // namespace
