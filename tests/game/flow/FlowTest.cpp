/*
 * Checks how ScenarioFlowManager sends events to the running state machine, opens panels and keeps
 * scores, and how the scene's own components follow along. An echo graph takes the place of a
 * scenario: it moves to a state named after the event it receives, so CurrentState() tells what
 * was sent last. SetRunningFSM() has to name that graph before events can reach it. Global
 * variables such as dialogState and currentScore carry values between the manager, the panels and
 * the scene handler.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/fsm/GraphLoader.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "game/GameFixture.h"
#include "game/core/GameManager.h"
#include "game/flow/GameSceneBootstrapper.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/flow/ScenarioHandler.h"
#include "game/flow/SceneHandler.h"
#include "game/ui/BaseUIControl.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"

using namespace ward;

namespace {

// Keeps the states in the order they arrive, so a test sees both the values and how often the hook
// was called.
struct TalkingHandler : SceneHandler {
    std::vector<int> talks;
    void SetTalkAnimation(int dialogState) override { talks.push_back(dialogState); }
};

class FlowTest : public wardtest::GameTest {
protected:
    ScenarioFlowManager* flow = nullptr;
    engine::StateMachine* scene = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        flow = ManagerCenter::flowManager();
        scene = EchoGraph();
        engine.Tick(0);
        flow->SetRunningFSM(&scene->gameObject());
    }
};

TEST_F(FlowTest, CallbacksSendTheirEventsToTheRunningGraph) {
    using Fn = void (ScenarioFlowManager::*)();
    const std::pair<Fn, const char*> cases[] = {
        {&ScenarioFlowManager::NextActionCallback, "NextAction"},
        {&ScenarioFlowManager::BackActionCallback, "BackAction"},
        {&ScenarioFlowManager::ActionDoneCallback, "ActionDone"},
        {&ScenarioFlowManager::CorrectAnswerCallback, "CorrectAnswer"},
        {&ScenarioFlowManager::WrongAnswerCallback, "WrongAnswer"},
        {&ScenarioFlowManager::OpenCaseNoteCallback, "OpenCaseNote"},
    };
    ScenarioFlowManager* f = flow;
    // Neighbouring cases expect different states, so a callback that sent nothing would leave the
    // previous name standing and fail.
    for (const auto& c : cases) {
        (f->*c.first)();
        EXPECT_EQ(scene->CurrentState(), c.second);
    }
    // The event's text may hold a space; the state reached is named without it.
    flow->SendEvent(std::string("Scenario A"));
    EXPECT_EQ(scene->CurrentState(), "ScenarioA");
    // The graph is destroyed while it is still the running one, and the frame lets that take
    // effect before the next event is sent.
    engine.Destroy(&scene->gameObject());
    Frames(1);
    flow->SendEvent(Enums::FlowEvent::NextAction);  // its scene is gone: logged, nothing else
    EXPECT_TRUE(log.Contains("event \"NextAction\" not delivered", engine::LogLevel::Error));
}

TEST_F(FlowTest, EveryLineOperationReachesTheDialogByName) {
    auto& ops = engine.Service<engine::OperationRegistry>();
    // The first name is part of the operation's name and the second is the portrait it must
    // select. They differ for Patient, which shows Patient1.
    const char* speakers[][2] = {{"Player", "Player"}, {"Nurse", "Nurse"}, {"Doctor", "Doctor"},
                                 {"Patient", "Patient1"}, {"Patient2", "Patient2"}};
    DialogControl* dialog = ManagerCenter::controllerManager().dialogController();
    ASSERT_NE(dialog, nullptr);
    for (auto& [opName, portrait] : speakers)
        for (const char* button : {"Next", "End"})
            for (const char* back : {"WBack", "NoBack"}) {
                // Five speakers, two buttons and two back choices make 20 operations, such as
                // ShowDialog_Nurse_End_NoBack. The parts of the name also say which sprites to
                // expect: WBack shows the back button, Next shows the next icon and End shows the
                // tick.
                std::string op = std::string("ShowDialog_") + opName + "_" + button + "_" + back;
                ops.Call(flow->gameObject(), "ScenarioFlowManager", op, {engine::Value(std::string("Hello."))});
                EXPECT_EQ(Global("dialogState"), static_cast<int>(*TryParseEnum<Enums::DialogPortrait>(portrait))) << op;
                // The text appears letter by letter, so time has to pass before the whole line can
                // be compared.
                driver.Seconds(0.2f);  // six characters typed
                EXPECT_EQ(dialog->textLabel->text(), "Hello.") << op;
                EXPECT_EQ(dialog->backButtonSprite->gameObject().activeSelf(), std::string(back) == "WBack") << op;
                EXPECT_EQ(dialog->nextIconSprite->gameObject().activeSelf(), std::string(button) == "Next") << op;
                EXPECT_EQ(dialog->tickIconSprite->gameObject().activeSelf(), std::string(button) == "End") << op;
                // The same button closes both kinds of line, so End sends NextAction as well, and
                // dialogState goes back to -1.
                Tap("UIRoot/Panel_Dialog/Box/NextButton");
                EXPECT_EQ(scene->CurrentState(), "NextAction") << op;
                EXPECT_EQ(Global("dialogState"), -1) << op;
                // Moves the echo graph out of NextAction, so that the next round cannot pass on a
                // state left over from this one.
                scene->SendEvent("BackAction");
            }
    // A number is not accepted as the line's text, and the refusal reaches the caller as an
    // exception.
    EXPECT_THROW(ops.Call(flow->gameObject(), "ScenarioFlowManager", "ShowDialog_Nurse_End_NoBack", {engine::Value(3)}),
                 std::exception);
}

TEST_F(FlowTest, PanelRequestsAndTheirReturnActions) {
    flow->ShowBaseUI();
    flow->OpenCaseNoteToTab(5);
    EXPECT_EQ(scene->CurrentState(), "OpenCaseNote");  // the panel tells the graph it opened
    Frames(1);
    EXPECT_TRUE(Shown("UIRoot/Panel_CaseNote/Folder/OtherTabPage"));
    Tap("UIRoot/Panel_CaseNote/Folder/CloseButton");
    EXPECT_EQ(scene->CurrentState(), "ActionDone");
    // In spite of its name this call opens the panel, which puts the graph into OpenCaseNote. With
    // no return action the tap on the close button sends nothing, so that state remains; after
    // OpenCaseNoteToTab() the same tap sent ActionDone.
    flow->CloseCaseNote();  // shown with no return action
    Tap("UIRoot/Panel_CaseNote/Folder/CloseButton");
    EXPECT_EQ(scene->CurrentState(), "OpenCaseNote");
    flow->ShowNotification();
    Tap("UIRoot/Panel_BaseUI/NotificationButton");
    EXPECT_EQ(scene->CurrentState(), "ActionDone");
    flow->ShowDialog_Wrong();
    // Waits until the button is visible, with 120 as the limit, so the test does not depend on how
    // long the line takes to appear.
    EXPECT_TRUE(driver.WaitVisible("UIRoot/Panel_Dialog/Box/NextButton", false, 120).ok);
    EXPECT_EQ(Text("UIRoot/Panel_Dialog/Box/Text"), "Sorry, it is incorrect.");
    Tap("UIRoot/Panel_Dialog/Box/NextButton");
    EXPECT_EQ(scene->CurrentState(), "NextAction");
    flow->HideBaseUI();
    EXPECT_FALSE(Shown("UIRoot/Panel_BaseUI"));
    flow->SetDialogState(2);
    EXPECT_EQ(Global("dialogState"), 2);
    EXPECT_EQ(Global("playerNum"), 0);
    // Graphs can get at the manager through this global, so it has to hold an object.
    EXPECT_NE(engine.Service<engine::GlobalVariables>().Find("flowManager")->value().AsObject(), nullptr);
}

// A graph's exercise scores each try by name, as the graph calls it: what a right try earns,
// the 10 offered once at the first try, what a right try would still earn (the graph branches
// on it), and every try in the attempt log.
TEST_F(FlowTest, ScoreExerciseScoresEachTryByTheTryRule) {
    struct Case {
        std::vector<bool> tries;
        std::vector<int> left;  // returned per try
        int earned;
    };
    // A right answer earns 10 at the first try and 5 at the second. `left` looks ahead to the next
    // try: after one miss it is 5, and after a second miss or a right answer it is 0.
    const Case cases[] = {
        {{true}, {0}, 10},
        {{false, true}, {5, 0}, 5},
        {{false, false}, {5, 0}, 0},
        {{true, true}, {0, 0}, 10},  // a try after the right one earns nothing
    };
    auto& ops = engine.Service<engine::OperationRegistry>();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.tries));
        // Tries are counted under the exercise's name, so each case needs a new one; with a shared
        // name the second case would carry on the first one's count.
        std::string name = "exercise" + std::to_string(++n);
        // The scores add up over exercises, so both are cleared to let each case be compared with
        // its own 10 and its own earnings.
        engine.Service<engine::GlobalVariables>().Find("currentScore")->Set(engine::Value(0));
        engine.Service<engine::GlobalVariables>().Find("totalScore")->Set(engine::Value(0));
        flow->attemptLog().Clear();
        for (std::size_t i = 0; i < c.tries.size(); ++i) {
            auto left = ops.Call(flow->gameObject(), "ScenarioFlowManager", "ScoreExercise",
                                 {engine::Value(name), engine::Value(static_cast<bool>(c.tries[i]))});
            ASSERT_TRUE(left.has_value());
            EXPECT_EQ(left->AsInt(), c.left[i]) << "try " << i + 1;
            EXPECT_EQ(Global("totalScore"), 10) << "try " << i + 1;
        }
        EXPECT_EQ(Global("currentScore"), c.earned);
        std::vector<std::pair<int, bool>> logged;
        for (const auto& e : flow->attemptLog().Entries())
            if (e.kind == "try" && e.what == name) logged.emplace_back(e.value, e.correct);
        ASSERT_EQ(logged.size(), c.tries.size());
        // The logged value is the number of the try, counted from 1. The tries {false, true} give
        // (1, false) and (2, true).
        for (std::size_t i = 0; i < logged.size(); ++i) EXPECT_EQ(logged[i], (std::pair<int, bool>{static_cast<int>(i) + 1, c.tries[i]}));
        nlohmann::json lastTry;
        // The last match wins, which leaves the newest try. In JSON the name stands under
        // "exercise", while the entry itself keeps it in `what`.
        for (const auto& j : flow->attemptLog().ToJson())
            if (j["kind"] == "try") lastTry = j;
        EXPECT_EQ(lastTry["exercise"], name);
    }

    // A new scene's machine starts the exercises afresh; a try without a name is refused.
    flow->ScoreExercise("exercise1", false);
    flow->SetRunningFSM(&scene->gameObject());
    // By now exercise1 has had a right try and a miss, so without a fresh start this would return
    // 0. The 5 is the answer to a first miss, and it comes although the machine passed in is the
    // same one as before.
    EXPECT_EQ(flow->ScoreExercise("exercise1", false), 5);
    EXPECT_EQ(flow->ScoreExercise("", true), 0);
    EXPECT_TRUE(log.Contains("ScoreExercise needs the exercise's name", engine::LogLevel::Error));
}

TEST_F(FlowTest, SceneHandlerCopiesChangedGlobalsOnceTheWatchIsOn) {
    engine::GameObject* go = engine.CreateObject("Handler");
    go->AddComponent<engine::StateMachine>();
    auto* handler = go->AddComponent<TalkingHandler>();
    // This frame lets the handler start; the HUD it brings up is fetched right after.
    Frames(1);
    BaseUIControl* hud = ManagerCenter::controllerManager().baseUIController();  // made by the handler
    ASSERT_NE(hud, nullptr);
    flow->AddCurrentScore(10);
    Frames(1);
    EXPECT_EQ(hud->scoreLabel->text(), "0");  // the watch is off
    handler->ActiveScript();
    // The 10 was added while the watch was off and still reaches the label now, with no further
    // change to the score. Switching on therefore catches up with what was missed.
    Frames(1);
    EXPECT_EQ(hud->scoreLabel->text(), "10");
    flow->AddCurrentScore(5);
    Frames(2);
    EXPECT_EQ(hud->scoreLabel->text(), "15");
    // The second 1 is reported again because -1 came between. Each value gets a frame of its own,
    // since one overwritten before the handler looks would go unseen.
    for (int state : {1, -1, 1}) {
        flow->SetDialogState(state);
        Frames(1);
    }
    EXPECT_EQ(handler->talks, (std::vector<int>{1, -1, 1}));
    EXPECT_NE(engine.scenes().Find("Ward"), nullptr);  // the ward scene came in additively
}

TEST_F(FlowTest, BootstrapperAndSections) {
    engine::GameObject* root = engine.CreateObject("Scene");
    std::vector<engine::GameObject*> sections;
    auto* sh = root->AddComponent<ScenarioHandler>();
    {
        engine::Engine::Construction building(engine);
        for (int i = 0; i < 3; ++i) sections.push_back(engine.CreateObject("Section" + std::to_string(i + 1), root));
        // This handler receives its list inside the block, whereas sh gets one only after the
        // sections have been found inactive. The hiding checked below therefore does not rest on
        // sh's list.
        auto* late = engine.CreateObject("Late")->AddComponent<ScenarioHandler>();
        for (auto* s : sections) late->scenarioList.emplace_back(s);
        root->AddComponent<GameSceneBootstrapper>();
    }
    for (auto* s : sections) EXPECT_FALSE(s->activeSelf());
    sh->scenarioList = {sections.begin(), sections.end()};
    // Sections are numbered from 1 while the vector counts from 0, so 3 stands for sections[2].
    // The 0 tried next lies below that range and ends in a log line.
    sh->ResumeGame(3);
    EXPECT_TRUE(sections[2]->activeSelf());
    EXPECT_FALSE(sections[0]->activeSelf());
    sh->ResumeGame(0);
    EXPECT_TRUE(log.Contains("ResumeGame(0): sections are numbered 1 to 3"));
    // SetUp() has already filled this reference. Unless it is emptied, the check below would pass
    // even if the bootstrapper had done nothing.
    flow->sceneRunningFSM.Reset();
    Frames(1);
    EXPECT_EQ(flow->sceneRunningFSM.Get(), scene);  // the bootstrapper found the initializer
    EXPECT_TRUE(ManagerCenter::gameManager()->GetProperty(Enums::Properties::SceneAtlas).has_value());
}

}  // namespace
