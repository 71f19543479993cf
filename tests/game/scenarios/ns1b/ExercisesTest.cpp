#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NS1BFixture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Sprite.h"
#include "game/flow/TryRule.h"
#include "game/quiz/HotSpotMarkers.h"
#include "game/scenarios/ns1b/NS1B_ABG.h"
#include "game/scenarios/ns1b/NS1B_MCQImage.h"
#include "game/scenarios/ns1b/NS1B_QuizDragDropAssestment.h"
#include "game/scenarios/ns1b/NS1B_QuizHotSpot.h"
#include "game/ward/WardCamera.h"

using namespace ward;

namespace {

constexpr const char* kPictures = "UIRoot/PictureExercise";
constexpr const char* kAssessment = "UIRoot/AssessmentExercise";
constexpr const char* kHotSpots = "UIRoot/HotSpotExercise";
constexpr const char* kRight = "Excellent answer!";
constexpr const char* kWrong = "Sorry, it is incorrect.";
constexpr const char* kTryAgain = "Sorry, it is incorrect. Please try again.";

// --- the picture exercise -------------------------------------------------------------------

class Test : public wardtest::NS1BTest {
protected:
    void ZeroScore() { engine.Service<engine::GlobalVariables>().Find("currentScore")->Set(engine::Value(0)); }
    // What the debrief gives the exercise: its logged tries (from entry `from` on) by the try rule.
    int Replayed(const std::string& exercise, std::size_t from = 0) {
        TryRule rule;
        int points = 0;
        const auto& entries = flow->attemptLog().Entries();
        for (std::size_t i = from; i < entries.size(); ++i)
            if (entries[i].kind == "try" && entries[i].what == exercise) points += rule.Try(entries[i].correct);
        return points;
    }
};

class PictureTest : public Test {
protected:
    NS1B_MCQImage* quiz = nullptr;
    void SetUp() override {
        Test::SetUp();
        quiz = Component<NS1B_MCQImage>(kPictures);
        ASSERT_NE(quiz, nullptr);
        ASSERT_EQ(quiz->answers, (std::vector<int>{0, 2, 4}));  // the exercise document's
        quiz->Show();
        Frames(1);
    }
    std::string Option(int i) { return std::string(kPictures) + "/Option" + std::to_string(i); }
    void Pick(std::initializer_list<int> picks) {
        for (int i : picks) Tap(Option(i));
    }
    void Submit() { Tap(std::string(kPictures) + "/SubmitButton"); }
    engine::Color Tint(int i) { return Component<engine::Sprite>(Option(i))->color(); }
};

TEST_F(PictureTest, ScoresTenFiveOrZeroOfTenThroughThePresetLines) {
    struct Case {
        std::vector<std::vector<int>> tries;
        std::vector<const char*> lines;
        int score;
    };
    const Case cases[] = {
        {{{0, 2, 4}}, {kRight}, 10},
        {{{0, 1, 2, 3, 4, 5}}, {kRight}, 10},  // extra picks do not matter
        {{{0, 1, 2}, {4, 2, 0}}, {kTryAgain, kRight}, 5},
        {{{1, 3, 5}, {0, 2, 5}}, {kTryAgain, kWrong}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        quiz->gameObject().SetActive(false);
        ZeroScore();
        int totalBefore = Global("totalScore");
        std::size_t logged = flow->attemptLog().Entries().size();
        quiz->Show();
        Frames(1);
        for (std::size_t t = 0; t < c.tries.size(); ++t) {
            EXPECT_FALSE(Shown(std::string(kPictures) + "/SubmitButton"));
            for (int i : c.tries[t]) Tap(Option(i));
            EXPECT_EQ(Tint(c.tries[t][0]), (engine::Color{0, 1, 0, 1}));
            Submit();
            Dismiss(c.lines[t]);
            Frames(1);
        }
        EXPECT_FALSE(quiz->gameObject().activeSelf());
        EXPECT_EQ(Last(), "ActionDone");
        EXPECT_EQ(Global("currentScore"), c.score);
        EXPECT_EQ(Global("totalScore"), totalBefore + 10);
        EXPECT_EQ(Replayed("PictureExercise", logged), c.score);  // each verdict logged as a try
    }
}

// The try-again line does not block taps: until it is closed the picks stay, a second Submit
// does not spend the last chance, and nothing can be swapped under a right verdict.
TEST_F(PictureTest, VerdictLinesHoldTheExercise) {
    Pick({0, 1, 2});
    Submit();
    EXPECT_EQ(quiz->chance, 1);
    quiz->CheckAnswer();  // under the try-again line
    EXPECT_EQ(quiz->chance, 1);
    quiz->Select(1);
    EXPECT_TRUE(quiz->selected[1]);
    Dismiss(kTryAgain);
    Frames(1);
    EXPECT_EQ(quiz->totalSelected, 0);
    EXPECT_EQ(Tint(0), engine::Color::White());

    Pick({0, 2, 4});
    Submit();
    quiz->Select(4);  // unpicking a right picture under the right verdict
    quiz->CheckAnswer();
    EXPECT_TRUE(quiz->selected[4]);
    Dismiss(kRight);
    Frames(1);
    EXPECT_EQ(Global("currentScore"), 5);
}

TEST_F(PictureTest, AfterTheFinalWrongVerdictASubmitCostsNothing) {
    for (int t = 0; t < 2; ++t) {
        Pick({1, 3, 5});
        Submit();
        if (t == 0) Dismiss(kTryAgain);
        Frames(1);
    }
    quiz->CheckAnswer();
    EXPECT_EQ(quiz->chance, 0);
    Dismiss(kWrong);
    Frames(1);
    EXPECT_EQ(Global("currentScore"), 0);
}

// An answer naming no option is dropped when shown (it would read past the picks); the others
// still decide.
TEST_F(PictureTest, AnswersOutsideTheOptionsAreIgnored) {
    quiz->gameObject().SetActive(false);
    quiz->answers = {2, 9, -1};
    quiz->Show();
    Frames(1);
    EXPECT_EQ(quiz->totalAnswer, 1);
    Pick({2});
    EXPECT_TRUE(Shown(std::string(kPictures) + "/SubmitButton"));
    Submit();
    Dismiss(kRight);
    Frames(1);
    EXPECT_EQ(Global("currentScore"), 10);
}

// --- the assessment drops -------------------------------------------------------------------

class AssessmentTest : public Test {
protected:
    NS1B_QuizDragDropAssestment* quiz = nullptr;
    void SetUp() override {
        Test::SetUp();
        quiz = Component<NS1B_QuizDragDropAssestment>(kAssessment);
        ASSERT_NE(quiz, nullptr);
        ASSERT_EQ(quiz->correctIdx, (std::vector<int>{0, 1, 3}));
        quiz->Show();
        Frames(1);
    }
    void Drop(int item) {
        auto r = driver.Drag(std::string(kAssessment) + "/Items/" + std::to_string(item), false,
                             std::string(kAssessment) + "/ChartDropArea", false);
        ASSERT_TRUE(r.ok) << r.error;
        auto w = driver.WaitVisible(kNextButton, false, 900);
        ASSERT_TRUE(w.ok) << w.error;
        Tap(kNextButton);
        Frames(1);
    }
};

// A wrong item costs 5, a repeated drop counts once, and the exercise ends when the dialog of
// the last right item is closed.
TEST_F(AssessmentTest, EndsAtTheLastRightItemLessFivePerWrongItem) {
    for (int item : {0, 2, 2, 1}) Drop(item);
    EXPECT_TRUE(quiz->gameObject().activeSelf());
    EXPECT_EQ(quiz->attemptCnt, 3);
    EXPECT_NE(Last(), "ActionDone");
    Drop(3);
    EXPECT_FALSE(quiz->gameObject().activeSelf());
    EXPECT_EQ(Last(), "ActionDone");
    EXPECT_EQ(Global("currentScore"), 5);
    EXPECT_EQ(Global("totalScore"), 10);
    EXPECT_EQ(Replayed("AssessmentExercise"), 5);  // the wrong item, then the whole chart
}

TEST_F(AssessmentTest, ScoresAreNotLimitedAtZero) {
    for (int item : {2, 4, 0, 1, 3}) Drop(item);
    EXPECT_EQ(Global("currentScore"), 0);
    quiz->gameObject().SetActive(true);
    ZeroScore();
    quiz->attemptCnt = 6;  // three wrong items
    quiz->EvalScore();
    EXPECT_EQ(Global("currentScore"), -5);
}

// --- the hotspots ---------------------------------------------------------------------------

class HotSpotTest : public Test {
protected:
    NS1B_QuizHotSpot* quiz = nullptr;
    void SetUp() override {
        Test::SetUp();
        quiz = Component<NS1B_QuizHotSpot>(kHotSpots);
        ASSERT_NE(quiz, nullptr);
        ASSERT_EQ(quiz->correctAnsIdx, (std::vector<int>{0, 2, 4}));
    }
    // As the story shows it: the camera close on her head and shoulders, where the markers are.
    void Show() {
        Component<WardCamera>("Main Camera")->JumpTo(Object("NS1B_Waypoints/PatientBody"));
        quiz->Show();
        Frames(1);
    }
    std::string Marker(int i) { return std::string(kHotSpots) + "/Marker" + std::to_string(i); }
    std::string Panel(const char* part) { return std::string(kHotSpots) + "/PanelImg/" + part; }
};

// Every marker sits on the patient's body and counts once; the right ones show their finding.
TEST_F(HotSpotTest, WrongMarkersCostFiveEachWithoutAFloor) {
    Show();
    auto* markers = Component<HotSpotMarkers>(kHotSpots);
    ASSERT_EQ(markers->count(), 6);
    for (auto& t : markers->refTargets) EXPECT_TRUE(t);
    for (int i : {1, 3, 5}) {
        Tap(Marker(i));
        EXPECT_EQ(Last(), "WrongAnswer");
        EXPECT_FALSE(Shown(Marker(i)));
    }
    for (int i : {0, 2, 4}) {
        Tap(Marker(i));
        EXPECT_EQ(Last(), "CorrectAnswer");
        ASSERT_TRUE(Shown(Panel("Card")));
        EXPECT_EQ(Text(Panel("Description")), quiz->ContentGet(i)->description);
        EXPECT_EQ(Component<engine::Sprite>(Panel("Picture"))->spriteName(), quiz->ContentGet(i)->imgName);
        Tap(Panel("NextButton"));
        Frames(1);
        EXPECT_FALSE(Shown(Panel("Card")));
    }
    EXPECT_EQ(Last(), "SceneEventDone");
    EXPECT_EQ(Global("currentScore"), -5);
    EXPECT_EQ(Global("totalScore"), 10);
    EXPECT_EQ(Replayed("HotSpotExercise"), 0);  // the debrief's try rule stops at 0
    ZeroScore();
    quiz->clickCount = 8;  // five wrong
    quiz->EvalScore();
    EXPECT_EQ(Global("currentScore"), -15);
}

// Under a shown finding the other markers wait, so a tap cannot judge under it.
TEST_F(HotSpotTest, MarkerTapsWaitWhileAFindingIsShown) {
    Show();
    Tap(Marker(0));
    quiz->OnMarkerClicked(1);
    quiz->OnMarkerClicked(2);
    EXPECT_EQ(quiz->clickCount, 1);
    EXPECT_TRUE(Shown(Marker(2)));
    EXPECT_EQ(Last(), "CorrectAnswer");
}

// A right marker without its picture and text still shows the panel, so its button ends the
// step; a marker index outside the markers is refused.
TEST_F(HotSpotTest, ARightMarkerWithoutContentShowsAnEmptyPanel) {
    quiz->imgContents.erase(std::remove_if(quiz->imgContents.begin(), quiz->imgContents.end(),
                                           [](const ImgDescriptionContent& c) { return c.correctIdxMap == 4; }),
                            quiz->imgContents.end());
    ASSERT_FALSE(quiz->ContentGet(4));
    Show();
    quiz->OnMarkerClicked(9);
    EXPECT_EQ(quiz->clickCount, 0);
    for (int i : {0, 2}) {
        Tap(Marker(i));
        Tap(Panel("NextButton"));
        Frames(1);
    }
    Tap(Marker(4));
    EXPECT_EQ(Text(Panel("Description")), "");
    EXPECT_FALSE(Shown(Panel("Picture")));
    Tap(Panel("NextButton"));
    Frames(1);
    EXPECT_EQ(Last(), "SceneEventDone");
    EXPECT_EQ(Global("currentScore"), 10);
}

// --- the blood gas --------------------------------------------------------------------------

using BloodGasTest = Test;

TEST_F(BloodGasTest, BloodGasButtonShowsTheGasAndItsClosingMovesOn) {
    Object("UIRoot/ABGExercise")->SetActive(true);
    Frames(1);
    Tap("UIRoot/ABGExercise/ABGButton");
    EXPECT_FALSE(Shown("UIRoot/ABGExercise/ABGButton"));
    auto r = driver.WaitVisible(kNextButton, false, 900);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Text(kDialogText), "ABG result shows:\npH: 7.48             pCO2: 46mmHg\nHCO3: 33mEq/L\nPaO2: 56mmHg\nSaO2: 88%");
    Tap(kNextButton);
    Frames(1);
    EXPECT_EQ(Last(), "ActionDone");
}

}  // namespace
