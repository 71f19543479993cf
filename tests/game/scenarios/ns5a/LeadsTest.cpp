// The two electrode questions through their real spot buttons and the dialog's real button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NS5AFixture.h"
#include "engine/widgets/Sprite.h"
#include "game/scenarios/ns5a/NS5A_3LeadQuiz.h"

using namespace ward;

namespace {

constexpr const char* kLeads = "UIRoot/LeadsExercise";
constexpr const char* kLeadsAlt = "UIRoot/LeadsAltExercise";
constexpr engine::Color kWhite = engine::Color::White();

class NS5ALeadsTest : public wardtest::NS5ATest {
protected:
    NS5A_SpotQuiz* Show(const char* path, const char* exercise) {
        auto* quiz = Component<NS5A_SpotQuiz>(path);
        EXPECT_NE(quiz, nullptr);
        if (quiz) quiz->ShowQuiz(exercise);
        Frames(1);
        return quiz;
    }
    void Spot(const char* path, int n) { Tap(std::string(path) + "/Spot" + std::to_string(n)); }
    void Mark(const char* path, const std::vector<int>& spots) {
        for (int n : spots) Spot(path, n);
    }
    engine::Color Colour(const char* path, int n) {
        return Component<engine::Sprite>(std::string(path) + "/Spot" + std::to_string(n))->color();
    }
};

// content/XML/NS5A_Exercises.xml: red 1, yellow 2, green 3 (spots counted from 1).
TEST_F(NS5ALeadsTest, PointsFollowTheTriesAndTheQuizEndsOnce) {
    struct Case {
        std::vector<std::vector<int>> attempts;
        int points;
    };
    const Case cases[] = {{{{1, 2, 3}}, 10}, {{{1, 2, 4}, {3, 2, 1}}, 5}, {{{5, 6, 7}, {1, 2, 8}}, 0}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        std::string name = "leads" + std::to_string(n++);
        Show(kLeads, name.c_str());
        int score = Global("currentScore"), total = Global("totalScore"), done = Events("ActionDone");
        for (std::size_t i = 0; i < c.attempts.size(); ++i) {
            Mark(kLeads, c.attempts[i]);
            bool last = i + 1 == c.attempts.size();
            Dismiss(last ? (c.points > 0 ? kRight : kWrong) : kTryAgain);
            Frames(1);
            if (!last) {
                for (int s = 1; s <= 8; ++s) EXPECT_EQ(Colour(kLeads, s), kWhite) << "cleared for the second try";
            }
        }
        EXPECT_EQ(Global("currentScore") - score, c.points);
        EXPECT_EQ(Global("totalScore") - total, 10);
        EXPECT_EQ(Events("ActionDone") - done, 1);
        EXPECT_FALSE(Object(kLeads)->activeSelf());
    }
}

TEST_F(NS5ALeadsTest, UnmarkingTakesTheMarkBackAndOnlyAFullSetIsJudged) {
    auto* quiz = Show(kLeads, "leads");
    Spot(kLeads, 1);
    EXPECT_EQ(Colour(kLeads, 1), (engine::Color{0.3f, 0.85f, 0.35f, 1}));
    Spot(kLeads, 1);
    EXPECT_EQ(quiz->marked(), 0);
    EXPECT_EQ(Colour(kLeads, 1), kWhite);
    Mark(kLeads, {4, 2});
    Frames(60);
    EXPECT_EQ(quiz->chancesLeft(), 2) << "two marks of three: not judged";
    Spot(kLeads, 4);
    Mark(kLeads, {1, 3});
    Dismiss(kRight);
    EXPECT_EQ(Global("currentScore"), 10);
}

// The verdict gate: while a verdict line shows, marks change nothing and nothing is judged
// again; after the right answer the marks cannot lose the verdict.
TEST_F(NS5ALeadsTest, MarksWhileAVerdictShowsAreIgnored) {
    auto* quiz = Show(kLeads, "leads");
    Mark(kLeads, {1, 2, 4});
    // Unmark and mark again under the try-again line (the box does not block taps): the same
    // try is not judged twice.
    quiz->Select(4);
    quiz->Select(4);
    EXPECT_EQ(quiz->chancesLeft(), 1);
    Dismiss(kTryAgain);
    EXPECT_EQ(quiz->marked(), 0);
    Mark(kLeads, {1, 2, 3});
    quiz->Select(3);  // under "Excellent answer!"
    EXPECT_TRUE(quiz->isMarked(3));
    Dismiss(kRight);
    EXPECT_EQ(Global("currentScore"), 5);
    EXPECT_EQ(Events("ActionDone"), 1);
}

// Each electrode has its chest place and its limb place; one mark per slot.
TEST_F(NS5ALeadsTest, MultipleAnswersTakeEitherPlaceOfEachElectrode) {
    struct Case {
        std::vector<int> marks;
        bool right;
    };
    const Case cases[] = {{{7, 6, 8}, true}, {{1, 6, 3}, true}, {{1, 7, 2}, false}, {{5, 2, 3}, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        std::string name = "alt" + std::to_string(n++);
        auto* quiz = Show(kLeadsAlt, name.c_str());
        Mark(kLeadsAlt, c.marks);
        Dismiss(c.right ? kRight : kTryAgain);
        if (!c.right) {
            EXPECT_EQ(quiz->chancesLeft(), 1);
            quiz->gameObject().SetActive(false);
        }
    }
}

TEST_F(NS5ALeadsTest, AQuizThatCannotBeJudgedIsRefusedAndTheStoryGoesOn) {
    auto* quiz = Component<NS5A_3LeadQuiz>(kLeads);
    quiz->answers = {0, 9};  // there is no spot 10
    quiz->ShowQuiz("leads");
    Frames(1);
    EXPECT_FALSE(Object(kLeads)->activeSelf());
    EXPECT_EQ(Global("totalScore"), 10);
    EXPECT_EQ(Global("currentScore"), 0);
    EXPECT_EQ(Events("ActionDone"), 1);
    // A spot the quiz lacks is a log line, not a mark.
    quiz->answers = {0, 1, 2};
    quiz->ShowQuiz("leads2");
    quiz->spots.resize(3);
    quiz->Select(8);
    EXPECT_EQ(quiz->marked(), 0);
}

}  // namespace
