#include <gtest/gtest.h>

#include "NS1AFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/widgets/Sprite.h"
#include "engine/physics/BoxCollider.h"
#include "game/scenarios/ns1a/BedAdjustment.h"
#include "game/scenarios/ns1a/NS1A_BedAdjustmentControl.h"
#include "game/ward/WardCamera.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/Label.h"
#include "game/scenarios/ns1a/NS1A_ECGDragDropControl.h"
#include "game/ward/BedsideMonitor.h"
#include "game/scenarios/ns1a/NS1A_LungQuizControl.h"

using namespace ward;

namespace {

constexpr const char* kLung = "UIRoot/LungExercise";
constexpr const char* kRight = "Excellent answer!";
constexpr const char* kWrong = "Sorry, it is incorrect.";

class LungTest : public wardtest::NS1ATest {
protected:
    NS1A_LungQuizControl* lung = nullptr;
    void SetUp() override {
        NS1ATest::SetUp();
        lung = Component<NS1A_LungQuizControl>(kLung);
        ASSERT_NE(lung, nullptr);
        lung->ShowLungQuiz();
        Frames(1);
    }
    void TapSpot(int n) { Tap(std::string(kLung) + "/ChestPicture/Spot" + std::to_string(n)); }
    std::string Sprite(int n) {
        return Component<engine::Sprite>(std::string(kLung) + "/ChestPicture/Spot" + std::to_string(n))->spriteName();
    }
};

// Taps through the real buttons: the verdict, the spots lit, and the event the story gets
// when the reply line is closed.
TEST_F(LungTest, BothOrdersPassAndAnyOtherSpotFailsAtOnce) {
    struct Case {
        std::vector<int> taps;
        const char* reply;      // nullptr: no verdict yet
        std::vector<int> lit;   // spots showing "hotspot_selected"
    };
    const Case cases[] = {
        {{1, 2, 4, 3, 5, 6}, kRight, {1, 2, 3, 4, 5, 6}},
        {{2, 1, 3, 4, 6, 5}, kRight, {1, 2, 3, 4, 5, 6}},
        {{1, 2, 3}, kWrong, {1, 2}},
        {{3}, kWrong, {}},
        {{1, 1, 1}, nullptr, {1}},  // a lit spot ignores further taps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.taps));
        lung->ShowLungQuiz();  // shown again: reset
        Frames(1);
        echo->SendEvent("BackAction");
        for (int n : c.taps) TapSpot(n);
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(Sprite(n), std::count(c.lit.begin(), c.lit.end(), n) ? "hotspot_selected" : "hotspot") << "spot " << n;
        if (!c.reply) {
            EXPECT_EQ(lung->nextAnswer, 1);
            EXPECT_FALSE(Shown(kNextButton));
            continue;
        }
        Dismiss(c.reply);
        Frames(1);
        EXPECT_FALSE(lung->gameObject().activeSelf());
        EXPECT_EQ(Last(), c.reply == kRight ? "CorrectAnswer" : "WrongAnswer");
    }
}

// Once a tap was wrong the attempt is over: finishing an order must not replace the wrong
// reply with the right one, nor light more spots.
TEST_F(LungTest, TapsAfterAWrongTapAreIgnored) {
    for (int n : {1, 2, 3}) TapSpot(n);  // 3 is wrong: 4 was due
    ASSERT_TRUE(lung->isWrong);
    for (int n : {4, 3, 5, 6}) lung->SelectSpot(n);
    EXPECT_EQ(lung->nextAnswer, 2);
    EXPECT_EQ(Sprite(4), "hotspot");
    Dismiss(kWrong);
    Frames(1);
    EXPECT_EQ(Last(), "WrongAnswer");
    EXPECT_EQ(Events("CorrectAnswer"), 0);

    lung->ShowLungQuiz();  // another attempt starts clean
    Frames(1);
    EXPECT_FALSE(lung->isWrong);
    for (int n : {2, 1, 3, 4, 6, 5}) TapSpot(n);
    Dismiss(kRight);
    Frames(1);
    EXPECT_EQ(Last(), "CorrectAnswer");
}

TEST_F(LungTest, TheZoomEnlargesTheReferencePictureOneToThreeTimes) {
    Tap(std::string(kLung) + "/MagnifyButton");
    EXPECT_TRUE(Shown(std::string(kLung) + "/ZoomPanel"));
    auto* pivot = Object(std::string(kLung) + "/ZoomPanel/Pivot");
    lung->scrollBar->SetValue(1);
    EXPECT_EQ(pivot->transform().localScale(), (engine::Vec3{3, 3, 1}));
    lung->scrollBar->SetValue(0.25f);
    EXPECT_EQ(pivot->transform().localScale(), (engine::Vec3{1.5f, 1.5f, 1}));
    Tap(std::string(kLung) + "/ZoomPanel/CloseZoomButton");
    EXPECT_FALSE(Shown(std::string(kLung) + "/ZoomPanel"));
}

class BedTest : public wardtest::NS1ATest {
protected:
    NS1A_BedAdjustmentControl* bed = nullptr;
    void SetUp() override {
        NS1ATest::SetUp();
        bed = Component<NS1A_BedAdjustmentControl>("UIRoot/BedExercise");
        ASSERT_NE(bed, nullptr);
    }
    bool Raised() { return bed->bed2->activeSelf() && !bed->bed1->activeSelf(); }
    float Glow(engine::GameObject* b) { return b->GetComponent<engine::MeshRenderer>()->material().emissionColor().g; }
};

// Once confirmed, both buttons wait until the exercise is shown again (the graph hides it and
// plays the verdict).
TEST_F(BedTest, DoneIsWrongWhileTheBedIsFlatAndRightOnceRaised) {
    bed->gameObject().SetActive(true);
    Frames(1);
    Tap("Done", true);
    EXPECT_EQ(Last(), "WrongAnswer");
    // The switch says what it will do; after the verdict it takes no tap until shown again.
    Tap(bed->raiseCaption, true);
    Tap("Done", true);
    EXPECT_FALSE(Raised());
    EXPECT_EQ(Events("WrongAnswer"), 1);
    bed->gameObject().SetActive(false);
    bed->gameObject().SetActive(true);
    Frames(1);
    Tap(bed->raiseCaption, true);
    EXPECT_TRUE(Raised());
    EXPECT_EQ(bed->switchLabel->text(), bed->lowerCaption);
    EXPECT_TRUE(Anim("NS1A_BedSpace/Patient")->IsPlaying("asthma"));
    Frames(60);  // the patient moves to the upright place
    EXPECT_NEAR(Object("NS1A_BedSpace/Patient")->transform().localPosition().z, bed->patientTween->to.z, 1e-4f);
    Tap("Done", true);
    EXPECT_EQ(Last(), "CorrectAnswer");
    bed->gameObject().SetActive(false);
    bed->gameObject().SetActive(true);
    Frames(1);
    Tap(bed->lowerCaption, true);
    EXPECT_FALSE(Raised());
    EXPECT_EQ(bed->switchLabel->text(), bed->raiseCaption);
    EXPECT_TRUE(bed->isBed1);
}

// The scene starts with the flat bed and nothing recorded: the bed shown decides.
TEST_F(BedTest, SetBedUpFollowsTheBedShownBeforeAnythingWasRecorded) {
    ASSERT_FALSE(bed->isBed1);
    bed->SetBedUp(false);
    EXPECT_FALSE(Raised());
    bed->SetBedUp(true);
    EXPECT_TRUE(Raised());
    bed->SetBedUp(true);
    EXPECT_TRUE(Raised());
    bed->SetBedUp(false);
    EXPECT_FALSE(Raised());
}

TEST_F(BedTest, BedsPulseGreenWhileShownAndGoDarkWhenHidden) {
    bed->gameObject().SetActive(true);
    Frames(45);  // 0.75 s at two thirds a second: the top of the pulse
    EXPECT_NEAR(Glow(bed->bed1.Get()), 0.5f, 0.02f);
    Frames(45);
    EXPECT_NEAR(Glow(bed->bed1.Get()), 0.0f, 0.02f);
    Frames(20);
    bed->gameObject().SetActive(false);
    EXPECT_EQ(Glow(bed->bed1.Get()), 0.0f);
    EXPECT_EQ(Glow(bed->bed2.Get()), 0.0f);
}

// The prompt: both beds glow and take taps until UnInit; a tap on either tells the story.
TEST_F(BedTest, ThePromptWaitsForATapOnTheBed) {
    auto* prompt = Component<BedAdjustment>("BedPrompt");
    Object("Main Camera")->GetComponent<WardCamera>()->JumpTo(Object("NS1A_Waypoints/Bed"));
    auto r = driver.Tap3D("Bed1");
    EXPECT_FALSE(r.ok);  // not tappable before the prompt
    prompt->Init();
    Frames(20);
    EXPECT_GT(Glow(bed->bed1.Get()), 0.1f);
    r = driver.Tap3D("Bed1");
    ASSERT_TRUE(r.ok) << r.error;
    Frames(1);
    EXPECT_EQ(Last(), "ActionDone");
    prompt->UnInit();
    Frames(1);
    EXPECT_EQ(Glow(bed->bed1.Get()), 0.0f);
    EXPECT_EQ(bed->bed1->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(bed->bed2->GetComponent<ItmClick>(), nullptr);
}

class MonitoringTest : public wardtest::NS1ATest {
protected:
    NS1A_ECGDragDropControl* ecg = nullptr;
    void SetUp() override {
        NS1ATest::SetUp();
        ecg = Component<NS1A_ECGDragDropControl>("UIRoot/ECGExercise");
        ASSERT_NE(ecg, nullptr);
        ecg->ShowECGDragDrop();
        Frames(1);
    }
    void Drop(int item) {
        auto r = driver.Drag("UIRoot/ECGExercise/Devices/" + std::to_string(item), false, "UIRoot/ECGExercise/PatientDropArea", false);
        ASSERT_TRUE(r.ok) << r.error;
    }
};

TEST_F(MonitoringTest, EachDeviceShowsItsReadingAndTheThirdEndsTheExercise) {
    const char* readings[] = {"Blood Pressure shows: 120/70 mmHg", "Pulse shows: 90 beats per minute", "Oxygen Probe showing: 94%"};
    auto* monitor = ecg->monitor.Get();
    ASSERT_NE(monitor, nullptr);
    EXPECT_FALSE(monitor->isOn());
    Drop(0);
    Dismiss(readings[0]);
    // The cuff stays on the patient and is not picked up again; the monitor shows its reading.
    engine::GameObject* cuff = Object("UIRoot/ECGExercise/PatientDropArea/0");
    ASSERT_NE(cuff, nullptr) << "the device went back";
    EXPECT_FALSE(cuff->GetComponent<engine::DragDropItem>()->enabled());
    EXPECT_TRUE(monitor->isOn());
    EXPECT_EQ(monitor->bpLabel->text(), "BP 120/70");
    EXPECT_FALSE(monitor->ecgTrace->gameObject().activeSelf());
    auto again = driver.Drag("UIRoot/ECGExercise/PatientDropArea/0", false, "UIRoot/ECGExercise/PatientDropArea", false);
    ASSERT_TRUE(again.ok) << again.error;  // on again: nothing happens
    Frames(2);
    EXPECT_FALSE(Shown(kNextButton));
    EXPECT_EQ(Events("ActionDone"), 0);
    Drop(2);
    Dismiss(readings[2]);
    Drop(1);
    EXPECT_EQ(Events("ActionDone"), 0);  // not before the last reading is closed
    Dismiss(readings[1]);
    Frames(1);
    EXPECT_EQ(Events("ActionDone"), 1);
    EXPECT_FALSE(ecg->gameObject().activeSelf());
    // The readings stay after the exercise.
    EXPECT_EQ(monitor->pulseLabel->text(), "HR 90");
    EXPECT_EQ(monitor->spo2Label->text(), "SpO2 94%");
    EXPECT_TRUE(monitor->ecgTrace->gameObject().activeSelf());
    Frames(5);
    EXPECT_TRUE(monitor->isOn());
}

TEST_F(MonitoringTest, AnIndexWithoutAReadingIsAContentErrorAndShowsNothing) {
    ecg->SelectObject(3);
    EXPECT_TRUE(log.Contains("device 3 has no reading"));
    EXPECT_FALSE(Shown(kNextButton));
}

}  // namespace
