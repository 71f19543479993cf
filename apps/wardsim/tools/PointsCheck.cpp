#include "apps/wardsim/tools/PointsCheck.h"

#include <deque>
#include <optional>
#include <set>

#include "engine/fsm/Graph.h"
#include "game/flow/TryRule.h"

namespace wardsim {

namespace {

struct Gain {
    int points = 0;
    bool summary = false;
    std::optional<int> unknownLine;  // an amount the checker cannot read
};

bool IsVariable(const engine::Operand& o) { return o.kind == engine::Operand::Kind::Variable; }

Gain Offered(const std::vector<engine::Action>& actions) {
    Gain g;
    for (const auto& a : actions) {
        if (const auto* call = std::get_if<engine::CallAction>(&a.body)) {
            if (call->op == "ShowQuiz_FullFlow") g.points += 10;
            if (call->op == "ShowSummary") g.summary = true;
            if (call->op == "AddTotalScore") {
                if (call->args.size() == 1 && call->args[0].kind == engine::Operand::Kind::Literal &&
                    call->args[0].literal.type() == engine::ValueType::Int)
                    g.points += call->args[0].literal.AsInt();
                else if (!g.unknownLine)
                    g.unknownLine = a.line;
            }
        } else if (const auto* add = std::get_if<engine::AddAction>(&a.body)) {
            if (add->var != "totalScore") continue;
            if (!IsVariable(add->amount) && add->amount.literal.type() == engine::ValueType::Int) g.points += add->amount.literal.AsInt();
            else if (!g.unknownLine) g.unknownLine = a.line;
        } else if (const auto* set = std::get_if<engine::SetAction>(&a.body)) {
            if (set->var == "totalScore" && !g.unknownLine) g.unknownLine = a.line;
        }
    }
    return g;
}

bool Resumes(const engine::Transition& t) {
    if (!t.cond) return false;
    auto names = [](const engine::Operand& o) { return IsVariable(o) && o.name == "currentScenario"; };
    return names(t.cond->lhs) || names(t.cond->rhs);
}


// ---- ScoreExercise: an exercise scored by name through the try rule ----------------------
// Its first try offers TryRule::kOffered and later tries nothing, so what it offers belongs
// to its name, not to a call: a retry loop through the call offers once. The exercises scored
// on the way to each state are followed apart from the amounts above: for every state, those
// scored on every path to it (must) and on some path (may). The summary needs the two equal.
using Names = std::set<std::string>;

// The exercise names the actions score, in order; an unreadable name gives its line.
void ScoredExercises(const std::vector<engine::Action>& actions, Names& into, std::optional<int>& unknownLine) {
    for (const auto& a : actions) {
        const auto* call = std::get_if<engine::CallAction>(&a.body);
        if (!call || call->op != "ScoreExercise") continue;
        if (!call->args.empty() && call->args[0].kind == engine::Operand::Kind::Literal &&
            call->args[0].literal.type() == engine::ValueType::String)
            into.insert(call->args[0].literal.AsString());
        else if (!unknownLine)
            unknownLine = a.line;
    }
}

struct ExercisesAt {
    std::optional<Names> must;  // unset: the state is not reached
    Names may;
};

// Per state, the exercises scored when its entry actions have run.
std::vector<ExercisesAt> ExercisesOnTheWay(const engine::Graph& graph, std::vector<PointsProblem>& problems) {
    std::size_t n = graph.states.size();
    std::vector<ExercisesAt> atEntry(n);
    std::set<int> unreadable;
    auto scored = [&](const std::vector<engine::Action>& actions, Names& into) {
        std::optional<int> line;
        ScoredExercises(actions, into, line);
        if (line && unreadable.insert(*line).second)
            problems.push_back({*line, "ScoreExercise needs the exercise's name as a text literal, so its points can be "
                                       "followed; write the name in the call"});
    };
    auto exitOf = [&](int s) {
        ExercisesAt out = atEntry[static_cast<std::size_t>(s)];
        scored(graph.states[static_cast<std::size_t>(s)].onEntry, *out.must);
        scored(graph.states[static_cast<std::size_t>(s)].onEntry, out.may);
        return out;
    };
    std::deque<int> work{graph.initial};
    atEntry[static_cast<std::size_t>(graph.initial)].must = Names{};
    while (!work.empty()) {
        int s = work.front();
        work.pop_front();
        ExercisesAt exit = exitOf(s);
        auto follow = [&](const engine::Transition& t) {
            if (Resumes(t) || t.target < 0) return;
            ExercisesAt in = exit;
            scored(t.actions, *in.must);
            scored(t.actions, in.may);
            ExercisesAt& to = atEntry[static_cast<std::size_t>(t.target)];
            bool changed = !to.must;
            if (to.must) {
                Names both;
                for (const auto& name : *to.must)
                    if (in.must->count(name)) both.insert(name);
                changed = both != *to.must;
                to.must = std::move(both);
            } else {
                to.must = *in.must;
            }
            for (const auto& name : in.may) changed |= to.may.insert(name).second;
            if (changed) work.push_back(t.target);
        };
        for (const auto& t : graph.states[static_cast<std::size_t>(s)].transitions) follow(t);
        for (const auto& t : graph.anyState) follow(t);
    }
    for (std::size_t s = 0; s < n; ++s)
        if (atEntry[s].must) atEntry[s] = exitOf(static_cast<int>(s));
    return atEntry;
}
// ---- end of ScoreExercise ----------------------------------------------------------------

}  // namespace

std::vector<PointsProblem> CheckOfferedPoints(const engine::Graph& graph, int maximum) {
    std::vector<PointsProblem> problems;
    if (graph.states.empty()) return problems;
    std::size_t n = graph.states.size();
    std::vector<std::optional<int>> reached(n);
    std::vector<int> via(n, -1);
    std::vector<bool> conflictReported(n, false), unknownReported(n, false);
    bool anySummary = false;
    std::vector<ExercisesAt> exercises = ExercisesOnTheWay(graph, problems);  // ScoreExercise

    auto unreadable = [&](int line) {
        problems.push_back({line, "the points offered here are not a whole-number literal, so the total on each path cannot be "
                                  "checked; write the amount as a number"});
    };

    std::deque<int> work;
    reached[static_cast<std::size_t>(graph.initial)] = 0;
    work.push_back(graph.initial);
    while (!work.empty()) {
        int s = work.front();
        work.pop_front();
        const engine::State& st = graph.states[static_cast<std::size_t>(s)];
        Gain entry = Offered(st.onEntry);
        if (entry.unknownLine && !unknownReported[static_cast<std::size_t>(s)]) {
            unknownReported[static_cast<std::size_t>(s)] = true;
            unreadable(*entry.unknownLine);
        }
        int exit = *reached[static_cast<std::size_t>(s)] + entry.points;
        if (entry.summary) {
            anySummary = true;
            int offered = exit;
            // ScoreExercise: what every path's exercises offered, the same set on every path.
            const ExercisesAt& scored = exercises[static_cast<std::size_t>(s)];
            if (scored.must) {
                for (const auto& name : scored.may)
                    if (!scored.must->count(name))
                        problems.push_back({st.line, "state \"" + st.id + "\" shows the summary after exercise \"" + name +
                                                         "\" was scored on some paths but not on others; score every "
                                                         "exercise (ScoreExercise) on every path"});
                offered += ward::TryRule::kOffered * static_cast<int>(scored.must->size());
            }
            if (maximum >= 0 && offered != maximum)
                problems.push_back({st.line, "state \"" + st.id + "\" shows the summary with " + std::to_string(offered) +
                                                 " points offered, but the scenario's maximum is " + std::to_string(maximum) +
                                                 "; the quizzes and exercises on the way must offer exactly that"});
        }
        auto follow = [&](const engine::Transition& t) {
            if (Resumes(t)) return;
            Gain g = Offered(t.actions);
            if (g.unknownLine) unreadable(*g.unknownLine);
            if (t.target < 0) {
                if (g.points != 0)
                    problems.push_back({t.line, "a transition without a target offers " + std::to_string(g.points) +
                                                    " points each time its event comes; offer points on the way to a state"});
                return;
            }
            int q = exit + g.points;
            auto target = static_cast<std::size_t>(t.target);
            if (!reached[target]) {
                reached[target] = q;
                via[target] = s;
                work.push_back(t.target);
            } else if (*reached[target] != q && !conflictReported[target]) {
                conflictReported[target] = true;
                const engine::State& to = graph.states[target];
                std::string other = via[target] >= 0 ? graph.states[static_cast<std::size_t>(via[target])].id : std::string("the start");
                problems.push_back({to.line, "state \"" + to.id + "\" is reached with " + std::to_string(*reached[target]) +
                                                 " points offered coming from \"" + other + "\" but " + std::to_string(q) +
                                                 " coming from \"" + st.id +
                                                 "\"; every path must offer the same points (offer an exercise's points once, "
                                                 "after its retries)"});
            }
        };
        for (const auto& t : st.transitions) follow(t);
        for (const auto& t : graph.anyState) follow(t);
    }
    if (maximum >= 0 && !anySummary)
        problems.push_back({graph.states[static_cast<std::size_t>(graph.initial)].line,
                            "no state reached from the start shows the summary (ShowSummary), so the scenario cannot end"});
    return problems;
}

}  // namespace wardsim
