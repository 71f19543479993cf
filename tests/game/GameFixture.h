#pragma once
// A headless engine with the game's content registered, a private data directory, fresh
// managers, a 1280 x 720 screen with a UI root (where the panel registry puts its panels),
// and the driver that plays taps and time through the real input path.
#include <memory>
#include <string>
#include <vector>

#include "apps/wardsim/driver/Driver.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/fsm/GraphLoader.h"
#include "engine/fsm/StateMachine.h"
#include "engine/platform/Platform.h"
#include "engine/widgets/UIRoot.h"
#include "game/GameContent.h"
#include "game/core/ManagerCenter.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace wardtest {

// Moves to a state named after each event it gets, so a test can see what arrived last.
inline const char* kEchoGraph = R"(<scxml version="1" initial="Idle">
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

// A scene builder that gives the scene its UI root, as every game scene has.
inline void SceneWithUI(engine::Scene& scene) { scene.CreateObject("UIRoot")->AddComponent<engine::UIRoot>(); }

class GameTest : public EngineTest {
protected:
    TempDir data;
    wardsim::Driver driver{engine};
    engine::UIRoot* uiRoot = nullptr;

    void SetUp() override {
        ward::ManagerCenter::Reset();
        engine.application().SetScreenSize(1280, 720);
        engine.Service<engine::Platform>().UseDataDirectory(data.path());
        ward::RegisterGameContent(engine);
        uiRoot = engine.CreateObject("UIRoot")->AddComponent<engine::UIRoot>();
    }
    void TearDown() override { ward::ManagerCenter::Reset(); }

    engine::Preferences& prefs() { return engine.Service<engine::Platform>().preferences(); }
    int Global(const char* name) {
        auto v = engine.Service<engine::GlobalVariables>().Find(name);
        return v ? v->value().AsInt() : -999;
    }
    // An object tagged "SceneInitializer" running the echo graph; the flow manager (after its
    // first frame) sends its events there.
    engine::StateMachine* EchoGraph() {
        engine::GameObject* init = engine.CreateObject("Initializer");
        init->SetTag("SceneInitializer");
        auto* fsm = init->AddComponent<engine::StateMachine>();
        engine::GraphLoader loader(&engine.Service<engine::GlobalVariables>());
        fsm->SetGraph(loader.Parse(kEchoGraph, "echo.xml"));
        return fsm;
    }
    bool Shown(const std::string& path) { return driver.IsVisible(driver.FindPath(path)); }
    std::string Text(const std::string& path) { return driver.ReadLabel(path, false).value_or("<no label>"); }
    // Taps by path or text and fails the test when the tap cannot land.
    void Tap(const std::string& target, bool byText = false) {
        auto r = driver.Tap(target, byText);
        ASSERT_TRUE(r.ok) << r.error;
    }
};

}  // namespace wardtest
