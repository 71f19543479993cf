#pragma once
// The points a scenario graph offers, followed along every path from its first state. What a
// call offers comes from the operation's metadata in the registry (OperationPoints): a full-flow
// quiz offers its points, AddTotalScore its amount, an exercise scored by name its points once
// per name on a path; <add var="totalScore"> offers its amount too. Each state must be reached
// with the same amount offered (and the same exercises scored) on every path, and the summary
// shown with the scenario's maximum. A retry loop that offered points again, or a branch that
// skips an exercise's points, shows up as a state reached with two amounts.
//
// Jumps that resume a saved game (conditions on "currentScenario") are not followed for the
// points: a resumed run carries its saved total. They are followed to find states no path
// reaches.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/fsm/Value.h"

namespace engine {
struct Graph;
struct Operand;
struct CallAction;
struct Operation;
class OperationRegistry;
class GlobalVariables;
}  // namespace engine

namespace wardsim {

struct PointsProblem {
    int line;
    std::string message;
};

struct PointsReport {
    std::vector<PointsProblem> problems;  // errors: the scenario's points do not add up
    std::vector<PointsProblem> warnings;  // a quiz shown twice on a path, a state no path reaches
    std::optional<int> offered;           // at the summary, when every path agrees
    std::map<int, std::vector<int>> quizzes;  // quiz id -> graph lines that open it
    int exercises = 0;                    // places that offer points other than quizzes
};

// The type of an operand as the graph sees it; nothing when it names an undeclared variable.
std::optional<engine::ValueType> OperandType(const engine::Graph& graph, const engine::GlobalVariables* globals,
                                             const engine::Operand& operand);
// The registered operations a call may run (empty when none, or an argument's type is unknown).
std::vector<const engine::Operation*> CallCandidates(const engine::OperationRegistry& registry,
                                                     const engine::GlobalVariables* globals, const engine::Graph& graph,
                                                     const engine::CallAction& call);

// `maximum` < 0: only the paths are checked, not the total at the summary.
PointsReport CheckOfferedPoints(const engine::Graph& graph, int maximum, const engine::OperationRegistry& registry,
                                const engine::GlobalVariables* globals = nullptr);

}  // namespace wardsim
