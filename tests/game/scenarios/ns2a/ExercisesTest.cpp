/*
 * Drives the NS2A exercises with drags, taps and direct handler calls, then checks what they leave
 * behind: dialog text, the currentScore and totalScore globals, and the events that reach the echo
 * graph. A fixture's template sets an exercise's fields before it wakes; a test then acts,
 * dismisses the verdict line and reads the results. The three scored exercises share one scale: 10
 * for success without a wrong try, 5 after one and 0 after a second, with 10 added to the total in
 * each case. Their table tests rebuild the panel per case, because scores and tries would
 * otherwise run on into the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NS2AFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/DropSurface.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/tween/TweenPosition.h"
#include "game/quiz/HotSpotMarkers.h"
#include "game/scenarios/ns2a/NS2A_ABG.h"
#include "game/scenarios/ns2a/NS2A_QuizDragDrop.h"
#include "game/scenarios/ns2a/NS2A_QuizDragDropAns.h"
#include "game/scenarios/ns2a/NS2A_QuizHotSpot.h"
#include "game/scenarios/ns2a/NS2A_QuizStomach.h"
#include "game/scenarios/ns2a/NS2A_SceneHandler.h"

using namespace ward;
using wardtest::kRight;
using wardtest::kTryAgain;
using wardtest::kWrong;

namespace {

// --- drag into the drop area ----------------------------------------------------------------

class DropAreaTest : public wardtest::NS2ATest {
protected:
    // The panel built last. Build replaces it, so a pointer copied from here before a second Build
    // no longer refers to the panel under test.
    NS2A_QuizDragDrop* quiz = nullptr;
    std::string name;
    void SetUp() override {
        NS2ATest::SetUp();
        Build("DropArea");
    }
    // Starts a case from nothing: scores and tries are reset, the old panel is destroyed and a new
    // one is made from a template registered under the new name. Table cases pass numbered names
    // such as "DropArea1", so the paths that Drop builds from the name lead to the new panel and
    // not to the one SetUp made.
    void Build(const std::string& n) {
        Fresh();
        if (quiz) engine.Destroy(&quiz->gameObject());  // the previous case's, out of the way
        name = "UIRoot/" + n;
        engine::GameObject* go = Make(n, [](engine::GameObject& root) {
            engine::GameObject* area = Part(root, "Area", {300, 250}, {300, 150});
            area->AddComponent<engine::DropSurface>();
            engine::GameObject* grid = root.engine().CreateObject("Grid", &root);
            // The items are all created at 0,0 and their spacing is left to the Grid, well to the
            // left of the drop area, which spans x 150 to 450.
            grid->transform().SetLocalPosition({-500, 100, 0});
            grid->AddComponent<engine::Grid>()->cellWidth = 150;
            for (int i = 0; i < 4; ++i) Part(*grid, "Item" + std::to_string(i), {0, 0})->AddComponent<engine::DragDropItem>();
            auto* q = root.AddComponent<NS2A_QuizDragDrop>();
            // Items 0 and 2 are right, which leaves 1 and 3 as the wrong ones; the drop lists in
            // the tests below rely on this split.
            q->correctIdxs = {0, 2};
            q->dropArea = area;
        });
        quiz = go->GetComponent<NS2A_QuizDragDrop>();
        // The drags that follow go by on-screen positions, so the new panel gets two frames to
        // settle first.
        Frames(2);
    }
    // A failed ASSERT returns from this helper only, not from the calling test, so after a drag
    // that did not land the later expectations may fail as well; the first error reported is the
    // one to read.
    void Drop(int i) {
        auto r = driver.Drag(name + "/Grid/Item" + std::to_string(i), false, name + "/Area", false);
        ASSERT_TRUE(r.ok) << r.error;
    }
};

// Traces the scale through three drop lists. Items 0 and 2 give 10; a wrong item 1 between them
// costs 5 and leaves 5; items 1 and 3 use up both chances and give 0. The total grows by 10
// whatever the result.
TEST_F(DropAreaTest, TenLessFivePerWrongItemEndingOnTheLastVerdict) {
    struct Case {
        std::vector<int> drops;
        const char* last;
        int score;
    };
    const Case cases[] = {
        {{0, 2}, kRight, 10},
        {{0, 1, 2}, kRight, 5},  // the try-again line has no callback: the next drop judges under it
        {{1, 3}, kWrong, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The score is different in each case, so it is enough to tell which one failed.
        SCOPED_TRACE(c.score);
        Build("DropArea" + std::to_string(++n));
        // No line is dismissed between drops, so a later item is judged while the line of an
        // earlier one may still be up; only the last verdict is waited for.
        for (int i : c.drops) Drop(i);
        Dismiss(c.last);
        EXPECT_FALSE(quiz->gameObject().activeSelf());
        // Last() is the state the echo graph is in, which here names the event it received last,
        // so this also checks that nothing was sent after ActionDone.
        EXPECT_EQ(Last(), "ActionDone");
        EXPECT_EQ(Global("currentScore"), c.score);
        EXPECT_EQ(Global("totalScore"), 10);
    }
}

// Walks one panel through repeated, foreign and late drops. Of the five drops only the first and
// the fourth count, so the score stays at the full 10.
TEST_F(DropAreaTest, RightItemsTurnGreenAndCountOnceAndStrayDropsAreIgnored) {
    Drop(0);
    engine::GameObject* item0 = driver.FindPath("UIRoot/DropArea/Grid/Item0");
    EXPECT_EQ(item0->GetComponent<engine::Sprite>()->color(), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(Last(), "CorrectAnswer");
    // Calling the handler directly repeats the drop without depending on whether item 0 can still
    // be dragged after it was accepted.
    quiz->OnItmDrop(nullptr, item0);                          // dropped again
    quiz->OnItmDrop(nullptr, driver.FindPath("UIRoot/DropArea/Area"));  // not an item of the grid
    // Both counters are checked because a stray drop could go wrong either way: counted as a
    // second right item, it would end the exercise early, and counted as a wrong try, it would
    // cost 5 points.
    EXPECT_EQ(quiz->correctCount, 1);
    EXPECT_EQ(quiz->attempt, 0);
    Drop(2);
    // Under the right verdict a wrong drop neither costs points nor plays the verdict again.
    Drop(1);
    EXPECT_EQ(quiz->attempt, 0);
    Dismiss(kRight);
    EXPECT_EQ(Global("currentScore"), 10);
    // A single ActionDone shows that the late drop did not finish the exercise a second time,
    // which would move the story on twice.
    EXPECT_EQ(Events("ActionDone"), 1);
}

// Items 1 and 3 bring on the final verdict. The two drops after it are items 2 and 0, the right
// ones, and correctCount stays 0: once the verdict is given, a late success cannot change the
// result either.
TEST_F(DropAreaTest, AThirdWrongDropUnderTheFinalVerdictCostsNothing) {
    Drop(1);
    Drop(3);
    quiz->OnItmDrop(nullptr, driver.FindPath("UIRoot/DropArea/Grid/Item2"));
    quiz->OnItmDrop(nullptr, driver.FindPath("UIRoot/DropArea/Grid/Item0"));
    EXPECT_EQ(quiz->correctCount, 0);
    Dismiss(kWrong);
    EXPECT_EQ(Global("currentScore"), 0);
    EXPECT_EQ(Events("ActionDone"), 1);
}

// --- answer matching ------------------------------------------------------------------------

QuizDragDropAttr Causes() {
    // The number beside each question is the index of its right answer, so the correct matching,
    // in question order, is {1, 2, 0}. Answer 3, "Pancreatitis", belongs to no question and serves
    // as a wrong choice. The tests below spell out these indexes, so changing the order here means
    // changing them too.
    return {"Match each finding to what it points to",
            {{"Coffee-ground vomit", 1}, {"Board-like abdomen", 2}, {"Epigastric pain after meals", 0}},
            {"Gastric ulcer", "Upper GI bleed", "Perforation", "Pancreatitis"}};
}

class MatchingTest : public wardtest::NS2ATest {
protected:
    NS2A_QuizDragDropAns* quiz = nullptr;
    std::string name;
    void SetUp() override {
        NS2ATest::SetUp();
        Build("Matching");
    }
    // Builds the panel inactive, hands it the exercise and only then shows it. Show needs the
    // exercise to be there already: a panel shown without one is closed at once as missed, as a
    // later test checks.
    void Build(const std::string& n) {
        Fresh();
        if (quiz) engine.Destroy(&quiz->gameObject());  // the previous case's, out of the way
        name = "UIRoot/" + n;
        engine::GameObject* go = Make(n, [](engine::GameObject& root) {
            auto* q = root.AddComponent<NS2A_QuizDragDropAns>();
            // One pass makes each column, questions on the left and answers on the right. The
            // conditional at the end of the body yields the grid field itself, so the assignment
            // fills gridQuestion in the first pass and gridAnswer in the second; name is wrapped
            // in a string so that the text is compared and not the pointers.
            for (auto [name, x] : {std::pair{"Questions", -300.f}, std::pair{"Answers", 300.f}}) {
                engine::GameObject* g = root.engine().CreateObject(name, &root);
                g->transform().SetLocalPosition({x, 250, 0});
                auto* grid = g->AddComponent<engine::Grid>();
                grid->arrangement = engine::Grid::Arrangement::Vertical;
                grid->cellHeight = 110;
                (std::string(name) == "Questions" ? q->gridQuestion : q->gridAnswer) = grid;
            }
            engine::GameObject* btn = Part(root, "Continue", {0, -300}, {200, 60});
            q->btnContinue = btn->AddComponent<engine::Button>();
            // The click is wired here as part of the panel, so Continue() below goes through the
            // button to OnBtnContinue, while a direct call to that method bypasses the button.
            q->btnContinue->AddOnClick(engine::Callback::Of(q, &NS2A_QuizDragDropAns::OnBtnContinue));
            q->lblHeading = root.engine().CreateObject("Heading", &root)->AddComponent<engine::Label>();
            root.SetActive(false);
        });
        quiz = go->GetComponent<NS2A_QuizDragDropAns>();
        quiz->QuizAttrSet(Causes());
        quiz->Show();
        Frames(2);
    }
    // Takes the answer first and the question second, in the direction of the drag: Match(3, 0)
    // lays answer 3 on question 0.
    void Match(int answer, int question) {
        auto r = driver.Drag(name + "/Answers/Answer" + std::to_string(answer), false,
                             name + "/Questions/Question" + std::to_string(question), false);
        ASSERT_TRUE(r.ok) << r.error;
    }
    // The position in the list is the question and the value is the answer, so {1, 2, 0} puts
    // answer 1 on question 0, answer 2 on question 1 and answer 0 on question 2.
    void MatchAll(std::vector<int> answers) {
        for (std::size_t q = 0; q < answers.size(); ++q) Match(answers[q], static_cast<int>(q));
    }
    bool ContinueEnabled() { return quiz->btnContinue->isEnabled(); }
    void Continue() { quiz->btnContinue->Click(); }
    // The text of the answer lying on a question card, or an empty string while it has none.
    std::string Status(int q) { return Text(name + "/Questions/Question" + std::to_string(q) + "/LblStatus"); }
};

// After the drops the cards hold answers 1, 1 and 0. Continue stays disabled while question 2 is
// empty and is enabled once it is filled, although question 1 is wrong: the button depends on the
// cards being full, not on their being right.
TEST_F(MatchingTest, ShowingBuildsTheCardsAndContinueWaitsForEveryCard) {
    EXPECT_EQ(Last(), "NextAction");
    EXPECT_EQ(Text("UIRoot/Matching/Heading"), Causes().heading);
    EXPECT_EQ(Text("UIRoot/Matching/Questions/Question1/Lbl"), "Board-like abdomen");
    EXPECT_EQ(Text("UIRoot/Matching/Answers/Answer3/Label"), "Pancreatitis");
    EXPECT_EQ(quiz->questionSprites().size(), 3u);
    Match(3, 0);
    Match(1, 0);  // a later drop on a card replaces the answer
    EXPECT_EQ(Status(0), "Upper GI bleed");
    Match(1, 1);  // one answer on two cards
    EXPECT_FALSE(ContinueEnabled());
    Match(0, 2);
    EXPECT_TRUE(ContinueEnabled());
    // The dragged card went back to its place and its depth.
    EXPECT_EQ(driver.FindPath("UIRoot/Matching/Answers/Answer1")->transform().parent()->gameObject().name(), "Answers");
    EXPECT_EQ(driver.FindPath("UIRoot/Matching/Answers/Answer1")->GetComponent<engine::Sprite>()->depth(), 4);
}

// Here a try is a whole set of cards judged by Continue, not a single drop. {2, 1, 0} swaps the
// answers of questions 0 and 1 and so is wrong; {1, 1, 0} misses only question 1 and is still
// wrong, with nothing given for the two right cards.
TEST_F(MatchingTest, ScoresTenFiveOrZeroAndClearsTheCardsAfterTheFirstWrongTry) {
    struct Case {
        std::vector<std::vector<int>> tries;
        const char* last;
        int score;
    };
    const Case cases[] = {
        {{{1, 2, 0}}, kRight, 10},
        {{{2, 1, 0}, {1, 2, 0}}, kRight, 5},
        {{{2, 1, 0}, {1, 1, 0}}, kWrong, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        Build("Matching" + std::to_string(++n));
        for (std::size_t t = 0; t < c.tries.size(); ++t) {
            MatchAll(c.tries[t]);
            Continue();
            // Holds after each kind of judgement: after a wrong first try the cards are empty
            // again, and under a final verdict the button is held.
            EXPECT_FALSE(ContinueEnabled());
            // Only a try with another one after it ends in the try-again line; the last try of a
            // case ends in the verdict, which is dismissed after the loop.
            if (t + 1 < c.tries.size()) {
                // Cleared at once, under the try-again line.
                for (int q = 0; q < 3; ++q) EXPECT_EQ(Status(q), "");
                Dismiss(kTryAgain);
                EXPECT_EQ(Last(), "NextAction");
            }
        }
        Dismiss(c.last);
        EXPECT_FALSE(quiz->gameObject().activeSelf());
        EXPECT_EQ(Last(), "ActionDone");
        EXPECT_EQ(Global("currentScore"), c.score);
        EXPECT_EQ(Global("totalScore"), 10);
        // The grids are counted after one more frame, the same wait that the core's own test gives
        // after Remove.
        Frames(1);
        EXPECT_EQ(driver.FindPath(name + "/Questions")->children().size(), 0u);
        EXPECT_EQ(driver.FindPath(name + "/Answers")->children().size(), 0u);
        EXPECT_TRUE(quiz->questionSprites().empty());
    }
}

// The drag of answer 3 itself succeeds, since Match asserts that, but the card keeps its text. The
// direct OnBtnContinue call then gets past the disabled button, so the handler has to refuse a
// second judgement by itself; otherwise ActionDone or the score could be counted twice.
TEST_F(MatchingTest, UnderAVerdictTheCardsAndContinueAreHeld) {
    MatchAll({1, 2, 0});
    Continue();
    Match(3, 0);  // editing a card under the right verdict
    EXPECT_EQ(Status(0), "Upper GI bleed");
    quiz->OnBtnContinue();
    Dismiss(kRight);
    EXPECT_EQ(Global("currentScore"), 10);
    EXPECT_EQ(Events("ActionDone"), 1);
}

TEST_F(MatchingTest, ASecondShowingBuildsOneSetAndIgnoresTheOldCards) {
    engine::GameObject* oldAnswer = driver.FindPath(name + "/Answers/Answer0");
    quiz->gameObject().SetActive(false);
    quiz->Show();
    Frames(2);
    // Three questions and four answers are one set; cards left over from the first showing would
    // make it six and eight.
    EXPECT_EQ(quiz->matching().questionCount(), 3);
    EXPECT_EQ(driver.FindPath(name + "/Answers")->children().size(), 4u);
    quiz->OnAnsDrop(driver.FindPath(name + "/Questions/Question0"), oldAnswer);
    EXPECT_EQ(Status(0), "");
}

// The drag handlers are called one at a time so the depth can be read in the middle of a drag.
// Sprite and label must rise by the same amount, or the text could end up behind its own card.
TEST_F(MatchingTest, ADraggedCardIsDrawnFiveStepsHigherUntilReleased) {
    engine::GameObject* card = driver.FindPath("UIRoot/Matching/Answers/Answer2");
    auto* sprite = card->GetComponent<engine::Sprite>();
    auto* label = card->GetComponentInChildren<engine::Label>();
    int s = sprite->depth(), l = label->depth();
    quiz->OnAnsDragStart(card);
    EXPECT_EQ(sprite->depth(), s + 5);
    EXPECT_EQ(label->depth(), l + 5);
    quiz->OnAnsDragEnd(card);
    EXPECT_EQ(sprite->depth(), s);
}

// Without an exercise, or with one of no questions (whose Continue could never come).
TEST_F(MatchingTest, ShownWithNothingToMatchItIsOfferedMissedAndTheStoryGoesOn) {
    // The first pass never sets an exercise and the second sets one with an answer but no
    // questions. The panel has no grids, button or heading, so Show must take its early way out
    // before it needs any of them.
    for (bool set : {false, true}) {
        SCOPED_TRACE(set);
        engine::GameObject* go = Make(set ? "NoQuestions" : "Empty", [](engine::GameObject& root) {
            root.AddComponent<NS2A_QuizDragDropAns>();
            root.SetActive(false);
        });
        auto* q = go->GetComponent<NS2A_QuizDragDropAns>();
        if (set) q->QuizAttrSet({"No questions", {}, {"An answer"}}, "empty");
        // Each pass adds 10 to the total, so without this reset the second one would find 20.
        ZeroScores();
        q->Show();
        Frames(1);
        EXPECT_EQ(Last(), "ActionDone");
        EXPECT_FALSE(go->activeSelf());
        // Missed means that the points on offer still count: the total grows by 10 and the score
        // by nothing, so skipping the exercise is not free.
        EXPECT_EQ(Global("currentScore"), 0);
        EXPECT_EQ(Global("totalScore"), 10);
    }
}

// The core under another scenario's rule: each answer on one card only.
TEST_F(MatchingTest, TheCoresOneCardPerAnswerRuleRefusesASecondCard) {
    // Two bare grids are enough, because AnswerMatching works without a panel around it; the card
    // templates are borrowed from the quiz that SetUp built.
    engine::GameObject* go = Make("Core", [](engine::GameObject& root) {
        for (const char* name : {"Q", "A"}) root.engine().CreateObject(name, &root)->AddComponent<engine::Grid>();
    });
    AnswerMatching core;
    // The NS2A panel lets one answer lie on several cards, as the first matching test shows with
    // answer 1, so the stricter rule has to be switched on here.
    core.rules.answerOnSeveralCards = false;
    core.questionTemplate = quiz->questionCardTemplate;
    core.answerTemplate = quiz->answerCardTemplate;
    core.gridQuestion = go->Find("Q")->GetComponent<engine::Grid>();
    core.gridAnswer = go->Find("A")->GetComponent<engine::Grid>();
    ASSERT_TRUE(core.Build(engine, Causes(), nullptr, {}));
    engine::GameObject *q0 = go->Find("Q/Question0"), *q1 = go->Find("Q/Question1"), *a1 = go->Find("A/Answer1");
    // Answer 1 goes on question 0, is refused on question 1 and is taken again by question 0. The
    // rule therefore has to ask whether the answer lies on another card, not merely whether it is
    // in use.
    EXPECT_TRUE(core.Drop(q0, a1));
    EXPECT_FALSE(core.Drop(q1, a1));
    EXPECT_TRUE(core.Drop(q0, a1));  // the card it lies on may take it again
    // A refused drop must leave the card as it was, so question 1 still has no answer.
    EXPECT_FALSE(core.questionSprites[1].isAssigned());
    core.Remove();
    Frames(1);
    EXPECT_TRUE(go->Find("Q")->children().empty());
    EXPECT_TRUE(go->Find("A")->children().empty());
}

// --- stomach spots --------------------------------------------------------------------------

class StomachTest : public wardtest::NS2ATest {
protected:
    NS2A_QuizStomach* quiz = nullptr;
    std::string name;
    void SetUp() override {
        NS2ATest::SetUp();
        Build("Stomach");
    }
    void Build(const std::string& n) {
        Fresh();
        if (quiz) engine.Destroy(&quiz->gameObject());  // the previous case's, out of the way
        name = "UIRoot/" + n;
        engine::GameObject* go = Make(n, [](engine::GameObject& root) {
            auto* q = root.AddComponent<NS2A_QuizStomach>();
            // Seven spots 150 apart, at x from -450 to 450. Each is 80 wide, so they do not
            // overlap and a tap hits one spot only.
            for (int i = 0; i < 7; ++i)
                q->btns.emplace_back(Part(root, "Spot" + std::to_string(i), {-450.f + 150 * i, 0})->AddComponent<engine::Button>());
            q->correctIdxs = {1, 4, 6, 9};  // 9 names no spot: logged and left out
            root.SetActive(false);
        });
        quiz = go->GetComponent<NS2A_QuizStomach>();
        quiz->Show();
        Frames(1);
    }
    // Spots toggle, so naming one twice marks it and takes the mark back.
    void Mark(std::initializer_list<int> spots) {
        for (int i : spots) Tap(name + "/Spot" + std::to_string(i));
    }
};

// Judging needs no button: the third mark sets it off. The second case has the right spots in
// another order and still earns 10, so they are compared as a set. {0, 2, 3} holds no right spot
// at all.
TEST_F(StomachTest, TheThirdMarkJudgesTenFiveOrZero) {
    struct Case {
        std::vector<std::vector<int>> tries;
        const char* last;
        int score;
    };
    const Case cases[] = {
        {{{1, 4, 6}}, kRight, 10},
        {{{6, 1, 4}}, kRight, 10},
        {{{0, 2, 3}, {4, 6, 1}}, kRight, 5},
        {{{0, 2, 3}, {0, 2, 3}}, kWrong, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        Build("Stomach" + std::to_string(++n));
        for (std::size_t t = 0; t < c.tries.size(); ++t) {
            for (int i : c.tries[t]) Tap(name + "/Spot" + std::to_string(i));
            if (t + 1 < c.tries.size()) {
                Dismiss(kTryAgain);
                // The try-again line hands back an empty board. Spot 0 was marked in the first
                // try, so its plain sprite shows that the marks themselves are cleared along with
                // the count.
                EXPECT_EQ(quiz->clickCount, 0);
                EXPECT_EQ(quiz->btns[0]->normalSprite(), "hotspot");
            }
        }
        Dismiss(c.last);
        EXPECT_FALSE(quiz->gameObject().activeSelf());
        EXPECT_EQ(Last(), "ActionDone");
        EXPECT_EQ(Global("currentScore"), c.score);
        EXPECT_EQ(Global("totalScore"), 10);
    }
}

// Three taps on two spots: the count goes 1, 2 and back to 1. It never reaches three, so no
// verdict comes up and there is no Next button to show.
TEST_F(StomachTest, UnmarkingASpotTakesItBackAndDoesNotJudge) {
    EXPECT_TRUE(log.Contains("right spot 9 is not one of its 7 spots"));
    Mark({1, 4, 4});
    EXPECT_EQ(quiz->clickCount, 1);
    EXPECT_EQ(quiz->btns[4]->normalSprite(), "hotspot");
    EXPECT_EQ(quiz->btns[1]->normalSprite(), "hotspot_selected");
    EXPECT_FALSE(Shown(kNextButton));
}

// The try-again line does not block taps: a fourth mark under it must not judge again and
// spend the last chance after one try.
TEST_F(StomachTest, MarksUnderTheTryAgainLineAreIgnored) {
    // Uses up the first chance with three wrong spots. The three spots clicked under the line are
    // the right ones, and they are ignored all the same; the same three marked after it closes
    // then earn 5, which shows that the second chance was still there.
    Mark({0, 2, 3});
    LineDone();
    quiz->OnBtnClick(1);
    quiz->OnBtnClick(4);
    quiz->OnBtnClick(6);
    EXPECT_EQ(quiz->attempt, 1);
    Dismiss(kTryAgain);
    Mark({1, 4, 6});
    Dismiss(kRight);
    EXPECT_EQ(Global("currentScore"), 5);
    EXPECT_EQ(Events("ActionDone"), 1);
}

// --- hotspots on the patient ----------------------------------------------------------------

class HotSpotTest : public wardtest::NS2ATest {
protected:
    NS2A_QuizHotSpot* quiz = nullptr;
    void SetUp() override {
        NS2ATest::SetUp();
        ZeroScores();
        engine::GameObject* go = Make("HotSpots", [](engine::GameObject& root) {
            // The markers sit on the same object as the quiz. The test reaches them through
            // quiz->hotSpots, which is not assigned here, so the two components have to stay
            // together.
            auto* markers = root.AddComponent<HotSpotMarkers>();
            for (int i = 0; i < 4; ++i) markers->refTargets.emplace_back(Part(root, "Target" + std::to_string(i), {-300.f + 200 * i, 0}));
            // Targets 0 and 2 are right. The exercise ends when both have been found, and there is
            // no limit of two tries here.
            root.AddComponent<NS2A_QuizHotSpot>()->correctAnsIdx = {0, 2};
            root.SetActive(false);
        });
        quiz = go->GetComponent<NS2A_QuizHotSpot>();
        quiz->Show();
        Frames(1);
    }
};

// Target 0 is right: one NextAction, and its marker disappears. Target 1 is wrong: a second
// NextAction at the tap and a third when its line is dismissed. Target 2 is the last right one, so
// it closes the panel with ActionDone.
TEST_F(HotSpotTest, EveryTapSendsNextActionAndAWrongOneAgainWhenItsLineCloses) {
    quiz->hotSpots->OnMarkerTest(0);
    EXPECT_EQ(Events("NextAction"), 1);
    EXPECT_FALSE(quiz->hotSpots->markers()[0]->gameObject().activeSelf());
    quiz->hotSpots->OnMarkerTest(1);
    EXPECT_EQ(Events("NextAction"), 2);
    Dismiss(kWrong);
    EXPECT_EQ(Events("NextAction"), 3);
    quiz->hotSpots->OnMarkerTest(2);
    EXPECT_EQ(Last(), "ActionDone");
    EXPECT_FALSE(quiz->gameObject().activeSelf());
    // Unscored: nothing added to the score or the total.
    EXPECT_EQ(Global("currentScore"), 0);
    EXPECT_EQ(Global("totalScore"), 0);
}

// --- results button -------------------------------------------------------------------------

class ResultsTest : public wardtest::NS2ATest {};

// There are two texts, so index 1 picks the second and index 5 lies past the end. A missing text
// must still open a line that can be dismissed, because ActionDone comes only after it and the
// story would otherwise wait for good.
TEST_F(ResultsTest, ShowsTheChosenTextAndAnEmptyLineForAMissingOne) {
    struct Case {
        int index;
        const char* line;
    };
    for (const Case& c : {Case{1, "Hb 82 g/L"}, Case{5, ""}}) {
        SCOPED_TRACE(c.index);
        engine::GameObject* go = Make("ABG" + std::to_string(c.index), [](engine::GameObject& root) {
            root.AddComponent<NS2A_ABG>()->msg = {"Hb 128 g/L", "Hb 82 g/L"};
        });
        auto* abg = go->GetComponent<NS2A_ABG>();
        abg->setIndex(c.index);
        abg->OnClick_ABG();
        // The button hides at the click, before the line is dismissed, so it cannot be pressed
        // again while the result is showing.
        EXPECT_FALSE(go->activeSelf());
        Dismiss(c.line);
        EXPECT_EQ(Last(), "ActionDone");
    }
    EXPECT_TRUE(log.Contains("no result text 5"));
}

// --- the scene handler's patient ------------------------------------------------------------

class PatientTest : public wardtest::NS2ATest {
protected:
    NS2A_SceneHandler* handler = nullptr;
    // The animations of the two models, kept apart from the handler so a test can ask both what
    // they play, whichever model is visible.
    engine::Animation *clothes = nullptr, *gown = nullptr;
    void SetUp() override {
        NS2ATest::SetUp();
        engine::GameObject* go = Make("Handler", [](engine::GameObject& root) {
            auto* h = root.AddComponent<NS2A_SceneHandler>();
            // Each tuple pairs a model's name with pointers to the handler's fields for it, so one
            // loop body builds and assigns both models. They get the same four clips, since a
            // posture is played on both at once.
            for (auto [name, model, anim] : {std::tuple{"Normal", &h->patientNormal, &h->patientAnim},
                                             std::tuple{"Gown", &h->patientGown, &h->patientAnimGown}}) {
                engine::GameObject* m = root.engine().CreateObject(name, &root);
                auto* a = m->AddComponent<engine::Animation>();
                for (const char* clip : {"Sit", "SitPain", "Lay", "LayPain"})
                    a->AddClip(std::make_shared<engine::AnimationClip>(clip, 30.f));
                *model = m;
                *anim = a;
            }
            h->bedFlat = root.engine().CreateObject("BedFlat", &root);
            h->bedInclined = root.engine().CreateObject("BedInclined", &root);
            engine::GameObject* place = root.engine().CreateObject("Place", &root);
            // Moves the patient's place between y 0 for lying and y 1 for sitting; the posture
            // test reads its end positions.
            auto* tween = place->AddComponent<engine::TweenPosition>();
            tween->from = {0, 0, 0};
            tween->to = {0, 1, 0};
            tween->duration = 0.5f;
            h->patientTween = tween;
        });
        handler = go->GetComponent<NS2A_SceneHandler>();
        clothes = handler->patientAnim.Get();
        gown = handler->patientAnimGown.Get();
        Frames(1);
    }
};

// Starts from Lay, sits him up in pain, changes him into the gown and lays him down again. After
// each posture change 60 frames pass, so the tween has reached its end and y can be compared with
// exactly 1 or 0.
TEST_F(PatientTest, PosturesBedsAndGownFollowCurAnim) {
    EXPECT_EQ(handler->curAnim, "Lay");
    handler->PatientAnimSetSitPain();
    Frames(60);
    EXPECT_EQ(handler->curAnim, "SitPain");
    EXPECT_TRUE(gown->IsPlaying("SitPain"));  // the gown model too, so whichever shows matches
    EXPECT_TRUE(clothes->IsPlaying("SitPain"));
    EXPECT_TRUE(handler->bedInclined->activeSelf());
    EXPECT_FALSE(handler->bedFlat->activeSelf());
    EXPECT_FLOAT_EQ(handler->patientTween->gameObject().transform().localPosition().y, 1);

    handler->PatientGownChange(true);
    EXPECT_TRUE(handler->patientGown->activeSelf());
    EXPECT_FALSE(handler->patientNormal->activeSelf());
    // The change of clothes must not restart or alter the posture: the gown model was already
    // playing SitPain while hidden and simply goes on.
    EXPECT_TRUE(gown->IsPlaying("SitPain"));

    // The first pass calls the plain Lay while he sits in pain, and the result is LayPain all the
    // same. The second asks for LayPain when he already lies like that, and nothing changes. Hence
    // both passes expect the same values.
    for (bool pain : {false, true}) {
        SCOPED_TRACE(pain);
        if (pain) handler->PatientAnimSetLayPain();
        else handler->PatientAnimSetLay();
        Frames(60);
        EXPECT_EQ(handler->curAnim, "LayPain");
        EXPECT_TRUE(clothes->IsPlaying("LayPain"));
        EXPECT_TRUE(gown->IsPlaying("LayPain"));
        EXPECT_TRUE(handler->bedFlat->activeSelf());
        EXPECT_FLOAT_EQ(handler->patientTween->gameObject().transform().localPosition().y, 0);
    }
}

// With two exercises, indexes 0 and 1 are valid. 2 is just past the end and -1 just below the
// start, so both edges of the range are tried, and the heading stays that of exercise 0. The final
// call with 1 shows that a refused index does not block a later valid one.
TEST_F(PatientTest, AnExerciseIndexOutOfRangeKeepsThePreviousOne) {
    engine::GameObject* panel = Make("Panel", [](engine::GameObject& root) {
        root.AddComponent<NS2A_QuizDragDropAns>();
        root.SetActive(false);
    });
    handler->quizDragDropPanel = panel->GetComponent<NS2A_QuizDragDropAns>();
    handler->quizDragDropAttr = {Causes(), {"Second", {}, {}}};
    handler->QuizDragDropAttrSet(0);
    handler->QuizDragDropAttrSet(2);
    handler->QuizDragDropAttrSet(-1);
    // An ASSERT and not an EXPECT, because the next line reads through the optional and must not
    // run while it is empty.
    ASSERT_TRUE(handler->quizDragDropPanel->quizAttr.has_value());
    EXPECT_EQ(handler->quizDragDropPanel->quizAttr->heading, Causes().heading);
    handler->QuizDragDropAttrSet(1);
    EXPECT_EQ(handler->quizDragDropPanel->quizAttr->heading, "Second");
}

}  // namespace
