#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "NS3BFixture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "game/flow/TryRule.h"
#include "game/quiz/HotSpotMarkers.h"
#include "game/scenarios/ns3b/NS3B_LearningPointControl.h"
#include "game/scenarios/ns3b/NS3B_TabQuestion.h"

using namespace ward;

namespace {

constexpr const char* kFoot = "UIRoot/FootExercise";
constexpr const char* kPanel = "UIRoot/FootExercise/TexturePanel";
constexpr const char* kTryAgain = "Sorry, this is incorrect. Let's try again.";

class NS3BFootTest : public wardtest::NS3BTest {
protected:
    NS3B_TabQuestion* foot = nullptr;
    HotSpotMarkers* markers = nullptr;
    void SetUp() override {
        NS3BTest::SetUp();
        Object(kFoot)->SetActive(true);  // as the graph's Show
        Frames(1);
        foot = Component<NS3B_TabQuestion>(kFoot);
        markers = Component<HotSpotMarkers>(kFoot);
        ASSERT_NE(foot, nullptr);
        ASSERT_NE(markers, nullptr);
    }
    // A marker's tap, as its button raises it (the camera need not face the feet).
    void TapMarker(int i) { markers->OnMarkerTest(i); }
    std::vector<int> ShownMarkers() {
        std::vector<int> shown;
        for (int i = 0; i < markers->count(); ++i)
            if (markers->markers()[static_cast<std::size_t>(i)]->gameObject().activeSelf()) shown.push_back(i);
        return shown;
    }
    int Dialogs(const std::string& text) {
        int n = 0;
        for (auto& e : flow->attemptLog().Entries()) n += e.kind == "dialog" && e.detail.find(text.substr(0, 20)) == 0;
        return n;
    }
};

// Through the scene's own question entries (content/XML/NS3B_Exercises.xml): the points by
// the number of wrong taps, one try-again line per wrong tap, the finding shown either way,
// and Continue ending the step once.
TEST_F(NS3BFootTest, PointsFallWithEachWrongMarkerAndTheFindingAlwaysShows) {
    struct Case {
        int question;
        std::vector<int> taps;  // the last one is the right marker
        int points;
    };
    const Case cases[] = {{1, {0}, 10}, {2, {1, 0}, 5}, {4, {1, 3, 2}, 0}, {5, {3}, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        Object(kFoot)->SetActive(true);
        foot->SetQuestion(c.question);
        int before = Global("currentScore"), lines = Dialogs(kTryAgain), events = Events("ActionDone");
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            TapMarker(c.taps[i]);
            EXPECT_FALSE(markers->markers()[static_cast<std::size_t>(c.taps[i])]->gameObject().activeSelf());
            if (i + 1 < c.taps.size()) Dismiss(kTryAgain);
        }
        EXPECT_EQ(Global("currentScore") - before, c.points);
        // Each tap is logged as a try of the check, and the debrief's try rule scores the
        // same points from them.
        TryRule rule;
        int tries = 0, replayed = 0;
        for (auto& e : flow->attemptLog().Entries())
            if (e.kind == "try" && e.what == "foot" + std::to_string(c.question)) ++tries, replayed += rule.Try(e.correct);
        EXPECT_EQ(tries, static_cast<int>(c.taps.size()));
        EXPECT_EQ(replayed, c.points);
        EXPECT_EQ(Dialogs(kTryAgain) - lines, static_cast<int>(c.taps.size()) - 1);
        ASSERT_TRUE(Object(kPanel)->activeSelf());
        EXPECT_EQ(Text(std::string(kPanel) + "/TextureDes"), NS3B_TabQuestion::kFindings[static_cast<std::size_t>(c.question - 1)]);
        EXPECT_EQ(foot->texture->spriteName(), foot->textureList[static_cast<std::size_t>(c.question - 1)]);
        Tap(std::string(kPanel) + "/ContinueButton");
        Frames(1);
        EXPECT_EQ(Events("ActionDone") - events, 1);
        EXPECT_FALSE(Object(kFoot)->activeSelf());
        EXPECT_TRUE(ShownMarkers().empty());
    }
    // The points went through AddCurrentScore, so the attempt log has them.
    int logged = 0;
    for (auto& e : flow->attemptLog().Entries()) logged += e.kind == "score" && e.what == "currentScore" ? e.value : 0;
    EXPECT_EQ(logged, 25);
}

// While the finding shows, the other markers are no try: no try-again line for a student who
// was right, no NextAction from its dismissal, no points. Nor is a tap under the try-again
// line, which would spend a chance without an answer.
TEST_F(NS3BFootTest, MarkersAreIgnoredUnderTheFindingAndUnderTheTryAgainLine) {
    foot->SetQuestion(3);  // markers 1 3 0, right 1
    TapMarker(3);
    TapMarker(0);  // under the try-again line
    EXPECT_EQ(foot->chancesLeft(), 1);
    EXPECT_EQ(Dialogs(kTryAgain), 1);
    Dismiss(kTryAgain);
    TapMarker(1);
    ASSERT_TRUE(Object(kPanel)->activeSelf());
    int score = Global("currentScore");
    TapMarker(0);
    Frames(60);
    EXPECT_EQ(Dialogs(kTryAgain), 1);
    EXPECT_EQ(Global("currentScore"), score);
    EXPECT_EQ(Events("NextAction"), 0);
    EXPECT_EQ(ShownMarkers(), (std::vector<int>{0}));
}

// SetQuestion(3) shows exactly the third entry's markers with two chances, whatever the last
// question left: its hidden wrong markers, its spent chance.
TEST_F(NS3BFootTest, ANewQuestionShowsItsOwnMarkersWithTwoChances) {
    foot->SetQuestion(4);  // 1 3 2, right 2
    TapMarker(1);
    Dismiss(kTryAgain);
    foot->SetQuestion(3);
    EXPECT_EQ(ShownMarkers(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(foot->chancesLeft(), 2);
    EXPECT_EQ(foot->currentQuestion(), 2);
    EXPECT_FALSE(Object(kPanel)->activeSelf());
}

// A question that cannot be shown shows no markers and says why; it counts as offered and
// missed and the story goes on. A tap with no question set is ignored.
TEST_F(NS3BFootTest, AQuestionThatCannotBeShownIsRefusedAndTheStoryGoesOn) {
    TapMarker(0);
    EXPECT_EQ(Dialogs(kTryAgain), 0);
    EXPECT_EQ(Global("currentScore"), 0);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int quesNum;
        NS3B_TabQuestion::Entry entry;  // put in place of the first question
        const char* why;
    };
    const Case cases[] = {
        {0, {9, 8, 0, 0}, "there is no question 0"},
        {6, {9, 8, 0, 0}, "there is no question 6"},
        {1, {9, 8.5f, 0, 0}, "component 1"},
        {1, {9, 8, 10, 0}, "component 2"},
        {1, {-1, 8, 0, 0}, "component 0"},
        {1, {9, 8, 0, nan}, "component 3"},
        {1, {9, 8, 0, 4}, "the right marker is not one of the three offered"},
    };
    const auto kept = foot->question[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        foot->question[0] = c.entry;
        log.Clear();
        int total = Global("totalScore"), events = Events("ActionDone");
        foot->SetQuestion(c.quesNum);
        EXPECT_TRUE(log.Contains(c.why, engine::LogLevel::Error));
        EXPECT_TRUE(ShownMarkers().empty());
        EXPECT_EQ(Global("totalScore") - total, 10);
        EXPECT_EQ(Events("ActionDone") - events, 1);
        TapMarker(0);
        TapMarker(9);
        EXPECT_EQ(Dialogs(kTryAgain), 0);
        EXPECT_FALSE(Object(kPanel)->activeSelf());
    }
    foot->question[0] = kept;
}

class NS3BLearningPointTest : public wardtest::NS3BTest {};

TEST_F(NS3BLearningPointTest, ShowsTheLineForTheVerdictAndEndsTheStepOnce) {
    auto* point = Component<NS3B_LearningPointControl>("UIRoot/LearningPoint");
    ASSERT_NE(point, nullptr);
    for (bool right : {true, false}) {
        SCOPED_TRACE(right);
        if (right) point->ShowCorrect();
        else point->ShowWrong();
        Frames(1);
        EXPECT_EQ(Shown("UIRoot/LearningPoint/CorrectLabel"), right);
        EXPECT_EQ(Shown("UIRoot/LearningPoint/WrongLabel"), !right);
        int events = Events("ActionDone");
        Tap("UIRoot/LearningPoint/NextButton");
        point->OnClick_Next();  // a second tap before it closes
        Frames(1);
        EXPECT_EQ(Events("ActionDone") - events, 1);
        EXPECT_FALSE(Object("UIRoot/LearningPoint")->activeSelf());
    }
}

}  // namespace
