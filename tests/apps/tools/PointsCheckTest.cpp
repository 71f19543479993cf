/*
 * Tests the check that adds up the points a scenario graph offers on its paths. Each test builds a
 * small graph as XML text from string helpers, and the fixture parses it against a registry of
 * dummy operations and hands the graph to the checker. Only the points metadata of those
 * operations matters, because the graph is examined and never played. The tests then compare the
 * report's problems, warnings and totals with sums that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "apps/wardsim/tools/PointsCheck.h"
#include "engine/fsm/GraphLoader.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/Component.h"

namespace {

// Operations with the kinds of points metadata the game declares.
struct Flow : engine::Component {
    // The bodies are empty because the checker reads what is declared about an operation and its
    // arguments in the graph. The signatures still matter, as they fix the arguments each call
    // must give.
    void Offer(int) {}
    void Quiz(int) {}
    void Judged(int) {}
    void Score(int) {}
    void Exercise(const std::string&, bool) {}
    void Open(int) {}
    void End() {}
};

class PointsCheckTest : public ::testing::Test {
protected:
    PointsCheckTest() {
        // Offer is worth its argument, Quiz 10 points, Judged nothing, and Score adds to the score
        // without offering anything. Exercise offers 10 points once for each name in its first
        // argument. Open adds 100 to its argument to get the quiz id, so Open(3) shows the same
        // quiz as Quiz(103). End marks the summary.
        ops.Type<Flow>("Flow")
            .Op("Offer", &Flow::Offer).OffersArg(0)
            .Op("Quiz", &Flow::Quiz).OpensQuizArg(0, 0, 10)
            .Op("Judged", &Flow::Judged).OpensQuizArg(0, 0, 0)
            .Op("Score", &Flow::Score).AddsScoreOnly()
            .Op("Exercise", &Flow::Exercise).OffersOncePer(10, 0)
            .Op("Open", &Flow::Open).OpensQuizArg(0, 100, 10)
            .Op("End", &Flow::End).EndsRun();
    }

    // The states must include one with the id Start, which the wrapper names as initial. A maximum
    // of -1 leaves out the comparison with the scenario's maximum.
    wardsim::PointsReport Check(const std::string& states, int maximum) {
        engine::GraphLoader loader(nullptr, &ops);
        auto graph = loader.Parse("<scxml version=\"1\" initial=\"Start\">" + states + "</scxml>", "inline.xml");
        // A mistake in a test's XML fails the test with the loader's own message, so it is not
        // taken for a finding of the checker.
        for (auto& e : loader.errors()) ADD_FAILURE() << e.ToString();
        if (!graph) return {};
        return wardsim::CheckOfferedPoints(*graph, maximum, ops);
    }

    engine::OperationRegistry ops;
};

// One line per problem. Tests search it for a part of the text, so they do not depend on line
// numbers in the inline XML.
std::string Messages(const std::vector<wardsim::PointsProblem>& problems) {
    std::string s;
    for (auto& p : problems) s += std::to_string(p.line) + ": " + p.message + "\n";
    return s;
}

// Two branches from Start that join in Join, then the summary; `a` and `b` are the actions of
// the first-explored and the second-explored branch.
std::string Branches(const std::string& a, const std::string& b) {
    // The transition to A comes first in Start, which is what makes A the branch explored first.
    return R"(<state id="Start"><transition event="L" target="A"/><transition event="R" target="B"/></state>
              <state id="A"><onentry>)" + a + R"(</onentry><transition target="Join"/></state>
              <state id="B"><onentry>)" + b + R"(</onentry><transition target="Join"/></state>
              <state id="Join"><onentry><call op="End"/></onentry></state>)";
}

// Nothing is escaped here, so the arguments must already be valid XML.
std::string Call(const std::string& op, const std::string& args) { return "<call op=\"" + op + "\">" + args + "</call>"; }
std::string Int(int n) { return "<arg type=\"int\" value=\"" + std::to_string(n) + "\"/>"; }
std::string Exercise(const std::string& name, bool right) {
    return Call("Exercise", "<arg type=\"text\" value=\"" + name + "\"/><arg type=\"bool\" value=\"" +
                                (right ? "true" : "false") + "\"/>");
}

// Branches that join must offer the same points whichever branch is explored first.
TEST_F(PointsCheckTest, BranchesThatJoinMustOfferTheSamePointsInEitherOrder) {
    struct Case {
        const char* name;
        std::string a, b;
        const char* problem;  // empty: none
        int offered;          // at the summary when the paths agree
    };
    // The third case balances because the judged quiz is worth 0: 10 + 0 on one side, 10 on the
    // other. In the fifth both branches hold the same exercise, so only the extra 10 is reported.
    // In the last the exercise is on one branch alone, and the difference is reported at the
    // summary by the exercise's name.
    const Case cases[] = {
        {"the first branch offers more", Call("Quiz", Int(1)), "",
         "state \"Join\" is reached with 10 points offered coming from \"A\" but 0 coming from \"B\"", 0},
        {"the second branch offers more", Call("Score", Int(10)), Call("Offer", Int(10)),
         "state \"Join\" is reached with 0 points offered coming from \"A\" but 10 coming from \"B\"", 0},
        {"the same points by other means", Call("Quiz", Int(1)) + Call("Judged", Int(2)), Call("Offer", Int(10)), "", 10},
        {"a quiz opened by a computed id", Call("Open", Int(3)), Call("Quiz", Int(103)), "", 10},
        {"the same exercise on both, more besides on one", Exercise("bed", true), Call("Offer", Int(10)) + Exercise("bed", true),
         "state \"Join\" is reached with 0 points offered coming from \"A\" but 10 coming from \"B\"", 0},
        {"an exercise on one branch only", Exercise("bed", true), "",
         "state \"Join\" shows the summary with 0 points offered on a path that scores none but 10 on one that scores bed",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wardsim::PointsReport r = Check(Branches(c.a, c.b), -1);
        std::string messages = Messages(r.problems);
        // Tests the first character, so an empty string means that no problem is expected.
        if (*c.problem) {
            EXPECT_NE(messages.find(c.problem), std::string::npos) << messages;
            // When the paths disagree there is no single total, and the report leaves it unset.
            EXPECT_FALSE(r.offered);
        } else {
            EXPECT_EQ(messages, "");
            EXPECT_EQ(r.offered, c.offered);
        }
    }
}

// An exercise scored through one operation offers its points once however often it is tried,
// so its retry loop offers no more; the summary still needs the maximum.
TEST_F(PointsCheckTest, AnExerciseScoredByNameOffersItsPointsOnceAcrossRetries) {
    // Every way through ends in Done, which scores the exercise again after any number of misses.
    // The total is 10 for the quiz plus 10 for the exercise, with or without the retry loop.
    std::string graph = R"(
        <state id="Start"><onentry>)" + Call("Quiz", Int(1)) + R"(</onentry><transition event="Go" target="Try"/></state>
        <state id="Try"><transition event="Wrong" target="Missed"/><transition event="Right" target="Done"/>
                        <transition event="GiveUp" target="Done"/></state>
        <state id="Missed"><onentry>)" + Exercise("lungs", false) + R"(</onentry><transition event="Again" target="Try"/></state>
        <state id="Done"><onentry>)" + Exercise("lungs", true) + Call("End", "") + R"(</onentry></state>
        <state id="Unused"/>)";
    wardsim::PointsReport ok = Check(graph, 20);
    EXPECT_EQ(Messages(ok.problems), "");
    EXPECT_EQ(ok.offered, 20);
    EXPECT_EQ(ok.exercises, 1);
    EXPECT_EQ(ok.quizzes.size(), 1u);
    // A state that cannot be reached is a warning, so it does not disturb the total or the list of
    // problems.
    ASSERT_EQ(ok.warnings.size(), 1u);
    EXPECT_EQ(ok.warnings[0].message, "state \"Unused\" is reached by no path from the start; remove it or add a transition to it");

    // The same graph with a maximum it cannot meet: 20 points offered against 30.
    wardsim::PointsReport low = Check(graph, 30);
    EXPECT_NE(Messages(low.problems).find("state \"Done\" shows the summary with 20 points offered, but the scenario's maximum is 30"),
              std::string::npos) << Messages(low.problems);
}

// Amounts the checker cannot read, and a quiz shown twice on one path.
TEST_F(PointsCheckTest, UnreadableAmountsAreProblemsAndARepeatedQuizIsAWarning) {
    // The amount of the offer comes from a variable. Although its initial value is 5, the checker
    // accepts only a literal and reports a problem. Quiz 4 is opened in both states on the one
    // path.
    wardsim::PointsReport r = Check(R"(
        <datamodel><data id="n" type="int" value="5"/></datamodel>
        <state id="Start"><onentry>)" + Call("Quiz", Int(4)) + R"(</onentry><transition target="Again"/></state>
        <state id="Again"><onentry>)" + Call("Quiz", Int(4)) + Call("Offer", "<arg var=\"n\"/>") + Call("End", "") +
                                    R"(</onentry></state>)", -1);
    EXPECT_NE(Messages(r.problems).find("not a whole-number literal"), std::string::npos) << Messages(r.problems);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].message.find("quiz 4 is shown again on a path that showed it before"), std::string::npos);
    // Both places that show the quiz are recorded under its id, not just the first.
    EXPECT_EQ(r.quizzes.at(4).size(), 2u);
}

}  // namespace
