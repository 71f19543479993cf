/*
 * Runs the picture quiz through right and wrong answers and checks the marker, the dialog lines,
 * the scores and the ActionDone events. SetUp loads the quiz document first, then gives the quiz
 * component the question panel and a hidden marker. A round shows the quiz, submits options
 * through the panel with Answer, and closes the resulting line with Dismiss.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fsm/OperationRegistry.h"
#include "engine/widgets/Sprite.h"
#include "game/core/Constants.h"
#include "game/quiz/QuizFixture.h"
#include "game/scenarios/ns2b/NS2B_QuizImgRef.h"

using namespace ward;

namespace {

constexpr const char* kRight = "Excellent answer!";
constexpr const char* kWrong = "Sorry, it is incorrect.";
constexpr const char* kTryAgain = "Sorry, it is incorrect. Please try again.";

// Quiz 5 has no Image element and no quiz has the id 99; the last test depends on both gaps, so
// keep them when adding quizzes.
constexpr const char* kQuizzes = R"(<QuizList>
  <Quiz><ID>4</ID><Hint/><Type>MCQReference</Type><Question>Where is McBurney's point?</Question><Image>wide</Image>
    <OptionList><Option>a</Option><Option>b</Option><Option>c</Option></OptionList><Answer>2</Answer></Quiz>
  <Quiz><ID>5</ID><Hint/><Type>MCQReference</Type><Question>No picture</Question>
    <OptionList><Option>a</Option><Option>b</Option></OptionList><Answer>1</Answer></Quiz>
</QuizList>)";

class ImgRefTest : public wardtest::QuizTest {
protected:
    NS2B_QuizImgRef* quiz = nullptr;
    MCQReferenceControl* mcq = nullptr;
    engine::Sprite* marker = nullptr;

    void SetUp() override {
        QuizTest::SetUp();
        SetDocument(Enums::Properties::QuizInfo, kQuizzes);
        mcq = Panel<MCQReferenceControl>(Constants::ResourcePath::MCQReference);
        ASSERT_NE(mcq, nullptr);
        engine::GameObject* m = engine.CreateObject("Marker", &mcq->gameObject());
        marker = m->AddComponent<engine::Sprite>();
        // The marker starts hidden, so finding it active later shows that the quiz switched it on.
        m->SetActive(false);
        quiz = engine.CreateObject("ImgRef")->AddComponent<NS2B_QuizImgRef>();
        quiz->mcqRef = mcq;
        quiz->mcqRefMarker = marker;
        quiz->showRefMarker = true;
    }
    // Options count from 0 here, so option 1 is the document's answer 2.
    void Answer(int option) {
        mcq->SelectOption(option);
        mcq->OnClick_Submit();
    }
    void Dismiss(const char* line) {
        LineDone();
        EXPECT_EQ(Text(kDialogText), line);
        Tap(kNextButton);
        Frames(1);
    }
};

// Quiz 4's answer is option 2 (the document counts from 1): 10, 5 after one wrong try, 0 after two.
TEST_F(ImgRefTest, ScoresByTheTryRuleAndPlacesTheMarker) {
    struct Case {
        std::vector<int> answers;
        std::vector<const char*> lines;
        int score;
    };
    const Case cases[] = {
        {{1}, {kRight}, 10},
        {{0, 1}, {kTryAgain, kRight}, 5},
        {{2, 0}, {kTryAgain, kWrong}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        flow->SetRunningFSM(&graph->gameObject());
        // Both scores go back to 0 because the three rounds share one quiz object and the checks
        // below expect the figures of a single round.
        SetGlobal("currentScore", 0);
        SetGlobal("totalScore", 0);
        int before = ActionDones();
        // Calls the operation by name with the quiz id and the marker's place; (120, -40) is
        // expected back as the local position with z 0.
        engine::CallOperation(quiz->gameObject(), "ShowMcqImgRefMarker", {engine::Value(4), engine::Value(engine::Vec2{120, -40})});
        Frames(1);
        EXPECT_TRUE(mcq->gameObject().activeSelf());
        EXPECT_TRUE(marker->gameObject().activeSelf());
        EXPECT_EQ(marker->transform().localPosition(), (engine::Vec3{120, -40, 0}));
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            Answer(c.answers[i]);
            // An extra answer of the opposite kind must change nothing: after the right option 1
            // it submits 0, after the wrong option 0 it submits 1. In the third case that late
            // right answer must leave the score at 0.
            if (i + 1 == c.answers.size()) Answer(c.answers[i] == 1 ? 0 : 1);  // under the closing line
            Dismiss(c.lines[i]);
        }
        EXPECT_FALSE(mcq->gameObject().activeSelf());
        EXPECT_FALSE(marker->gameObject().activeSelf());
        EXPECT_EQ(ActionDones(), before + 1);
        EXPECT_EQ(Global("currentScore"), c.score);
        EXPECT_EQ(Global("totalScore"), 10);
    }
}

// A quiz that cannot be shown is logged, offered and missed, and the story goes on.
TEST_F(ImgRefTest, AQuizThatCannotBeShownIsMissedAndTheStoryGoesOn) {
    for (int id : {99, 5}) {
        SCOPED_TRACE(id);
        flow->SetRunningFSM(&graph->gameObject());
        SetGlobal("totalScore", 0);
        int before = ActionDones();
        log.Clear();
        quiz->ShowMcqImgRefMarker(id, {0, 0});
        Frames(1);
        EXPECT_FALSE(mcq->gameObject().activeSelf());
        EXPECT_FALSE(marker->gameObject().activeSelf());
        EXPECT_EQ(ActionDones(), before + 1);
        EXPECT_EQ(Global("totalScore"), 10);
        EXPECT_TRUE(log.Contains("quiz " + std::to_string(id) + " cannot be shown"));
    }
}

}  // namespace
