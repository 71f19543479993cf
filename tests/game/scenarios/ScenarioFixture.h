#pragma once
// Any scenario's real scene with its storyline machine held back, so a test drives one
// exercise at a time through its real buttons; the flow manager sends to the echo graph
// instead, which shows what arrived. A scenario's fixture names its scene:
//   class NS1ATest : public ScenarioTest { protected: NS1ATest() : ScenarioTest("NS1A") {} };
#include <string>
#include <utility>

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "game/GameFixture.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/ControllerManager.h"

namespace wardtest {

class ScenarioTest : public GameTest {
protected:
    explicit ScenarioTest(std::string scene) : scene_(std::move(scene)) {}

    ward::ScenarioFlowManager* flow = nullptr;
    engine::StateMachine* echo = nullptr;

    static constexpr const char* kDialogText = "UIRoot/Panel_Dialog/Box/Text";
    static constexpr const char* kNextButton = "UIRoot/Panel_Dialog/Box/NextButton";

    void SetUp() override {
        GameTest::SetUp();
        if (!engine.scenes().IsRegistered(scene_)) GTEST_SKIP() << "the scene " << scene_ << " is not registered in this build";
        ward::ManagerCenter::gameManager();
        flow = ward::ManagerCenter::flowManager();
        engine.scenes().LoadScene(scene_);
        Scenario()->SetEnabled(false);  // the story never starts
        engine.Tick(0);
        echo = EchoGraph();
        engine.Tick(0);
        flow->SetRunningFSM(&echo->gameObject());
    }

    engine::StateMachine* Scenario() {
        return engine.scenes().Find("SceneInitializer")->GetComponent<engine::StateMachine>();
    }
    template <class T>
    T* Component(const std::string& path) {
        engine::GameObject* go = driver.FindPath(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    engine::GameObject* Object(const std::string& path) { return driver.FindPath(path); }
    engine::Animation* Anim(const std::string& path) { return Component<engine::Animation>(path); }
    std::string Last() { return std::string(echo->CurrentState()); }
    int Events(const std::string& name) {
        int n = 0;
        for (auto& e : flow->attemptLog().Entries()) n += e.kind == "event" && e.what == name;
        return n;
    }
    // Waits for the dialog line to be typed, checks it and dismisses it.
    void Dismiss(const std::string& expected) {
        auto r = driver.WaitVisible(kNextButton, false, 900);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(Text(kDialogText), expected);
        Tap(kNextButton);
    }

private:
    std::string scene_;
};

}  // namespace wardtest
