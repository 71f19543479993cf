/*
 * Common ground for tests that drive dialogs and quizzes by tapping. JudgingPanel::Register gives
 * the engine a panel template and a show and close pair for MCQ quizzes; showing stores the quiz's
 * two callbacks in the panel, and the button a test taps decides which one runs. PanelTest
 * prepares the flow manager and graph in SetUp and adds helpers to wait for a line, move on and
 * count events. A derived SetUp must call PanelTest::SetUp before it uses flow or graph, which are
 * null until then.
 */
#pragma once
// The game fixture with the flow manager past its first frame and sending to the echo graph,
// document helpers, and a small quiz panel that only judges: its "Right" and "Wrong" buttons
// run the correct and wrong callbacks, the way every quiz panel reports its verdict.
#include <memory>
#include <string>

#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Sprite.h"
#include "game/GameFixture.h"
#include "game/records/CommonFunction.h"
#include "game/core/GameManager.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/QuizPanels.h"
#include "game/ui/UIManager.h"

namespace wardtest {

struct JudgingPanel : engine::Component {
    static constexpr const char* kTemplate = "Prefabs/Panel_TestQuiz";
    // Replaced at each show and left in place by a close, so they belong to the quiz shown last.
    engine::Callback correct, wrong;
    std::string question;
    // Counts calls of the registered close function that found a panel. The hiding done in Awake
    // is not counted.
    int closes = 0;
    void Right() { correct(); }
    void Wrong() { wrong(); }
    // Starts the panel hidden, so a test can fetch it early and later tell from its active state
    // whether a quiz is shown.
    void Awake() override { gameObject().SetActive(false); }

    static void Build(engine::GameObject& root) {
        root.AddComponent<engine::Panel>()->SetDepth(10);
        auto* panel = root.AddComponent<JudgingPanel>();
        // The buttons sit at x = -150 and 150. At 200 wide they span -250 to -50 and 50 to 250, so
        // neither covers the other.
        float x = -150;
        for (auto [name, verdict] : {std::pair{"Right", &JudgingPanel::Right}, std::pair{"Wrong", &JudgingPanel::Wrong}}) {
            engine::GameObject* b = root.engine().CreateObject(std::string(name) + "Button", &root);
            b->transform().SetLocalPosition({x, 150, 0});
            b->AddComponent<engine::Sprite>()->SetSize(200, 80);
            b->AddComponent<engine::Button>()->AddOnClick(engine::Callback::Of(panel, verdict));
            engine::GameObject* caption = root.engine().CreateObject("Label", b);
            caption->AddComponent<engine::Label>()->SetText(name);
            x += 300;
        }
    }
    // Shows MCQ quizzes, as a real quiz panel registers itself.
    static void Register(engine::Engine& e) {
        e.templates().Register(kTemplate, Build);
        // Looks the panel up at each show and close instead of keeping a pointer, because the
        // registry forgets its panels at a scene change and a kept pointer would outlive the
        // panel.
        auto panel = [] { return ward::ManagerCenter::controllerManager().GetController<JudgingPanel>(kTemplate); };
        e.Service<ward::QuizPanels>().Register(
            ward::Enums::QuizType::MCQ,
            {[panel](const ward::QuizData& q, engine::Callback c, engine::Callback w) {
                 JudgingPanel* p = panel();
                 // False reports that the quiz could not be shown. Nothing has been stored by
                 // then.
                 if (!p) return false;
                 p->question = q.question;
                 p->correct = c;
                 p->wrong = w;
                 p->gameObject().SetActive(true);
                 return true;
             },
             [panel] {
                 if (JudgingPanel* p = panel()) {
                     ++p->closes;
                     p->gameObject().SetActive(false);
                 }
             }});
    }
};

class PanelTest : public GameTest {
protected:
    ward::ScenarioFlowManager* flow = nullptr;
    engine::StateMachine* graph = nullptr;

    static constexpr const char* kDialogText = "UIRoot/Panel_Dialog/Box/Text";
    static constexpr const char* kNextButton = "UIRoot/Panel_Dialog/Box/NextButton";

    // The order matters: the base fixture comes first, then the managers are fetched. Tick(0) runs
    // a frame in which no time passes, so the flow manager's first frame is over before it is
    // handed the graph.
    void SetUp() override {
        GameTest::SetUp();
        flow = ward::ManagerCenter::flowManager();
        graph = EchoGraph();
        engine.Tick(0);
        flow->SetRunningFSM(&graph->gameObject());
    }
    ward::ControllerManager& panels() { return ward::ManagerCenter::controllerManager(); }
    ward::UIManager& ui() { return ward::ManagerCenter::uiManager(); }
    // A failed parse leaves the property as it was. The ASSERT ends only this helper, so the
    // calling test carries on with a recorded failure.
    void SetDocument(ward::Enums::Properties which, const std::string& xml) {
        auto parsed = ward::CommonFunction::ParseDocument(xml, "test.xml");
        ASSERT_TRUE(parsed.dict.has_value());
        ward::ManagerCenter::gameManager()->SetProperty(which, std::make_shared<ward::DocDict>(std::move(*parsed.dict)));
    }
    // Waits until the dialog line is typed and its next button shows.
    void LineDone() {
        auto r = driver.WaitVisible(kNextButton, false, 600);
        ASSERT_TRUE(r.ok) << r.error;
    }
    // Waits for the line itself, so a test can call it right after a tap that opens one.
    void Next() {
        LineDone();
        Tap(kNextButton);
    }
    void SetGlobal(const char* name, int value) {
        engine.Service<engine::GlobalVariables>().Find(name)->Set(engine::Value(value));
    }
    // ActionDone events sent to the graph so far.
    int ActionDones() {
        // Counts over the whole log, so a test that repeats a flow takes the count beforehand and
        // expects it to rise by one.
        int n = 0;
        for (auto& e : flow->attemptLog().Entries()) n += e.kind == "event" && e.what == "ActionDone";
        return n;
    }
};

}  // namespace wardtest
