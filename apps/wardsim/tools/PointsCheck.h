#pragma once
// The points a scenario graph offers, followed along every path from its first state: every
// full-flow quiz offers 10, every AddTotalScore (or <add var="totalScore">) its amount. Each
// state must be reached with the same amount offered on every path, and the summary shown with
// the scenario's maximum. A retry loop that offered points again, or a branch that skips an
// exercise's points, shows up as a state reached with two amounts. An exercise scored with
// ScoreExercise offers 10 once per name, however often its tries loop: the summary needs the
// same exercises scored on every path to it.
//
// Jumps that resume a saved game (conditions on "currentScenario") are not followed: a resumed
// run carries its saved total.
#include <string>
#include <vector>

namespace engine {
struct Graph;
}

namespace wardsim {

struct PointsProblem {
    int line;
    std::string message;
};

// `maximum` < 0: only the paths are checked, not the total at the summary.
std::vector<PointsProblem> CheckOfferedPoints(const engine::Graph& graph, int maximum);

}  // namespace wardsim
