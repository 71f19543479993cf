/*
 * Drives quiz exercises through simulated taps and drags and checks what the player sees, what is
 * scored and when the action counts as done. The two fixtures build their scene in code, under an
 * object kept inactive until its components are filled in. A tap brings up a dialog line, closing
 * that line moves the exercise on, and the last one hides it and adds one action done. Scores live
 * in globals that outlast a single question, so they are zeroed for each new one. A question card
 * and a drag relay are tested on their own.
 */
#include <gtest/gtest.h>

#include "QuizFixture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "game/quiz/HotSpotInfo.h"
#include "game/quiz/HotSpotMarkers.h"
#include "game/quiz/PanelQuestionSprite.h"
#include "game/quiz/QuizBtnGridControl.h"
#include "game/quiz/SpriteEventListener.h"

using namespace ward;

namespace {

// Build must run first in a test: until then the pointers are null and the marker paths lead
// nowhere.
class HotSpotTest : public wardtest::QuizTest {
protected:
    HotSpotMarkers* markers = nullptr;
    HotSpotInfo* info = nullptr;
    // Index i here is also the index of the marker that follows the target, so a test can move one
    // target and know which marker should react.
    std::vector<engine::GameObject*> targets;

    // Three reference points across the top of the screen and the exercise over them.
    void Build(std::vector<std::string> descriptions) {
        // The x positions come out as -300, 0 and 300, which the first test expects back from the
        // markers.
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* t = engine.CreateObject("Target" + std::to_string(i), &uiRoot->gameObject());
            t->transform().SetLocalPosition({-300.0f + 300 * static_cast<float>(i), 200, 0});
            t->AddComponent<engine::Widget>()->SetSize(10, 10);
            targets.push_back(t);
        }
        engine::GameObject* o = engine.CreateObject("HotSpots", &uiRoot->gameObject());
        // Held inactive until the reference targets and descriptions are set, so activation finds
        // both components complete.
        o->SetActive(false);
        o->AddComponent<engine::Panel>()->SetDepth(5);
        markers = o->AddComponent<HotSpotMarkers>();
        for (auto* t : targets) markers->refTargets.emplace_back(t);
        info = o->AddComponent<HotSpotInfo>();
        info->descriptions = std::move(descriptions);
        o->SetActive(true);
        Frames(1);
    }
    std::string Marker(int i) { return "UIRoot/HotSpots/Marker" + std::to_string(i); }
};

// Each marker follows its target, shows its text once, and the exercise ends after the last.
TEST_F(HotSpotTest, DescribedHotspotsEndOnceEveryMarkerWasTapped) {
    Build({"The chest.", "The arm.", "The leg."});
    ASSERT_EQ(markers->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(markers->markers()[static_cast<std::size_t>(i)]->gameObject().GetComponent<engine::Widget>()->worldRect().center().x,
                  -300.0f + 300 * static_cast<float>(i));
    // The target moves after its marker was placed, and one frame passes before the check, so this
    // covers following and not just the initial placement.
    targets[0]->transform().SetLocalPosition({-350, 150, 0});  // the patient moved
    Frames(1);
    EXPECT_EQ(markers->markers()[0]->gameObject().GetComponent<engine::Widget>()->worldRect().center(), (engine::Vec2{-350, 150}));

    // Marker 1 comes last, so an exercise that ended on the highest index rather than on the
    // number of markers tapped would fail here.
    for (int k : {2, 0, 1}) {
        Tap(Marker(k));
        EXPECT_FALSE(Shown(Marker(k)));
        LineDone();
        EXPECT_EQ(Text(kDialogText), info->descriptions[static_cast<std::size_t>(k)]);
        Next();  // the line's next arrow goes to the graph, which calls back
        EXPECT_EQ(graph->CurrentState(), "NextAction");
        // Calls the method by name in place of the graph. Closing the line only brings the graph
        // to NextAction; the exercise hides and reports done inside this call, and only on the
        // third one.
        auto r = driver.Call("HotSpots", "OnInfoPanelDone", {});
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(ActionDones(), k == 1 ? 1 : 0);
        EXPECT_EQ(info->gameObject().activeSelf(), k != 1);
    }
    EXPECT_EQ(graph->CurrentState(), "ActionDone");
}

// A marker past the last description reads as empty text and still counts, so the exercise ends.
TEST_F(HotSpotTest, FewerDescriptionsThanMarkersStillEnds) {
    Build({"The chest."});
    // The mismatch is already logged when the exercise starts, before a tap.
    EXPECT_TRUE(log.Contains("DESCRIPTION COUNT MISMATCH!", engine::LogLevel::Error));
    // Only marker 0 has a text. Markers 2 and 1 show an empty line that must still be closed like
    // the others.
    for (int k : {2, 0, 1}) {
        Tap(Marker(k));
        EXPECT_FALSE(Shown(Marker(k))) << k;
        LineDone();
        EXPECT_EQ(Text(kDialogText), k == 0 ? "The chest." : "") << k;
        Next();
        EXPECT_EQ(graph->CurrentState(), "NextAction") << k;
        ASSERT_TRUE(driver.Call("HotSpots", "OnInfoPanelDone", {}).ok);
    }
    EXPECT_TRUE(log.Contains("marker 2 has no description", engine::LogLevel::Error));
    EXPECT_EQ(ActionDones(), 1);
    EXPECT_FALSE(info->gameObject().activeSelf());
}

// A question answered by one button of a grid, scoring itself.
class GridQuizTest : public wardtest::QuizTest {
protected:
    QuizBtnGridControl* quiz = nullptr;
    // The count of actions done keeps growing through a test that plays several questions, so
    // checks compare against this starting value.
    int donesBefore = 0;

    // A fresh question (each is played once: its counters never reset), scores at zero.
    void MakeQuiz() {
        // Each question reuses the same object names, so the old one is destroyed first; otherwise
        // two sets of A, B and C would be there to tap.
        if (quiz) engine.Destroy(&quiz->gameObject());
        SetGlobal("currentScore", 0);
        SetGlobal("totalScore", 0);
        donesBefore = ActionDones();
        engine::GameObject* o = engine.CreateObject("GridQuiz", &uiRoot->gameObject());
        o->SetActive(false);
        o->AddComponent<engine::Panel>()->SetDepth(5);
        engine::GameObject* g = engine.CreateObject("Buttons", o);
        g->transform().SetLocalPosition({-300, 200, 0});
        g->AddComponent<engine::Grid>()->cellWidth = 300;
        for (const char* name : {"A", "B", "C"}) {
            engine::GameObject* cell = engine.CreateObject(name, g);
            cell->AddComponent<engine::Sprite>()->SetSize(200, 80);
            cell->AddComponent<engine::Button>();
            engine::Label* caption = engine.CreateObject("Label", cell)->AddComponent<engine::Label>();
            caption->SetText(name);
            caption->SetDepth(1);
        }
        quiz = o->AddComponent<QuizBtnGridControl>();
        // Counted from zero, so B is the right answer; the cases in the tests below depend on it.
        quiz->correctIdx = 1;
        o->SetActive(true);
        Frames(1);
    }
};

// Right at once earns 10, right after one miss 5, and two misses 0. The total grows by 10 in all
// three cases.
TEST_F(GridQuizTest, ScoresTenFiveOrZeroOfTen) {
    struct Case {
        std::vector<const char*> taps;
        std::vector<std::string> lines;
        int score;
    };
    const Case cases[] = {
        {{"B"}, {"Excellent answer!"}, 10},
        {{"A", "B"}, {"Sorry, it is incorrect.", "Excellent answer!"}, 5},
        {{"C", "A"}, {"Sorry, it is incorrect.", "Sorry, it is incorrect."}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps.back());
        MakeQuiz();
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            Tap(c.taps[i], true);
            LineDone();
            EXPECT_EQ(Text(kDialogText), c.lines[i]);
            Next();
            // The panel stays open while taps remain. With A then B, it is open after the first
            // line closes (1 < 2) and hidden after the second.
            EXPECT_EQ(quiz->gameObject().activeSelf(), i + 1 < c.taps.size());
        }
        EXPECT_EQ(Global("currentScore"), c.score);
        EXPECT_EQ(Global("totalScore"), 10);
        EXPECT_EQ(ActionDones(), donesBefore + 1);
    }
}

// A tap under a verdict line changes nothing: once the verdict is final the closing line stays
// and the score is what the verdict earned; under the first wrong line the second chance waits
// until that line is closed.
TEST_F(GridQuizTest, TapsUnderAVerdictLineAreIgnored) {
    struct Case {
        std::vector<const char*> taps;  // the last tap lands while the closing line shows
        const char* closing;
        int score;
    };
    const Case cases[] = {
        {{"B", "A"}, "Excellent answer!", 10},
        {{"B", "B"}, "Excellent answer!", 10},
        {{"A", "C", "B"}, "Sorry, it is incorrect.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps.back());
        MakeQuiz();
        // Plays all taps but the last. For A, C, B the line after A is closed (2 < 3), but the one
        // after C stays up (3 < 3 fails), so B lands under it.
        for (std::size_t i = 0; i + 1 < c.taps.size(); ++i) {
            Tap(c.taps[i], true);
            if (i + 2 < c.taps.size()) Next();  // a first wrong answer's line is closed
        }
        LineDone();
        Tap(c.taps.back(), true);
        // Leaves time for a wrongly accepted tap to change the line before the text is compared.
        driver.Seconds(1);
        EXPECT_EQ(Text(kDialogText), c.closing);
        // The ignored tap must not count: three taps leave two attempts.
        EXPECT_EQ(quiz->attempt, static_cast<int>(c.taps.size()) - 1);
        Next();
        EXPECT_FALSE(quiz->gameObject().activeSelf());
        EXPECT_EQ(Global("currentScore"), c.score);
        EXPECT_EQ(Global("totalScore"), 10);
        EXPECT_EQ(ActionDones(), donesBefore + 1);
    }

    MakeQuiz();
    // The cases above logged tries under the same GridQuiz name, so they are cleared before the
    // entries are compared.
    flow->attemptLog().Clear();
    Tap("A", true);
    Tap("B", true);  // under the first wrong line
    EXPECT_EQ(quiz->attempt, 1);
    Next();
    EXPECT_TRUE(quiz->gameObject().activeSelf());
    Tap("B", true);
    Next();
    EXPECT_EQ(Global("currentScore"), 5);
    std::vector<std::pair<int, bool>> tries;
    // The value of a try is its attempt number. If the ignored tap on B were logged, a third pair
    // would appear.
    for (const auto& e : flow->attemptLog().Entries())
        if (e.kind == "try" && e.what == "GridQuiz") tries.emplace_back(e.value, e.correct);
    EXPECT_EQ(tries, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
}

// Being assigned depends on the label's text, not on the index. Reset empties the text and whitens
// the sprite but leaves the index at 2, so a caller must check isAssigned before relying on it.
TEST(PanelQuestionSpriteTest, AssignedByItsLabelWhileTheIndexStays) {
    engine::Engine e;
    engine::GameObject* card = e.CreateObject("Card");
    auto* sprite = card->AddComponent<engine::Sprite>();
    auto* status = e.CreateObject("Status", card)->AddComponent<engine::Label>();
    PanelQuestionSprite q(sprite, status);
    EXPECT_FALSE(q.isAssigned());
    EXPECT_EQ(q.selectedAnsIdx(), -1);
    q.status("Antacids");
    q.selectedAnsIdx(2);
    sprite->SetColor({0, 1, 0, 1});
    EXPECT_TRUE(q.isAssigned());
    q.Reset();
    EXPECT_FALSE(q.isAssigned());
    EXPECT_EQ(status->text(), "");
    EXPECT_EQ(sprite->color(), engine::Color::White());
    EXPECT_EQ(q.selectedAnsIdx(), 2);
}

// The drag relay hands a scene script each step of a drag over the sprite, in screen pixels.
struct Strokes : engine::Component {
    // Steps are kept as text in order of arrival, so one comparison checks order, positions and
    // deltas together.
    std::vector<std::string> seen;
    void Start(engine::GameObject* o, engine::Vec2 at) { seen.push_back("start " + o->name() + At(at)); }
    void Move(engine::GameObject*, engine::Vec2 at, engine::Vec2 delta) {
        seen.push_back("drag" + At(at) + " by" + At(delta));
    }
    void End(engine::GameObject*, engine::Vec2 at) { seen.push_back("end" + At(at)); }
    // The cast drops fractions, so 620.9 would read as 620.
    static std::string At(engine::Vec2 v) {
        return " " + std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
    }
};

// Borrows the fixture for its UI root and driver only; no quiz is built.
TEST_F(GridQuizTest, TheDragRelayReportsEachStepInScreenPixels) {
    engine::GameObject* wound = engine.CreateObject("Wound", &uiRoot->gameObject());
    wound->transform().SetLocalPosition({0, -200, 0});
    wound->AddComponent<engine::Sprite>()->SetSize(400, 200);
    auto* relay = wound->AddComponent<SpriteEventListener>();
    auto* strokes = engine.CreateObject("Strokes")->AddComponent<Strokes>();
    relay->OnEventOnDragStart.Subscribe(strokes, &Strokes::Start);
    relay->OnEventOnDrag.Subscribe(strokes, &Strokes::Move);
    relay->OnEventOnDragEnd.Subscribe(strokes, &Strokes::End);
    Frames(1);
    // The wound's centre is at screen (640, 560).
    auto r = driver.Gesture({{{600, 560}, 0}, {{620, 560}, 0.05f}, {{680, 570}, 0.1f}});
    ASSERT_TRUE(r.ok) << r.error;
    // The delta is measured from the previous step, not from the start: 620 to 680 gives 60.
    // Screen y grows downwards while the delta's y points up, so going from 560 to 570 reads as
    // -10. The last point yields both a drag and the end.
    EXPECT_EQ(strokes->seen, (std::vector<std::string>{"start Wound 600,560", "drag 620,560 by 20,0",
                                                       "drag 680,570 by 60,-10", "end 680,570"}));
}

}  // namespace
