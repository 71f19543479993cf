#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "NS5BFixture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/ScrollBar.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Toggle.h"
#include "game/scenarios/ns5b/NS5B_CusEnlargeQuestion.h"
#include "game/scenarios/ns5b/NS5B_CusFillInNum.h"
#include "game/scenarios/ns5b/NS5B_CusMCQImage.h"
#include "game/scenarios/ns5b/NS5B_CusMultiImage.h"
#include "game/scenarios/ns5b/NS5B_CusRefQuestion.h"
#include "game/scenarios/ns5b/NS5B_CusTabQuestion.h"
#include "game/scenarios/ns5b/NS5B_QuizDragDropAns.h"
#include "game/scenarios/ns5b/NS5B_SceneHandler.h"
#include "game/scenarios/ns5b/NS5B_Verdicts.h"

using namespace ward;

namespace {

constexpr const char* kTryAgain = NS5B_Verdicts::kTryAgain;

// --- the six small exercises, through their real buttons -------------------------------------

class NS5BSmallTest : public wardtest::NS5BTest {
public:
    // What the answers of the table below do, through the real buttons and fields.
    void Press(const std::string& path) { Tap(path); }
    void Show(const std::string& page) {
        Object("UIRoot/" + page)->SetActive(true);
        Frames(1);
    }
    // Submit, when it is offered (a missed one shows in the points); clicked even under a
    // verdict line, to show the exercise ignores it there.
    void Submit(const std::string& page) {
        std::string path = "UIRoot/" + page + "/SubmitButton";
        if (Shown(path)) Component<engine::Button>(path)->Click();
    }
    void Tiles(const std::string& page, const std::vector<int>& numbers) {
        for (int n : numbers) Tap("UIRoot/" + page + "/" + std::to_string(n));
    }
    // A picture picked opens enlarged; closing it uncovers Submit.
    void Pick(int n) {
        Tiles("EnlargeQuestion", {n});
        if (Shown("UIRoot/EnlargeQuestion/EnlargePanel")) Tap("UIRoot/EnlargeQuestion/EnlargePanel/CloseButton");
    }
    void Fill(const std::string& a, const std::string& b) {
        Component<engine::InputField>("UIRoot/FillInNum/Field1")->SetValue(a);
        Component<engine::InputField>("UIRoot/FillInNum/Field2")->SetValue(b);
    }
};

// One exercise, answered wrong a number of times and then right or not at all.
struct Path {
    const char* name;
    const char* page;
    std::function<void(NS5BSmallTest&)> right, wrong;
    int wrongTries;   // before the right answer, or all of them when `endsRight` is false
    bool endsRight;
    int points;
    const char* lastLine;
};

class NS5BPathTest : public NS5BSmallTest, public ::testing::WithParamInterface<Path> {};

// Each exercise's answers from content/XML/NS5B_Exercises.xml.
const auto kEnlargeRight = [](NS5BSmallTest& t) { t.Pick(2); t.Submit("EnlargeQuestion"); };
const auto kEnlargeWrong = [](NS5BSmallTest& t) { t.Pick(3); t.Submit("EnlargeQuestion"); };
const auto kFillRight = [](NS5BSmallTest& t) { t.Fill(" 0.5", "5 "); t.Submit("FillInNum"); };  // white space does not count
const auto kFillWrong = [](NS5BSmallTest& t) { t.Fill("0.5", ""); t.Submit("FillInNum"); };    // one field empty
const auto kMultiRight = [](NS5BSmallTest& t) { t.Tiles("MultiImage", {4, 1, 3}); t.Submit("MultiImage"); };  // any order
const auto kMultiWrong = [](NS5BSmallTest& t) { t.Tiles("MultiImage", {1, 3, 4, 5}); t.Submit("MultiImage"); };
const auto kRefRight = [](NS5BSmallTest& t) { t.Tiles("RefQuestion", {6, 2, 3}); t.Submit("RefQuestion"); };
const auto kRefWrong = [](NS5BSmallTest& t) { t.Tiles("RefQuestion", {1}); t.Submit("RefQuestion"); };
const auto kTabRight = [](NS5BSmallTest& t) { t.Tiles("TabQuestion", {3}); };
const auto kTabWrong = [](NS5BSmallTest& t) { t.Tiles("TabQuestion", {1}); };
const auto kMcqRight = [](NS5BSmallTest& t) { t.Press("UIRoot/MCQImage/Option1"); t.Submit("MCQImage"); };
const auto kMcqWrong = [](NS5BSmallTest& t) { t.Press("UIRoot/MCQImage/Option2"); t.Submit("MCQImage"); };

const Path kPaths[] = {
    {"Enlarge10", "EnlargeQuestion", kEnlargeRight, kEnlargeWrong, 0, true, 10, NS5B_Verdicts::kExcellent},
    {"Enlarge5", "EnlargeQuestion", kEnlargeRight, kEnlargeWrong, 1, true, 5, NS5B_Verdicts::kExcellent},
    {"Enlarge0", "EnlargeQuestion", kEnlargeRight, kEnlargeWrong, 2, false, 0, NS5B_Verdicts::kIncorrect},
    {"FillIn10", "FillInNum", kFillRight, kFillWrong, 0, true, 10, NS5B_Verdicts::kExcellent},
    {"FillIn5", "FillInNum", kFillRight, kFillWrong, 1, true, 5, NS5B_Verdicts::kExcellent},
    {"FillIn0", "FillInNum", kFillRight, kFillWrong, 2, false, 0, NS5B_Verdicts::kItIsIncorrect},
    {"Multi5", "MultiImage", kMultiRight, kMultiWrong, 1, true, 5, NS5B_Verdicts::kExcellent},
    {"Multi0", "MultiImage", kMultiRight, kMultiWrong, 2, false, 0, NS5B_Verdicts::kIncorrect},
    {"Ref10", "RefQuestion", kRefRight, kRefWrong, 0, true, 10, NS5B_Verdicts::kExcellent},
    {"Ref0", "RefQuestion", kRefRight, kRefWrong, 2, false, 0, NS5B_Verdicts::kItIsIncorrect},
    {"Tab5", "TabQuestion", kTabRight, kTabWrong, 1, true, 5, NS5B_CusTabQuestion::kRight},
    {"Tab0", "TabQuestion", kTabRight, kTabWrong, 2, false, 0, NS5B_Verdicts::kIncorrect},
    {"Mcq10", "MCQImage", kMcqRight, kMcqWrong, 0, true, 10, NS5B_Verdicts::kExcellent},
    {"Mcq0", "MCQImage", kMcqRight, kMcqWrong, 1, false, 0, NS5B_Verdicts::kIncorrect},
};

// The points by wrong tries, 10 offered on every path (a final failure of the multi-picture
// question too), one try-again line per wrong try that leaves another, ActionDone once at the
// end while the reply shows, and the exercise shut after its verdict: another answer changes
// nothing.
TEST_P(NS5BPathTest, ScoresByTriesOffersTenOnEveryPathAndTakesNoAnswerAfterItsVerdict) {
    const Path& p = GetParam();
    Show(p.page);
    for (int i = 0; i < p.wrongTries; ++i) {
        p.wrong(*this);
        bool last = !p.endsRight && i + 1 == p.wrongTries;
        if (!last) {
            EXPECT_EQ(Events("ActionDone"), 0);
            Dismiss(kTryAgain);
        }
    }
    if (p.endsRight) p.right(*this);
    // Scored before ActionDone, and ActionDone sent while the reply still shows.
    EXPECT_EQ(Global("currentScore"), p.points);
    EXPECT_EQ(Global("totalScore"), 10);
    EXPECT_EQ(Events("ActionDone"), 1);
    p.right(*this);  // under the verdict, and after it
    Dismiss(p.lastLine);
    EXPECT_EQ(Last(), "NextAction");  // the reply's tick: the graph goes on with it
    p.right(*this);
    p.wrong(*this);
    Frames(2);
    EXPECT_EQ(Global("currentScore"), p.points);
    EXPECT_EQ(Global("totalScore"), 10);
    EXPECT_EQ(Events("ActionDone"), 1);
}

INSTANTIATE_TEST_SUITE_P(Exercises, NS5BPathTest, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NS5BSmallTest, UnderTheTryAgainLineNothingIsJudged) {
    Show("EnlargeQuestion");
    kEnlargeWrong(*this);
    kEnlargeWrong(*this);  // a stray second submit under the line would be the final failure
    kEnlargeRight(*this);
    EXPECT_EQ(Global("totalScore"), 10);
    EXPECT_EQ(Global("currentScore"), 0);
    Dismiss(kTryAgain);
    kEnlargeRight(*this);
    EXPECT_EQ(Global("currentScore"), 5);
}

TEST_F(NS5BSmallTest, TheEnlargedPictureFollowsThePickAndAMissingOneShowsNothing) {
    Show("EnlargeQuestion");
    auto* q = Component<NS5B_CusEnlargeQuestion>("UIRoot/EnlargeQuestion");
    EXPECT_FALSE(Shown("UIRoot/EnlargeQuestion/SubmitButton"));
    Tiles("EnlargeQuestion", {3});
    EXPECT_TRUE(Shown("UIRoot/EnlargeQuestion/EnlargePanel"));
    EXPECT_EQ(q->enlargeImage->spriteName(), "3_big");
    EXPECT_LT(q->option[2]->color().r, 1);  // green; the others white
    EXPECT_EQ(q->option[2]->color().g, 1);
    EXPECT_EQ(q->option[1]->color().r, 1);
    Tap("UIRoot/EnlargeQuestion/EnlargePanel/CloseButton");
    EXPECT_FALSE(Shown("UIRoot/EnlargeQuestion/EnlargePanel"));

    // An option without a "_big" picture: chosen, but nothing enlarged; one not named by a
    // number: ignored.
    q->option[0]->gameObject().SetName("4");
    Tap("UIRoot/EnlargeQuestion/4");
    EXPECT_EQ(q->selected(), 4);
    EXPECT_FALSE(Shown("UIRoot/EnlargeQuestion/EnlargePanel"));
    q->option[0]->gameObject().SetName("four");
    Tap("UIRoot/EnlargeQuestion/four");
    EXPECT_EQ(q->selected(), 4);
}

TEST_F(NS5BSmallTest, NumberFieldsTakeDigitsAndOnePointUpToTheirLimit) {
    Show("FillInNum");
    auto* field = Component<engine::InputField>("UIRoot/FillInNum/Field1");
    field->SetValue("a0.5.1x");
    EXPECT_EQ(field->value(), "0.51");
    field->SetValue("123456789");
    EXPECT_EQ(field->value(), "123456");
    // A wrong first try clears both fields for the second.
    Fill("0.5", "4");
    Submit("FillInNum");
    EXPECT_EQ(field->value(), "");
    EXPECT_EQ(Component<engine::InputField>("UIRoot/FillInNum/Field2")->value(), "");
}

TEST_F(NS5BSmallTest, ChoicesAreUndoneByASecondTapAndSubmitShowsOnlyWithAChoice) {
    Show("MultiImage");
    auto* q = Component<NS5B_CusMultiImage>("UIRoot/MultiImage");
    Tiles("MultiImage", {1, 5});
    EXPECT_TRUE(Shown("UIRoot/MultiImage/SubmitButton"));
    Tiles("MultiImage", {5});
    EXPECT_EQ(q->selected(), std::vector<int>{1});
    EXPECT_EQ(q->option[4]->color().r, 1);
    Tiles("MultiImage", {1});
    EXPECT_FALSE(Shown("UIRoot/MultiImage/SubmitButton"));
    // A wrong try turns every tile off again.
    Tiles("MultiImage", {2});
    Submit("MultiImage");
    EXPECT_TRUE(q->selected().empty());
    EXPECT_FALSE(Component<engine::Toggle>("UIRoot/MultiImage/2")->value());
    EXPECT_FALSE(Shown("UIRoot/MultiImage/SubmitButton"));
    // Under the try-again line a tap does not stay ticked.
    Tiles("MultiImage", {3});
    EXPECT_FALSE(Component<engine::Toggle>("UIRoot/MultiImage/3")->value());
    EXPECT_TRUE(q->selected().empty());
}

TEST_F(NS5BSmallTest, RightSizedWrongChoicesEndWithWrongAnswerBeforeTheReply) {
    Show("RefQuestion");
    Tiles("RefQuestion", {1, 2, 3});
    Submit("RefQuestion");
    EXPECT_EQ(Events("WrongAnswer"), 0);  // a first wrong try only resets
    Dismiss(kTryAgain);
    std::size_t from = LogSize();
    Tiles("RefQuestion", {1, 2, 3});
    Submit("RefQuestion");
    auto log = LogSince(from);
    EXPECT_LT(At(log, "event:WrongAnswer"), At(log, "dialog:Nurse:Sorry, it is incorrect"));
    EXPECT_LT(At(log, "dialog:Nurse:Sorry, it is incorrect"), At(log, "event:ActionDone"));
    EXPECT_EQ(Global("totalScore"), 10);
}

TEST_F(NS5BSmallTest, TheLastWrongArteryEndsTheStepBeforeTheNurseSpeaks) {
    Show("TabQuestion");
    kTabWrong(*this);
    Dismiss(kTryAgain);
    std::size_t from = LogSize();
    Tiles("TabQuestion", {2});
    auto log = LogSince(from);
    EXPECT_LT(At(log, "event:ActionDone"), At(log, "dialog:Nurse:Sorry, this is incorrect."));
    EXPECT_LT(At(log, "dialog:Nurse:Sorry, this is incorrect."), static_cast<std::ptrdiff_t>(log.size()));
}

TEST_F(NS5BSmallTest, TheStripZoomsOneToThreeTimesOverTheHiddenDisplay) {
    Show("RefQuestion");
    auto* q = Component<NS5B_CusRefQuestion>("UIRoot/RefQuestion");
    Tap("UIRoot/RefQuestion/MagnifyButton");
    EXPECT_TRUE(Shown("UIRoot/RefQuestion/ZoomPanel"));
    engine::GameObject* holder = q->referenceImageSprite->gameObject().parent();
    for (auto [v, scale] : {std::pair{0.0f, 1.0f}, std::pair{0.5f, 2.0f}, std::pair{1.0f, 3.0f}}) {
        q->scrollBar->SetValue(v);
        EXPECT_FLOAT_EQ(holder->transform().localScale().x, scale);
        EXPECT_FLOAT_EQ(holder->transform().localScale().z, 1);
    }
    Tap("UIRoot/RefQuestion/ZoomPanel/CloseButton");
    EXPECT_FALSE(Shown("UIRoot/RefQuestion/ZoomPanel"));
    // Opened again, it starts at 1x.
    Tap("UIRoot/RefQuestion/MagnifyButton");
    EXPECT_FLOAT_EQ(holder->transform().localScale().x, 1);
}

// --- the drag-the-answer quiz, on the scene's first set ------------------------------------

class NS5BDragTest : public wardtest::NS5BTest {
protected:
    NS5B_QuizDragDropAns* quiz = nullptr;
    NS5B_SceneHandler* handler = nullptr;
    static constexpr const char* kQuiz = "UIRoot/DragAnswer";
    void SetUp() override {
        NS5BTest::SetUp();
        handler = engine.scenes().Find("SceneInitializer")->GetComponent<NS5B_SceneHandler>();
        quiz = Component<NS5B_QuizDragDropAns>(kQuiz);
        ASSERT_NE(handler, nullptr);
        ASSERT_NE(quiz, nullptr);
        handler->QuizDragDropAttrSet(0);
        quiz->Show();
        Frames(2);
    }
    void Match(int answer, int question) {
        auto r = driver.Drag(std::string(kQuiz) + "/Answers/Answer" + std::to_string(answer), false,
                             std::string(kQuiz) + "/Questions/Question" + std::to_string(question), false);
        ASSERT_TRUE(r.ok) << r.error;
    }
    // The right answers of the first set (its Matches in the exercise document).
    void MatchRight() {
        const int right[] = {2, 3, 0, 1};
        for (int q = 0; q < 4; ++q) Match(right[q], q);
    }
    bool ContinueEnabled() { return quiz->btnContinue->isEnabled(); }
    void Continue() { Tap(std::string(kQuiz) + "/ContinueButton"); }
    std::string Status(int q) { return Text(std::string(kQuiz) + "/Questions/Question" + std::to_string(q) + "/LblStatus"); }
};

TEST_F(NS5BDragTest, ContinueComesWithTheFirstDropAndACardKeepsItsLastAnswer) {
    EXPECT_EQ(Text(std::string(kQuiz) + "/Instruction"), handler->quizDragDropAttr[0].heading);
    EXPECT_FALSE(ContinueEnabled());
    Match(0, 1);
    EXPECT_TRUE(ContinueEnabled());
    Match(3, 1);
    EXPECT_EQ(Status(1), handler->quizDragDropAttr[0].answers[3]);
    EXPECT_EQ(quiz->questionSprites()[1].selectedAnsIdx(), 3);
    // Each answer fits one card: one already lying on a card is not taken by another.
    Match(3, 2);
    EXPECT_EQ(Status(2), "");
}

TEST_F(NS5BDragTest, ScoresTenFiveOrZeroBeforeItsActionDone) {
    struct Case {
        int wrongTries;
        bool endsRight;
        const char* line;
        int points;
    };
    const Case cases[] = {{0, true, "Excellent answer!", 10}, {1, true, "Excellent answer!", 5}, {2, false, nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        quiz->gameObject().SetActive(false);
        // Under a name of its own: the try rule of a name is spent once it is answered.
        quiz->QuizAttrSet(handler->quizDragDropAttr[0], "case" + std::to_string(c.points));
        quiz->Show();
        Frames(2);
        int before = Global("currentScore"), total = Global("totalScore"), done = Events("ActionDone");
        for (int i = 0; i < c.wrongTries; ++i) {
            Match(1, 0);  // Continue right after the first drop, the other cards empty: a failed try
            Continue();
            EXPECT_FALSE(ContinueEnabled());
            for (int q = 0; q < 4; ++q) EXPECT_EQ(Status(q), "");
            if (i + 1 < c.wrongTries || c.endsRight) Dismiss(NS5B_QuizDragDropAns::kTryAgain);
        }
        if (c.endsRight) {
            MatchRight();
            Continue();
        }
        EXPECT_FALSE(ContinueEnabled());
        // In before the end step's ActionDone.
        EXPECT_EQ(Global("currentScore") - before, c.points);
        EXPECT_EQ(Global("totalScore") - total, 10);
        EXPECT_EQ(Events("ActionDone"), done);
        auto r = driver.WaitVisible(kNextButton, false, 900);
        ASSERT_TRUE(r.ok) << r.error;
        if (c.line) EXPECT_EQ(Text(kDialogText), c.line);
        Tap(kNextButton);
        EXPECT_EQ(Events("ActionDone"), done + 1);
        EXPECT_FALSE(quiz->gameObject().activeSelf());
        Frames(1);
        EXPECT_TRUE(Object(std::string(kQuiz) + "/Questions")->children().empty());
    }
}

TEST_F(NS5BDragTest, UnderAVerdictContinueAndDropsAreIgnored) {
    MatchRight();
    Continue();
    quiz->OnBtnContinue();  // a second press under the verdict
    quiz->OnAnsDrop(Object(std::string(kQuiz) + "/Questions/Question0"), Object(std::string(kQuiz) + "/Answers/Answer0"));
    EXPECT_FALSE(ContinueEnabled());
    Dismiss("Excellent answer!");
    EXPECT_EQ(Global("currentScore"), 10);
    EXPECT_EQ(Global("totalScore"), 10);
    EXPECT_EQ(Events("ActionDone"), 1);
}

TEST_F(NS5BDragTest, AQuizIndexOutOfRangeKeepsTheContentsAndAnEmptyQuizIsCountedMissed) {
    handler->QuizDragDropAttrSet(2);
    handler->QuizDragDropAttrSet(-1);
    EXPECT_EQ(quiz->quizAttr->heading, handler->quizDragDropAttr[0].heading);
    quiz->gameObject().SetActive(false);
    quiz->QuizAttrSet({}, "NS5B_Empty");
    quiz->Show();
    Frames(1);
    EXPECT_EQ(Events("ActionDone"), 1);
    EXPECT_EQ(Global("totalScore"), 10);
    EXPECT_EQ(Global("currentScore"), 0);
    EXPECT_FALSE(quiz->gameObject().activeSelf());
}

}  // namespace
