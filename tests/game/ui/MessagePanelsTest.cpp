/*
 * Checks the small message panels: the pop-up, the confirmation, the top banner, the loading dial
 * and the splash screen. For the two panels with buttons, what matters is which action a tap runs
 * and whether the panel is still shown at that moment, which a counting component records. The
 * other three run on time, so the tests advance the engine's clock by chosen amounts and look at
 * the state between steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PanelFixture.h"
#include "game/ui/ConfirmationController.h"
#include "game/ui/LoadingDial.h"
#include "game/ui/PopMsgControl.h"
#include "game/ui/SplashScreenControl.h"
#include "game/ui/TopMsgControl.h"

using namespace ward;

namespace {

// Counts runs of an action and notes whether the watched object was active during the latest one.
// The count alone could not tell hiding before the action from hiding after it. With nothing
// watched the flag is false.
struct Counter : engine::Component {
    int hits = 0;
    bool panelShownWhenRun = false;
    engine::GameObject* watched = nullptr;
    void Hit() {
        ++hits;
        panelShownWhenRun = watched && watched->activeSelf();
    }
};

class MessagePanelsTest : public wardtest::PanelTest {
protected:
    static constexpr const char* kMsg = "UIRoot/Panel_PopMsg/Window/MsgLabel";
    static constexpr const char* kCaption = "UIRoot/Panel_PopMsg/Window/OKButton/Label";
    Counter* counter = nullptr;
    void SetUp() override {
        PanelTest::SetUp();
        counter = engine.CreateObject("Counter")->AddComponent<Counter>();
    }
    engine::Callback Hit() { return engine::Callback::Of(counter, &Counter::Hit); }
};

TEST_F(MessagePanelsTest, PopUpKeepsTheLastMessageActionAndCaption) {
    ui().ShowPopMsg("First", Hit());
    ui().ShowPopMsg("Second", engine::Callback());  // replaces message and action
    EXPECT_EQ(Text(kMsg), "Second");
    Tap("OK", true);
    EXPECT_FALSE(Shown("UIRoot/Panel_PopMsg"));
    // The empty action of the second message replaced the first one's, so the tap had nothing to
    // run.
    EXPECT_EQ(counter->hits, 0);

    ui().ShowPopMsg("The connection failed.", "Try Again", Hit());
    EXPECT_EQ(Text(kCaption), "Try Again");
    ui().ShowConfirmation("Saved.", Hit());  // the single-button pop-up; the caption stays
    EXPECT_EQ(Text(kCaption), "Try Again");
    // Has to be set before the tap: with no watched object the flag stays false, and the check
    // below would prove nothing.
    counter->watched = &panels().popMsgControl()->gameObject();
    Tap("Try Again", true);
    EXPECT_EQ(counter->hits, 1);
    EXPECT_FALSE(counter->panelShownWhenRun);  // hidden before the action runs

    // So the action may show the next message on the same pop-up.
    PopMsgControl* pop = panels().popMsgControl();
    pop->ShowPopMsgWin("One", engine::Callback::Bind(pop, [pop] { pop->ShowPopMsgWin("Two", {}); }));
    // The button is found by its caption, which is still "Try Again" because showing a message
    // without a caption leaves the old one in place.
    Tap("Try Again", true);
    EXPECT_TRUE(Shown("UIRoot/Panel_PopMsg"));
    EXPECT_EQ(Text(kMsg), "Two");
    pop->SetMsg("Three", "Close");
    EXPECT_EQ(Text(kCaption), "Close");
}

// The order is the reverse of the pop-up's: the action runs while the panel is still up, and the
// panel is hidden afterwards.
TEST_F(MessagePanelsTest, ConfirmationRunsItsActionThenHides) {
    ConfirmationController* ask = panels().confirmationControl();
    ASSERT_NE(ask, nullptr);
    counter->watched = &ask->gameObject();
    for (const char* button : {"OK", "Cancel"}) {
        counter->hits = 0;
        bool ok = std::string(button) == "OK";
        // The counter goes into the slot of the button about to be tapped and the other slot stays
        // empty, so one hit proves that the right slot ran.
        ask->ShowPopMsgWin("Leave?", ok ? Hit() : engine::Callback(), ok ? engine::Callback() : Hit());
        EXPECT_EQ(Text("UIRoot/Panel_Confirmation/Window/MsgLabel"), "Leave?");
        Tap(button, true);
        EXPECT_EQ(counter->hits, 1) << button;
        EXPECT_TRUE(counter->panelShownWhenRun) << button;
        EXPECT_FALSE(Shown("UIRoot/Panel_Confirmation")) << button;
    }
    ask->ShowPopMsgWin("Leave?", {}, {});
    Tap("OK", true);  // no action: only hides
    EXPECT_FALSE(Shown("UIRoot/Panel_Confirmation"));
}

TEST_F(MessagePanelsTest, BannerSendsOneActionDonePerFinishedFade) {
    engine::GameObject* go = engine.Instantiate("Prefabs/Panel_TopMsg", &uiRoot->gameObject());
    auto* banner = go->GetComponent<TopMsgControl>();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(go->activeSelf());
    banner->SetTopMsg("Handover at noon");
    EXPECT_EQ(Text("UIRoot/Panel_TopMsg/Background/MsgLabel"), "Handover at noon");
    driver.Seconds(1.5f);
    EXPECT_GT(banner->OnceMsgLabel->alpha(), 0.9f);
    banner->SetTopMsg("Shift change");  // restarted while fading
    EXPECT_LT(banner->OnceMsgLabel->alpha(), 0.01f);
    // This is 4 s after the first message but 2.5 s after the second. A first fade left running
    // would have sent its ActionDone by now, since a whole fade ends within 3.5 s.
    driver.Seconds(2.5f);
    EXPECT_EQ(ActionDones(), 0);
    driver.Seconds(1);
    EXPECT_EQ(ActionDones(), 1);
    EXPECT_FALSE(go->activeSelf());
    banner->SetTopMsg("Again");
    driver.Seconds(3.5f);
    EXPECT_EQ(ActionDones(), 2);
}

TEST_F(MessagePanelsTest, DialTicksEveryTenthOfASecond) {
    engine::GameObject* go = engine.Instantiate("Prefabs/LoadingDial", &uiRoot->gameObject());
    engine::GameObject* dial = go->Find("Dial");
    ASSERT_NE(dial->GetComponent<LoadingDial>(), nullptr);
    // A tick of zero length passes no time, so the six steps below count from zero.
    engine.Tick(0);
    std::vector<float> angles;
    for (int i = 0; i < 6; ++i) {
        engine.Tick(0.05f);
        float z = dial->transform().localEulerAngles().z;
        // Maps angles above 180 to negative ones, so 330 becomes -30, and rounds away
        // floating-point error. With steps of 0.05 s the dial turns on the second, fourth and
        // sixth, ending at -90.
        angles.push_back(std::round(z > 180 ? z - 360 : z));
    }
    // Every second frame: 30 degrees clockwise as the viewer sees it.
    EXPECT_EQ(angles, (std::vector<float>{0, -30, -30, -60, -60, -90}));
}

TEST_F(MessagePanelsTest, SplashRemembersItsFadeEnded) {
    engine::GameObject* go = engine.Instantiate("Prefabs/Panel_Splash", &uiRoot->gameObject());
    auto* splash = go->GetComponent<SplashScreenControl>();
    ASSERT_NE(splash, nullptr);
    // The fade starts without a call from the test, and it ends somewhere between one and two
    // seconds.
    driver.Seconds(1);
    EXPECT_FALSE(splash->IsFinished());
    driver.Seconds(1);
    EXPECT_TRUE(splash->IsFinished());
}

}  // namespace
