#include <gtest/gtest.h>

#include "PanelFixture.h"

using namespace ward;
using wardtest::JudgingPanel;

namespace {

const char* kQuizzes = R"(<Quizzes>
  <Quiz><ID>1</ID><Hint>Think airway.</Hint><Type>MCQ</Type><Question>First?</Question>
    <OptionList><Option>Airway</Option><Option>Breathing</Option></OptionList><Answer>1</Answer></Quiz>
  <Quiz><ID>2</ID><Hint/><Type>MCQ</Type><Question>Second?</Question>
    <OptionList><Option>a</Option><Option>b</Option></OptionList><Answer>2</Answer></Quiz>
  <Quiz><ID>3</ID><Hint/><Type>MCQLong</Type><Question>No panel for me</Question>
    <OptionList><Option>a</Option><Option>b</Option></OptionList><Answer>2</Answer></Quiz>
  <Quiz><ID>4</ID><Hint/><Type>MCQ</Type><Question>No answer</Question>
    <OptionList><Option>a</Option><Option>b</Option></OptionList></Quiz>
  <Quiz><ID>5</ID><Hint>Think airway.</Hint><Type>MCQ</Type><Question>Why first?</Question>
    <OptionList><Option>Airway</Option><Option>Breathing</Option></OptionList><Answer>1</Answer>
    <Rationale>Without an airway nothing else works.</Rationale></Quiz>
</Quizzes>)";

const char* kRetry = "Sorry, it is incorrect. Please try again. Think airway.";

class QuizFlowTest : public wardtest::PanelTest {
protected:
    JudgingPanel* quiz = nullptr;

    void SetUp() override {
        PanelTest::SetUp();
        JudgingPanel::Register(engine);
        // Every kind has its panel in the game; this test takes MCQLong's away to see a kind
        // without one.
        engine.Service<QuizPanels>().Register(Enums::QuizType::MCQLong, {});
        SetDocument(Enums::Properties::QuizInfo, kQuizzes);
        quiz = panels().GetController<JudgingPanel>(JudgingPanel::kTemplate);
        ASSERT_NE(quiz, nullptr);
    }
    bool QuizShown() { return quiz->gameObject().activeSelf(); }
};

// From start to end through the taps a student makes: the reply lines, the points earned and
// offered, the quiz closing and the graph told once.
TEST_F(QuizFlowTest, FullFlowScoresTenFiveOrZero) {
    struct Case {
        std::vector<const char*> answers;
        std::vector<std::string> lines;
        int earned;
    };
    const Case cases[] = {
        {{"Right"}, {"Excellent answer!"}, 10},
        {{"Wrong", "Right"}, {kRetry, "Excellent answer!"}, 5},
        {{"Wrong", "Wrong"}, {kRetry, "Sorry, it is incorrect."}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.size() == 1 ? "right at once" : c.answers[1]);
        SetGlobal("currentScore", 20);
        SetGlobal("totalScore", 30);
        graph->SendEvent("BackAction");
        int done = ActionDones();
        flow->ShowQuiz_FullFlow(1);
        ASSERT_TRUE(QuizShown());
        EXPECT_EQ(quiz->question, "First?");
        EXPECT_EQ(ui().quizScore, 10);
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            Tap(c.answers[i], true);
            LineDone();
            EXPECT_EQ(Text(kDialogText), c.lines[i]);
            EXPECT_FALSE(Shown("UIRoot/Panel_Dialog/Box/BackButton"));
            EXPECT_TRUE(Shown("UIRoot/Panel_Dialog/Box/NextButton/TickIcon"));
            Next();
            if (i + 1 < c.answers.size()) {  // the retry line only hides; the quiz waits
                EXPECT_TRUE(QuizShown());
                EXPECT_EQ(ActionDones(), done);
                EXPECT_EQ(ui().quizScore, 5);
            }
        }
        EXPECT_FALSE(QuizShown());
        EXPECT_EQ(ActionDones(), done + 1);
        EXPECT_EQ(graph->CurrentState(), "ActionDone");
        EXPECT_EQ(Global("currentScore"), 20 + c.earned);
        EXPECT_EQ(Global("totalScore"), 40);
        EXPECT_EQ(ui().quizScore, 0);
        EXPECT_EQ(ui().activeQuizType, -1);
        EXPECT_EQ(ui().activeQuizHint, "");
    }
}

// After the last verdict the rationale follows as a line of its own, led by the right answer
// when it was missed; the quiz scores, closes and tells the graph only when it is dismissed.
TEST_F(QuizFlowTest, TheRationaleFollowsTheLastVerdict) {
    const std::string why = "Without an airway nothing else works.";
    struct Case {
        std::vector<const char*> answers;
        const char* verdict;
        std::string rationale;
        int earned;
    };
    const Case cases[] = {
        {{"Right"}, "Excellent answer!", why, 10},
        {{"Wrong", "Right"}, "Excellent answer!", why, 5},
        {{"Wrong", "Wrong"}, "Sorry, it is incorrect.", "The answer: Airway. " + why, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.size() == 1 ? "right at once" : c.answers[1]);
        SetGlobal("currentScore", 0);
        SetGlobal("totalScore", 0);
        int done = ActionDones();
        flow->ShowQuiz_FullFlow(5);
        for (std::size_t i = 0; i + 1 < c.answers.size(); ++i) {
            Tap(c.answers[i], true);
            LineDone();
            Next();
        }
        Tap(c.answers.back(), true);
        LineDone();
        EXPECT_EQ(Text(kDialogText), c.verdict);
        Next();
        LineDone();
        EXPECT_EQ(Text(kDialogText), c.rationale);
        EXPECT_TRUE(QuizShown());
        Tap("Right", true);  // still judged no more
        EXPECT_EQ(ActionDones(), done);
        EXPECT_EQ(Global("currentScore"), 0);
        Next();
        EXPECT_FALSE(QuizShown());
        EXPECT_EQ(ActionDones(), done + 1);
        EXPECT_EQ(Global("currentScore"), c.earned);
        EXPECT_EQ(Global("totalScore"), 10);
    }
}

// The panel stays live under the reply line; a verdict after the final one changes nothing.
TEST_F(QuizFlowTest, VerdictsAfterTheFinalOneAreIgnoredUntilTheQuizCloses) {
    SetGlobal("currentScore", 0);
    SetGlobal("totalScore", 0);
    flow->ShowQuiz_FullFlow(1);
    Tap("Right", true);
    LineDone();
    Tap("Wrong", true);
    Tap("Right", true);
    driver.Seconds(1);
    EXPECT_EQ(Text(kDialogText), "Excellent answer!");
    Next();
    EXPECT_EQ(Global("currentScore"), 10);

    flow->ShowQuiz_FullFlow(2);
    Tap("Wrong", true);
    EXPECT_EQ(Text(kDialogText).substr(0, 1), "S");
    LineDone();
    EXPECT_EQ(Text(kDialogText), "Sorry, it is incorrect. Please try again. ");  // empty hint: ends in a space
    Next();
    Tap("Wrong", true);
    LineDone();
    Tap("Wrong", true);
    Tap("Right", true);
    LineDone();
    EXPECT_EQ(Text(kDialogText), "Sorry, it is incorrect.");
    Next();
    EXPECT_EQ(Global("currentScore"), 10);
    EXPECT_EQ(Global("totalScore"), 20);
    EXPECT_EQ(ActionDones(), 2);
    // A fresh quiz judges again.
    flow->ShowQuiz_FullFlow(1);
    Tap("Right", true);
    Next();
    EXPECT_EQ(Global("currentScore"), 20);
}

TEST_F(QuizFlowTest, WithoutTheFlowTheGraphGetsEachVerdict) {
    SetGlobal("currentScore", 0);
    flow->ShowQuiz_NoFlow(1);
    Tap("Wrong", true);
    EXPECT_EQ(graph->CurrentState(), "WrongAnswer");
    EXPECT_TRUE(QuizShown());
    EXPECT_FALSE(Shown("UIRoot/Panel_Dialog"));  // no reply line without the flow
    Tap("Right", true);
    EXPECT_EQ(graph->CurrentState(), "CorrectAnswer");
    EXPECT_TRUE(QuizShown());
    EXPECT_EQ(Global("currentScore"), 0);
    flow->CloseQuiz();
    flow->CloseQuiz();  // nothing open: nothing to close
    EXPECT_EQ(quiz->closes, 1);
    EXPECT_FALSE(QuizShown());
}

// Every request that cannot be shown still closes the open quiz first, logs why and shows
// nothing; it counts as offered and missed and the graph gets its ActionDone (a graph waiting
// on a quiz never stalls); the panels stay usable.
TEST_F(QuizFlowTest, RequestsThatCannotBeShown) {
    struct Case {
        int id;
        const char* logged;
    };
    const Case cases[] = {
        {99, "quiz 99: no quiz has this id"},
        {3, "quiz 3: no panel shows quizzes of type MCQLong"},
        {4, "quiz 4"},
    };
    int closes = 0;
    for (const Case& c : cases) {
        flow->ShowQuiz_FullFlow(1);
        ASSERT_TRUE(QuizShown());
        log.Clear();
        int done = ActionDones(), total = Global("totalScore"), score = Global("currentScore");
        flow->ShowQuiz_FullFlow(c.id);
        EXPECT_EQ(quiz->closes, ++closes) << c.id;
        EXPECT_FALSE(QuizShown()) << c.id;
        EXPECT_EQ(ui().activeQuizType, -1) << c.id;
        EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error)) << c.id;
        EXPECT_EQ(ActionDones(), done + 1) << c.id;
        EXPECT_EQ(Global("totalScore"), total + 10) << c.id;
        EXPECT_EQ(Global("currentScore"), score) << c.id;
    }
    ManagerCenter::gameManager()->RemoveProperty(Enums::Properties::QuizInfo);
    int done = ActionDones();
    flow->ShowQuiz_FullFlow(1);
    EXPECT_TRUE(log.Contains("quiz 1: no quiz document", engine::LogLevel::Error));
    EXPECT_EQ(ActionDones(), done + 1);
    SetDocument(Enums::Properties::QuizInfo, kQuizzes);
    flow->ShowQuiz_FullFlow(1);
    EXPECT_TRUE(QuizShown());
}

}  // namespace
