/*
 * Drives a tick-the-right-choices exercise through simulated taps and checks its verdict lines,
 * scores and closing. Build assembles a new panel under one fixed path, and Tick, Check and
 * Dismiss then act out one attempt in that order, reading the panel through the shared quiz and
 * toggles pointers. Both tests must call Build first, because those pointers stay null or empty
 * until then.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Toggle.h"
#include "game/scenarios/ns2b/NS2B_QuizSelection.h"
#include "game/ui/PanelFixture.h"

using namespace ward;

namespace {

constexpr const char* kRight = "Excellent answer!";
constexpr const char* kWrong = "Sorry, it is incorrect.";
constexpr const char* kTryAgain = "Sorry, it is incorrect. Please try again.";
constexpr const char* kPath = "UIRoot/CheckList";

// Four choices; the answers name three of them (the fourth must not be ticked).
class SelectionTest : public wardtest::PanelTest {
protected:
    NS2B_QuizSelection* quiz = nullptr;
    std::vector<engine::Toggle*> toggles;

    void Build() {
        toggles.clear();
        if (engine::GameObject* old = driver.FindPath(kPath)) engine.Destroy(old);
        // Lets a frame pass after the destroy, so the new panel is not created while the old one
        // may still answer to the same path.
        Frames(1);
        engine::GameObject* o = engine.CreateObject("CheckList", &uiRoot->gameObject());
        // Stays inactive until the answers, choices and button are in place, so activation at the
        // end meets a complete panel.
        o->SetActive(false);
        o->AddComponent<engine::Panel>()->SetDepth(5);
        quiz = o->AddComponent<NS2B_QuizSelection>();
        quiz->correctIdxs = {true, false, true};
        engine::GameObject* g = engine.CreateObject("Grid", o);
        g->AddComponent<engine::Grid>();
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* t = engine.CreateObject("Choice" + std::to_string(i), g);
            // Centres fall at x = -300, -100, 100 and 300; with sprites 150 wide that leaves gaps
            // of 50, so a tap lands on one choice only.
            t->transform().SetLocalPosition({-300.0f + 200 * static_cast<float>(i), 100, 0});
            t->AddComponent<engine::Sprite>()->SetSize(150, 60);
            auto* toggle = t->AddComponent<engine::Toggle>();
            toggle->onChange.push_back(engine::Callback::Of(quiz, &NS2B_QuizSelection::OnItmToggle, t));
            toggles.push_back(toggle);
        }
        engine::GameObject* check = engine.CreateObject("CheckButton", o);
        check->transform().SetLocalPosition({0, -200, 0});
        check->AddComponent<engine::Sprite>()->SetSize(200, 80);
        check->AddComponent<engine::Button>()->AddOnClick(engine::Callback::Of(quiz, &NS2B_QuizSelection::Eval));
        o->SetActive(true);
        Frames(1);
    }
    // Takes the wanted end state, not a list of taps: only toggles that differ are tapped, so it
    // works whatever ticks an earlier attempt left.
    void Tick(const std::set<int>& on) {
        for (int i = 0; i < 4; ++i)
            if (toggles[static_cast<std::size_t>(i)]->value() != (on.count(i) > 0)) Tap(std::string(kPath) + "/Grid/Choice" + std::to_string(i));
    }
    void Check() { Tap(std::string(kPath) + "/CheckButton"); }
    void Dismiss(const char* line) {
        LineDone();
        EXPECT_EQ(Text(kDialogText), line);
        Tap(kNextButton);
        Frames(1);
    }
};

TEST_F(SelectionTest, ScoresTenFiveOrZeroAndAnUnlistedChoiceMustStayUnticked) {
    // tries and lines run in parallel: lines[t] is the verdict expected after tries[t], so both
    // need the same length.
    struct Case {
        std::vector<std::set<int>> tries;
        std::vector<const char*> lines;
        int score;
    };
    const Case cases[] = {
        {{{0, 2}}, {kRight}, 10},
        {{{0}, {0, 2}}, {kTryAgain, kRight}, 5},
        {{{0, 2, 3}, {1}}, {kTryAgain, kWrong}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        Build();
        flow->SetRunningFSM(&graph->gameObject());  // a fresh run: the exercise offers its 10 again
        SetGlobal("currentScore", 0);
        SetGlobal("totalScore", 0);
        // Compared as a difference, since the loop runs several exercises within one test.
        int doneBefore = ActionDones();
        for (std::size_t t = 0; t < c.tries.size(); ++t) {
            Tick(c.tries[t]);
            Check();
            Dismiss(c.lines[t]);
        }
        EXPECT_FALSE(quiz->gameObject().activeSelf());
        EXPECT_EQ(ActionDones(), doneBefore + 1);
        EXPECT_EQ(Global("currentScore"), c.score);
        // The 10 points on offer count towards the total even when the score is 5 or 0.
        EXPECT_EQ(Global("totalScore"), 10);
    }
    EXPECT_TRUE(log.Contains("4 choices but 3 answers"));
}

// Under the right line (and the final wrong one) ticks and checks are not taken: no second
// score, no verdict overtaken. A toggle that is not a choice is ignored.
TEST_F(SelectionTest, VerdictLinesHoldTheCheckList) {
    Build();
    engine::GameObject* stray = engine.CreateObject("Stray");
    quiz->OnItmToggle(stray);
    EXPECT_TRUE(log.Contains("Stray is not one of the choices"));
    EXPECT_EQ(quiz->itmIsToggle, (std::vector<bool>{false, false, false, false}));

    Tick({0, 2});
    Check();
    // Choices 0 and 2 are already on, so this taps only choice 1, which must not reach
    // itmIsToggle.
    Tick({0, 1, 2});  // under the right line
    // Called directly, so the refusal is shown to lie in Eval and not in the button.
    quiz->Eval();
    EXPECT_EQ(quiz->itmIsToggle, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(quiz->attempt, 0);
    Dismiss(kRight);
    EXPECT_EQ(Global("currentScore"), 10);
    EXPECT_EQ(ActionDones(), 1);
}

}  // namespace
