#include <gtest/gtest.h>

#include "NS3AFixture.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollBar.h"
#include "engine/widgets/Sprite.h"
#include "game/scenarios/ns3a/NS3A_BodyQuizControl.h"
#include "game/scenarios/ns3a/NS3A_ECGDragDropControl.h"
#include "game/ward/BedsideMonitor.h"

using namespace ward;

namespace {

constexpr const char* kBody = "UIRoot/BodyExercise";
constexpr const char* kRight = "Excellent answer!";
constexpr const char* kWrong = "Sorry, it is incorrect.";
// The answers of the exercise document: mouth, lungs, heart, radial pulse, head, perineal area, toes.
const std::vector<int> kAnswers{1, 2, 3, 5, 8, 10, 11};
// As many spots, one of them wrong (the ear for the toes).
const std::vector<int> kOneWrong{1, 2, 3, 5, 8, 10, 6};

class BodyTest : public wardtest::NS3ATest {
protected:
    NS3A_BodyQuizControl* quiz = nullptr;
    void SetUp() override {
        NS3ATest::SetUp();
        quiz = Component<NS3A_BodyQuizControl>(kBody);
        ASSERT_NE(quiz, nullptr);
        quiz->Show();
        Frames(1);
    }
    std::string SpotPath(int n) { return std::string(kBody) + "/ChartWindow/Chart/Spot" + std::to_string(n); }
    // The window looks at the head; the toes need the chart moved up.
    void Reach(int n) { quiz->scrollBar->SetValue(n == 11 ? 0.0f : 1.0f); }
    // Picks each spot through its button and closes the nurse's line about it.
    void Pick(const std::vector<int>& spots) {
        for (int n : spots) {
            Reach(n);
            Tap(SpotPath(n));
            Dismiss(quiz->message[static_cast<std::size_t>(n)]);
        }
    }
    int score() { return Global("currentScore"); }
};

TEST_F(BodyTest, ScoresTenFiveOrNothingAndNeverTakesPointsAway) {
    struct Case {
        std::vector<std::vector<int>> attempts;
        std::vector<const char*> verdicts;
        int points;
    };
    const Case cases[] = {
        {{kAnswers}, {kRight}, 10},
        {{kOneWrong, kAnswers}, {kWrong, kRight}, 5},
        {{kOneWrong, kOneWrong}, {kWrong, kWrong}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        flow->SetRunningFSM(&echo->gameObject());  // a fresh run: the exercise offers its 10 again
        quiz->Show();
        Frames(1);
        int before = score();
        int totalBefore = Global("totalScore");
        echo->SendEvent("BackAction");
        Frames(1);
        for (std::size_t i = 0; i < c.attempts.size(); ++i) {
            Pick(c.attempts[i]);
            Dismiss(c.verdicts[i]);
            Frames(1);
        }
        EXPECT_EQ(score() - before, c.points);
        EXPECT_EQ(Global("totalScore") - totalBefore, 10);
        EXPECT_FALSE(quiz->gameObject().activeSelf());
        EXPECT_EQ(Last(), "ActionDone");
        // Every judgement is a try of "body" in the attempt log, so the debrief scores it alike.
        std::vector<bool> tries;
        ward::AttemptLog attempt = flow->currentAttempt();
        for (const auto& e : attempt.Entries())
            if (e.kind == "try" && e.what == "body") tries.push_back(e.correct);
        ASSERT_EQ(tries.size(), c.attempts.size());
        EXPECT_EQ(tries.back(), c.points > 0);
    }
}

TEST_F(BodyTest, PickingASpotAgainTakesItBackWithoutALine) {
    Tap(SpotPath(2));
    Dismiss(quiz->message[2]);
    auto* glow = Component<engine::Sprite>(SpotPath(2) + "/Glow");
    EXPECT_EQ(glow->color().g, 1);
    EXPECT_EQ(glow->color().r, 0);
    Tap(SpotPath(2));
    EXPECT_EQ(quiz->selectedHotspot, 0);
    EXPECT_FALSE(quiz->isSelected[2]);
    EXPECT_EQ(glow->color().r, 1);
    EXPECT_FALSE(Shown(kNextButton));
}

// "Nothing else to assess" says the choice is incomplete; once as many spots as there are
// answers are picked, closing that line judges too.
TEST_F(BodyTest, TheWrongAnswerButtonPlaysItsLineAndJudgesWhenEnoughArePicked) {
    Tap(std::string(kBody) + "/WrongAnswerButton");
    Dismiss(quiz->wrongRespond);
    Frames(1);
    EXPECT_FALSE(Shown(kNextButton));
    // Six picks, the seventh's line replaced by the button's before it is closed.
    Pick({1, 2, 3, 5, 8, 10});
    Reach(11);
    Tap(SpotPath(11));
    Tap(std::string(kBody) + "/WrongAnswerButton");
    Dismiss(quiz->wrongRespond);
    Dismiss(kRight);
    Frames(1);
    EXPECT_EQ(Last(), "ActionDone");
}

// From the verdict line until the next attempt, picks are ignored: one more pick under the
// wrong line used to judge again and spend the last chance after one try.
TEST_F(BodyTest, APickUnderTheVerdictIsIgnored) {
    Pick(kOneWrong);
    auto r = driver.WaitVisible(kNextButton, false, 900);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Text(kDialogText), kWrong);
    Tap(SpotPath(0));
    Tap(std::string(kBody) + "/WrongAnswerButton");
    EXPECT_EQ(Text(kDialogText), kWrong);
    Tap(kNextButton);
    Frames(1);
    EXPECT_EQ(quiz->chance, 1);
    EXPECT_EQ(quiz->selectedHotspot, 0);  // reset for the second attempt
    EXPECT_TRUE(quiz->gameObject().activeSelf());
    Pick(kAnswers);
    Dismiss(kRight);
    EXPECT_EQ(Last(), "ActionDone");
}

TEST_F(BodyTest, AnswersAndLinesOutOfRangeAreCheckedNotTrusted) {
    quiz->gameObject().SetActive(false);
    quiz->answers = {2, 40, -1};
    quiz->message.resize(2);  // spot 2 has no line now
    quiz->Show();
    Frames(1);
    EXPECT_EQ(quiz->answers, (std::vector<int>{2}));
    EXPECT_EQ(quiz->totalAnswer, 1);
    quiz->SelectSpot(99);  // ignored
    EXPECT_EQ(quiz->selectedHotspot, 0);
    Tap(SpotPath(2));
    Dismiss("");  // an empty line, whose dismissal still judges
    Dismiss(kRight);
    EXPECT_EQ(Last(), "ActionDone");

    // No answer left: any pick would be right, so the exercise is skipped, offered and missed.
    flow->SetRunningFSM(&echo->gameObject());
    echo->SendEvent("BackAction");
    int before = score(), totalBefore = Global("totalScore");
    quiz->answers = {40};
    quiz->Show();
    Frames(1);
    EXPECT_FALSE(quiz->gameObject().activeSelf());
    EXPECT_EQ(Last(), "ActionDone");
    EXPECT_EQ(score(), before);
    EXPECT_EQ(Global("totalScore") - totalBefore, 10);
}

TEST_F(BodyTest, TheScrollBarMovesTheChartFromTopToBottom) {
    for (auto [value, y] : {std::pair{1.0f, -280.0f}, {0.0f, 280.0f}, {0.5f, 0.0f}}) {
        quiz->scrollBar->SetValue(value);
        EXPECT_FLOAT_EQ(quiz->imageSprite->transform().localPosition().y, y);
    }
}

// The window clips the chart, which starts at the head; the thumb stands where it looks.
TEST_F(BodyTest, TheWindowShowsTheHeadFirstAndTheBarStandsWhereItLooks) {
    auto thumbY = [&] { return Object(std::string(kBody) + "/ScrollBar/Thumb")->transform().localPosition().y; };
    EXPECT_TRUE(Shown(SpotPath(8)));
    EXPECT_FALSE(Shown(SpotPath(11)));
    EXPECT_GT(thumbY(), 0);
    quiz->scrollBar->SetValue(0);
    EXPECT_FALSE(Shown(SpotPath(8)));
    EXPECT_TRUE(Shown(SpotPath(11)));
    EXPECT_LT(thumbY(), 0);
    auto r = driver.Tap(SpotPath(8));
    EXPECT_FALSE(r.ok);  // a clipped spot takes no tap
    EXPECT_EQ(quiz->selectedHotspot, 0);
}

class MonitoringTest : public wardtest::NS3ATest {
protected:
    NS3A_ECGDragDropControl* control = nullptr;
    void SetUp() override {
        NS3ATest::SetUp();
        control = Component<NS3A_ECGDragDropControl>("UIRoot/ECGExercise");
        ASSERT_NE(control, nullptr);
        control->ShowECGDragDrop();
        Frames(60);  // the patient's posture move at start has sent its ActionDone
    }
    void Drop(int n) {
        auto r = driver.Drag("UIRoot/ECGExercise/Devices/" + std::to_string(n), false, "UIRoot/ECGExercise/PatientDropArea", false);
        ASSERT_TRUE(r.ok) << r.error;
    }
};

TEST_F(MonitoringTest, EachItemShowsItsReadingAndTheLastOneEndsTheExercise) {
    echo->SendEvent("BackAction");
    auto* monitor = control->monitor.Get();
    ASSERT_NE(monitor, nullptr);
    EXPECT_FALSE(monitor->isOn());
    Drop(0);
    Dismiss(NS3A_ECGDragDropControl::kReadings[0]);
    // The bedside monitor shows the numbers of the line.
    EXPECT_TRUE(monitor->isOn());
    for (std::string shown : {monitor->bpLabel->text(), monitor->pulseLabel->text(), monitor->spo2Label->text()}) {
        std::string number = shown.substr(shown.find(' ') + 1);
        EXPECT_NE(std::string(NS3A_ECGDragDropControl::kReadings[0]).find(number), std::string::npos) << shown;
    }
    Drop(1);
    Dismiss("BGM: 24mmol/L");
    Frames(1);
    EXPECT_EQ(Last(), "BackAction");
    control->SelectObject(3);  // no such item: ignored
    EXPECT_FALSE(Shown(kNextButton));
    Drop(2);
    Dismiss("Urine output: 15mls/hr");
    Frames(1);
    EXPECT_EQ(Last(), "ActionDone");
    EXPECT_FALSE(control->gameObject().activeSelf());
}

}  // namespace
