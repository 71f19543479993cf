#include <gtest/gtest.h>

#include "engine/fsm/GraphLoader.h"
#include "engine/fsm/OperationRegistry.h"
#include "game/GameFixture.h"
#include "game/core/GameManager.h"
#include "game/flow/GameSceneBootstrapper.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/flow/ScenarioHandler.h"
#include "game/flow/SceneHandler.h"

using namespace ward;

namespace {

// Moves to a state named after each event it gets, so the test can see what arrived.
const char* kEchoGraph = R"(<scxml version="1" initial="Idle">
  <state id="Idle"/>
  <transition event="NextAction" target="NextAction"/>
  <transition event="BackAction" target="BackAction"/>
  <transition event="ActionDone" target="ActionDone"/>
  <transition event="CorrectAnswer" target="CorrectAnswer"/>
  <transition event="WrongAnswer" target="WrongAnswer"/>
  <transition event="OpenCaseNote" target="OpenCaseNote"/>
  <transition event="SceneEventDone" target="SceneEventDone"/>
  <transition event="Scenario A" target="ScenarioA"/>
  <state id="NextAction"/><state id="BackAction"/><state id="ActionDone"/><state id="CorrectAnswer"/>
  <state id="WrongAnswer"/><state id="OpenCaseNote"/><state id="SceneEventDone"/><state id="ScenarioA"/>
</scxml>)";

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
        engine::GameObject* init = engine.CreateObject("Initializer");
        init->SetTag("SceneInitializer");
        scene = init->AddComponent<engine::StateMachine>();
        engine::GraphLoader loader(&engine.Service<engine::GlobalVariables>());
        scene->SetGraph(loader.Parse(kEchoGraph, "echo.xml"));
        engine.Tick(0);
        flow->SetRunningFSM(init);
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
    for (const auto& c : cases) {
        (f->*c.first)();
        EXPECT_EQ(scene->CurrentState(), c.second);
    }
    flow->SendEvent(std::string("Scenario A"));
    EXPECT_EQ(scene->CurrentState(), "ScenarioA");
    engine.Destroy(&scene->gameObject());
    Frames(1);
    flow->SendEvent(Enums::FlowEvent::NextAction);  // its scene is gone: logged, nothing else
    EXPECT_TRUE(log.Contains("event \"NextAction\" not delivered", engine::LogLevel::Error));
}

TEST_F(FlowTest, EveryLineOperationReachesTheDialogByName) {
    auto& ops = engine.Service<engine::OperationRegistry>();
    const char* speakers[][2] = {{"Player", "Player"}, {"Nurse", "Nurse"}, {"Doctor", "Doctor"},
                                 {"Patient", "Patient1"}, {"Patient2", "Patient2"}};
    for (auto& [opName, portrait] : speakers)
        for (const char* button : {"Next", "End"})
            for (const char* back : {"WBack", "NoBack"}) {
                panels->calls.clear();
                std::string op = std::string("ShowDialog_") + opName + "_" + button + "_" + back;
                ops.Call(flow->gameObject(), "ScenarioFlowManager", op, {engine::Value(std::string("Hello."))});
                std::string expected = std::string("ShowDialog(") + portrait + "," +
                                       (std::string(back) == "WBack" ? "back" : "noback") + "," +
                                       (std::string(button) == "Next" ? "next" : "end") + ",Hello.)";
                ASSERT_EQ(panels->calls, std::vector<std::string>{expected}) << op;
            }
    EXPECT_THROW(ops.Call(flow->gameObject(), "ScenarioFlowManager", "ShowDialog_Nurse_End_NoBack", {engine::Value(3)}),
                 std::exception);
}

TEST_F(FlowTest, PanelRequestsAndTheirReturnActions) {
    flow->ShowQuiz_FullFlow(4);
    flow->ShowQuiz_NoFlow(5);
    flow->OpenCaseNoteToTab(5);
    flow->OpenCaseNoteToTab(6);  // no such tab: logged, not shown
    flow->CloseCaseNote();
    flow->ShowNotification();
    EXPECT_EQ(panels->calls, (std::vector<std::string>{"ShowQuiz(4,full)", "ShowQuiz(5,noflow)", "OpenCaseNoteToTab(5)",
                                                       "OpenCaseNote()", "ShowNotification()"}));
    panels->lastCallback();  // pressing the notification
    EXPECT_EQ(scene->CurrentState(), "ActionDone");
    flow->ShowDialog_Wrong();
    EXPECT_EQ(panels->calls.back(), "ShowPresetDialog(WrongAnswer)");
    panels->lastCallback();
    EXPECT_EQ(scene->CurrentState(), "NextAction");
    flow->SetDialogState(2);
    EXPECT_EQ(Global("dialogState"), 2);
    EXPECT_EQ(Global("playerNum"), 0);
    EXPECT_NE(engine.Service<engine::GlobalVariables>().Find("flowManager")->value().AsObject(), nullptr);
}

TEST_F(FlowTest, SceneHandlerCopiesChangedGlobalsOnceTheWatchIsOn) {
    engine::GameObject* go = engine.CreateObject("Handler");
    go->AddComponent<engine::StateMachine>();
    auto* handler = go->AddComponent<TalkingHandler>();
    Frames(1);
    flow->AddCurrentScore(10);
    Frames(1);
    EXPECT_TRUE(std::find(panels->calls.begin(), panels->calls.end(), "UpdateScoreLabel(10)") == panels->calls.end());
    handler->ActiveScript();
    Frames(1);
    flow->AddCurrentScore(5);
    Frames(2);
    EXPECT_EQ(std::count_if(panels->calls.begin(), panels->calls.end(),
                            [](auto& c) { return c.rfind("UpdateScoreLabel", 0) == 0; }), 2);
    EXPECT_EQ(panels->calls.back(), "UpdateScoreLabel(15)");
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
        auto* late = engine.CreateObject("Late")->AddComponent<ScenarioHandler>();
        for (auto* s : sections) late->scenarioList.emplace_back(s);
        root->AddComponent<GameSceneBootstrapper>();
    }
    for (auto* s : sections) EXPECT_FALSE(s->activeSelf());
    sh->scenarioList = {sections.begin(), sections.end()};
    sh->ResumeGame(3);
    EXPECT_TRUE(sections[2]->activeSelf());
    EXPECT_FALSE(sections[0]->activeSelf());
    sh->ResumeGame(0);
    EXPECT_TRUE(log.Contains("ResumeGame(0): sections are numbered 1 to 3"));
    flow->sceneRunningFSM.Reset();
    Frames(1);
    EXPECT_EQ(flow->sceneRunningFSM.Get(), scene);  // the bootstrapper found the initializer
    EXPECT_TRUE(ManagerCenter::gameManager()->GetProperty(Enums::Properties::SceneAtlas).has_value());
}

}  // namespace
