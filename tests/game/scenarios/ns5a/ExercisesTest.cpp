// The bed-side problems, the SBAR ordering, the bag-valve mask, the strips and the team's
// score screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NS5AFixture.h"
#include "engine/anim/Animation.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Toggle.h"
#include "game/scenarios/ns5a/NS5A_BigValveMask.h"
#include "game/scenarios/ns5a/NS5A_Continue.h"
#include "game/scenarios/ns5a/NS5A_CustomDiagnoseTab.h"
#include "game/ui/CaseNoteControl.h"
#include "game/scenarios/ns5a/NS5A_PIC_Manager.h"
#include "game/scenarios/ns5a/NS5A_PickRelay.h"
#include "game/scenarios/ns5a/NS5A_RhythmControl.h"
#include "game/scenarios/ns5a/NS5A_SceneHandler.h"
#include "game/scenarios/ns5a/NS5A_SummaryControl.h"
#include "game/scenarios/ns5a/NS5A_TextureQuestionControl.h"

using namespace ward;

namespace {

constexpr const char* kProblems = "UIRoot/ProblemsExercise";
constexpr const char* kDialogText = "UIRoot/Panel_Dialog/Box/Text";

// Each test starts with the picture exercise open for 30 points and plays it by flipping the
// spots' own toggles, so the path from toggle to count is tested along with the counting.
class NS5AProblemsTest : public wardtest::NS5ATest {
protected:
    NS5A_TextureQuestionControl* q = nullptr;
    void SetUp() override {
        NS5ATest::SetUp();
        q = Component<NS5A_TextureQuestionControl>(kProblems);
        ASSERT_NE(q, nullptr);
        q->ShowQuestion("problems", 30);
        Frames(1);
    }
    // A touch on spot i (the last is the picture itself), as its toggle reports it.
    void Touch(int i) {
        // Sets the toggle to the opposite of what it shows. A second touch on a ticked spot
        // therefore asks for it to go off, and it is up to the control to tick it again.
        q->allProb[static_cast<std::size_t>(i)]->GetComponent<engine::Toggle>()->Set(
            !q->allProb[static_cast<std::size_t>(i)]->GetComponent<engine::Toggle>()->value());
        Frames(1);
    }
    // Zoom and pan act on the parent of the picture's sprite, so scale and position are read and
    // set there.
    engine::Transform* Pivot() { return q->referenceImageSprite->transform().parent(); }
};

// Three problems (0-2), the rest of the picture (3), five touches allowed.
TEST_F(NS5AProblemsTest, CountingStopsAtTheLastTouchOrTheLastFind) {
    struct Case {
        std::vector<int> touches;
        int found, touchesCounted, score;
    };
    // The 30 points are shared by three problems, 10 for each find. In the second row touches 0,
    // 0, 3, 3, 1 use up the five: the repeat and the two misses cost a touch each, problems 0 and
    // 1 are found, and the score is 20.
    const Case cases[] = {
        {{0, 1, 2, 0, 1}, 3, 3, 30},     // every problem found: the answers open, later touches count nothing
        {{0, 0, 3, 3, 1, 2}, 2, 5, 20},  // the fifth touch is the last: the sixth finds nothing
        {{3, 3, 3, 3, 3, 0}, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // The rows share one scene and one running score. It is taken back to zero here because
        // the expected scores are absolute, not differences.
        ward::ManagerCenter::flowManager()->AddCurrentScore(-Global("currentScore"));
        // Each row is asked under a key of its own (problems30_, problems20_, problems0_), so none
        // reuses the key of an earlier row.
        q->ShowQuestion("problems" + std::to_string(c.score) + "_", 30);
        // The event count runs on through the rows, so the row's own ActionDone is found as a
        // difference from this value.
        int done = Events("ActionDone");
        for (int i : c.touches) Touch(i);
        EXPECT_EQ(q->found(), c.found);
        EXPECT_EQ(q->touches(), c.touchesCounted);
        EXPECT_EQ(Global("currentScore"), c.score);
        // The nurse's last line, then the answers and ActionDone.
        auto r = driver.WaitVisible(kNextButton, false, 900);
        ASSERT_TRUE(r.ok) << r.error;
        Tap(kNextButton);
        Frames(1);
        EXPECT_TRUE(Shown(std::string(kProblems) + "/Answers"));
        EXPECT_EQ(Events("ActionDone") - done, 1);
        Tap(std::string(kProblems) + "/Answers/EndButton");
        EXPECT_FALSE(Object(kProblems)->activeSelf());
        // EndButton has left the exercise inactive. Without this the next row would begin on a
        // switched-off object, unlike the first.
        Object(kProblems)->SetActive(true);
    }
}

TEST_F(NS5AProblemsTest, TheSameProblemTwiceIsOneFindAndStaysTicked) {
    Touch(1);
    Touch(1);
    EXPECT_EQ(q->found(), 1);
    EXPECT_EQ(q->touches(), 2);
    // The second touch set this toggle to off, so finding it on proves that the control put the
    // tick back.
    EXPECT_TRUE(q->allProb[1]->GetComponent<engine::Toggle>()->value());
    EXPECT_EQ(Text(kDialogText).empty(), false);
    // The problems not found are scored as missed when the answers show: 30 offered in all.
    for (int i = 0; i < 3; ++i) Touch(3);
    // Two touches on problem 1 and three on the rest of the picture make the five allowed, so the
    // line up now is that of the last touch. Dismissing it opens the answers and settles the
    // score: one find of three, 10 out of 30.
    Dismiss(q->probDes[3]);
    EXPECT_EQ(Global("totalScore"), 30);
    EXPECT_EQ(Global("currentScore"), 10);
}

TEST_F(NS5AProblemsTest, ATouchOnSomethingElseIsIgnored) {
    wardtest::LogCapture log;
    // The zoom track is not in allProb, and no spot's toggle could report it, so the control is
    // called directly. The touch must not use up one of the five.
    q->CountTouch(Object("UIRoot/ProblemsExercise/ZoomTrack"));
    EXPECT_EQ(q->touches(), 0);
    EXPECT_TRUE(log.Contains("is not one of the picture's spots"));
}

// The pan limits keep the picture over the 1280 x 720 view; a picture no larger than the view
// stays centred (a negative limit would flip it from side to side).
TEST_F(NS5AProblemsTest, PanLimitsClampToTheViewAndToTheCentreForASmallPicture) {
    struct Case {
        float zoom, width, height;
        engine::Vec3 at, expected;
    };
    // The limit on each side is (size x scale - view) / 2. At zoom 1 the scale is 3, giving (3840
    // - 1280) / 2 = 1280 across and (2160 - 720) / 2 = 720 down. At zoom 0.5 the limits are 640
    // and 360, so (-300, 100) stays. For the 800 wide picture the sum gives -240, which has to
    // count as 0.
    const Case cases[] = {
        {0, 1280, 720, {200, -90, 0}, {0, 0, 0}},
        {1, 1280, 720, {2000, -900, 0}, {1280, -720, 0}},
        {0.5f, 1280, 720, {-300, 100, 0}, {-300, 100, 0}},
        {0, 800, 400, {150, 60, 0}, {0, 0, 0}},
        {0, 800, 400, {-150, -60, 0}, {0, 0, 0}},
    };
    auto* picture = q->referenceImageSprite->GetComponent<engine::Sprite>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width + c.zoom);
        picture->SetSize(c.width, c.height);
        q->scrollBar->SetValue(c.zoom);
        EXPECT_FLOAT_EQ(Pivot()->localScale().x, 1 + 2 * c.zoom);
        // The place is set after the zoom, since the scale decides the limits, and straight on the
        // pivot, so that the result comes from the ClampPan call alone and not from a drag.
        Pivot()->SetLocalPosition(c.at);
        q->ClampPan();
        EXPECT_EQ(Pivot()->localPosition().x, c.expected.x);
        EXPECT_EQ(Pivot()->localPosition().y, c.expected.y);
    }
}

// Each test starts with the four cards unplaced. A tap puts a card in the next free place and
// shows its line. order() lists the places from first to last, with -1 for an empty one.
class NS5AOrderingTest : public wardtest::NS5ATest {
protected:
    NS5A_PIC_Manager* m = nullptr;
    void SetUp() override {
        NS5ATest::SetUp();
        m = Component<NS5A_PIC_Manager>("UIRoot/SbarExercise");
        ASSERT_NE(m, nullptr);
        m->ShowOrdering("sbar");
        Frames(1);
    }
    void Card(int n) { Tap("UIRoot/SbarExercise/Grid/Item" + std::to_string(n)); }
    void Say(const std::string& line) { Dismiss(line); }
};

// The cards: 1 Assessment, 2 Situation, 3 Recommendation, 4 Background; S B A R is 2 4 1 3.
TEST_F(NS5AOrderingTest, TheRightOrderScoresOnceAndAWrongOneMayBeTriedAgain) {
    // Background and Assessment are swapped here. The round is judged as a whole, so the two
    // misplaced cards still give a single WrongAnswer.
    for (int n : {2, 1, 4, 3}) {
        Card(n);
        Say(m->PICSLC_msg[static_cast<std::size_t>(n - 1)]);
    }
    EXPECT_EQ(Events("WrongAnswer"), 1);
    EXPECT_EQ(m->order(), (std::vector<int>{-1, -1, -1, -1})) << "starts empty again";
    for (int n : {2, 4, 1, 3}) {
        Card(n);
        Say(m->PICSLC_msg[static_cast<std::size_t>(n - 1)]);
    }
    EXPECT_EQ(Events("CorrectAnswer"), 1);
    // Right on the second try earns 5. The total grows by 10 for the exercise, not for each try,
    // so the failed round has not added to it.
    EXPECT_EQ(Global("currentScore"), 5);
    EXPECT_EQ(Global("totalScore"), 10);
    // Answered: a new round is not judged.
    for (int n : {2, 4, 1, 3}) {
        Card(n);
        Frames(2);
    }
    EXPECT_EQ(Events("CorrectAnswer"), 1);
}

TEST_F(NS5AOrderingTest, ASelectedCardShowsItsLineAgainAndChangesNothing) {
    Card(2);
    Say(m->PICSLC_msg[1]);
    Card(2);
    Say(m->PICSLC_msg[1]);
    // Card 2 was tapped twice but holds just the first place, as index 1. If the second tap took a
    // place too, the round would fill up with a duplicate.
    EXPECT_EQ(m->order(), (std::vector<int>{1, -1, -1, -1}));
    m->SelectItem(7);  // no such card
    EXPECT_EQ(m->order(), (std::vector<int>{1, -1, -1, -1}));
    // Fewer lines than cards: the lists still follow the cards, and the card says so.
    m->PICSLC_msg.resize(2);
    Card(3);
    Say(NS5A_PIC_Manager::kNoLine);
    EXPECT_EQ(m->order(), (std::vector<int>{1, 2, -1, -1}));
}

class NS5APiecesTest : public wardtest::NS5ATest {};

TEST_F(NS5APiecesTest, TheMaskCountsSqueezesNotTapsDuringOne) {
    Component<NS5A_SceneHandler>("SceneInitializer")->SwitchBed();  // he lies flat for CPR
    Object("UIRoot/MaskExercise")->SetActive(true);
    Frames(1);
    auto* mask = Component<NS5A_BigValveMask>("UIRoot/MaskExercise");
    ASSERT_EQ(mask->total_click, 2);
    auto* relay = mask->big_valve_mask->GetComponent<NS5A_PickRelay>();
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(mask->bigValveMaskAnim->wrapMode(), engine::WrapMode::Once);
    // Raising the relay's event stands in for a tap on the mask, so the test does not depend on
    // where the camera is.
    relay->picked.Raise(&relay->gameObject());
    Frames(10);
    EXPECT_TRUE(mask->bigValveMaskAnim->IsPlaying("Take 001"));
    relay->picked.Raise(&relay->gameObject());  // during the squeeze
    driver.Seconds(3);
    // Two picks were raised but one squeeze counts. If the pick during the squeeze counted as
    // well, the exercise would end here, as two are enough.
    EXPECT_EQ(mask->clicks(), 1);
    relay->picked.Raise(&relay->gameObject());
    driver.Seconds(2.9f);
    // These two waits fix the moment of the end: nothing 2.9 seconds after the second pick,
    // ActionDone by 3.1. The event waits for the squeeze to run out and does not come with the
    // pick.
    EXPECT_EQ(Events("ActionDone"), 0);
    driver.Seconds(0.2f);
    EXPECT_EQ(mask->clicks(), 2);
    EXPECT_EQ(Events("ActionDone"), 1);
    relay->picked.Raise(&relay->gameObject());
    driver.Seconds(3.5f);
    // A pick after the last squeeze must not send ActionDone again, which would be a second event
    // for the same exercise.
    EXPECT_EQ(Events("ActionDone"), 1);
}

TEST_F(NS5APiecesTest, StripsShowByNumberAndAMissingOneShowsNothing) {
    auto* r = Component<NS5A_RhythmControl>("UIRoot/RhythmWindow");
    r->ChooseRhythm(2);
    EXPECT_EQ(r->displayRhythm->spriteName(), "rhythm_pea");
    EXPECT_TRUE(Object("UIRoot/RhythmWindow")->activeSelf());
    wardtest::LogCapture log;
    // The size of the list is the first number past its end. The strip shown before stays up and
    // the refusal is logged.
    r->ChooseRhythm(static_cast<int>(r->rhythm.size()));
    EXPECT_EQ(r->displayRhythm->spriteName(), "rhythm_pea");
    EXPECT_TRUE(log.Contains("there is no rhythm strip"));
    Tap("UIRoot/RhythmWindow/CloseButton");
    EXPECT_FALSE(Object("UIRoot/RhythmWindow")->activeSelf());
}

TEST_F(NS5APiecesTest, TheTeamScreenShowsTheScoresAndSubmitsOnce) {
    flow->AddTotalScore(130);
    flow->AddCurrentScore(95);
    auto* s = Component<NS5A_SummaryControl>("UIRoot/TeamSummary");
    s->SetupSummary();
    Frames(1);
    EXPECT_EQ(s->newScoreLabel->text(), "95 / 130");
    // No score was submitted earlier in this test, so the old one reads 0, with three spaces
    // before it. Both labels are set against the same total of 130.
    EXPECT_EQ(s->oldScoreLabel->text(), "   0 / 130");
    Tap("UIRoot/TeamSummary/SubmitButton");
    // The second tap must send nothing: another NextAction would reach the story as a further
    // step.
    Tap("UIRoot/TeamSummary/SubmitButton");
    EXPECT_EQ(Events("NextAction"), 1);
}

}  // namespace

namespace {

// The monitor strip rides on the case note and shows on its first tab only.
TEST_F(NS5APiecesTest, TheNoteStripShowsOnItsTabOnly) {
    auto* tab = Component<NS5A_CustomDiagnoseTab>("UIRoot/NoteStrip");
    ASSERT_NE(tab, nullptr);
    Frames(1);
    EXPECT_FALSE(tab->child->activeSelf());
    // This moves the strip under the case note, so from here on it can be seen only while the note
    // is open.
    tab->SetCaseNoteReference();
    auto* note = ManagerCenter::controllerManager().caseNoteController();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(tab->gameObject().transform().parent(), &note->gameObject().transform());
    note->OpenCaseNote(1, {});
    Frames(1);
    EXPECT_TRUE(tab->child->activeInHierarchy());
    note->TabOnClick(2);
    Frames(1);
    // activeSelf is checked, not activeInHierarchy: the strip has to switch its own child off on
    // another tab, not merely be hidden along with a parent.
    EXPECT_FALSE(tab->child->activeSelf());
}

TEST_F(NS5APiecesTest, ContinueSendsItsEvent) {
    auto* c = Component<NS5A_Continue>("UIRoot/Continue");
    // The event is a setting of the component, given before the object is shown, and the button
    // sends whatever was set.
    c->eventToSend = Enums::FlowEvent::ActionDone;
    Object("UIRoot/Continue")->SetActive(true);
    Frames(1);
    Tap("UIRoot/Continue/ContinueButton");
    EXPECT_EQ(Events("ActionDone"), 1);
}

}  // namespace
