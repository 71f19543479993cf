/*
 * Checks that the paths through a storyline graph offer the same points by the time the summary
 * shows, and that this total equals the scenario's maximum when one is given. CheckOfferedPoints
 * drives a Walker, which resolves each call to its operation's points metadata and turns actions
 * into amounts. It first surveys quizzes, exercises and unreachable states, then walks the graph
 * twice: once carrying plain points and quiz ids, once carrying the sets of exercises scored by
 * name. The last step adds both results at each summary state. The walks share one Walker, so a
 * line or quiz already reported stays quiet in the later one.
 */
#include "apps/wardsim/tools/PointsCheck.h"

#include <deque>
#include <set>

#include "engine/fsm/GlobalVariables.h"
#include "engine/fsm/Graph.h"
#include "engine/fsm/Operation.h"
#include "engine/fsm/OperationRegistry.h"

namespace wardsim {

// Gives the type an operand would have, as far as the graph tells it. A variable is looked up in
// the graph's own data first, so a name declared there hides a global of the same name; `globals`
// may be null, and an unknown name gives nothing.
std::optional<engine::ValueType> OperandType(const engine::Graph& graph, const engine::GlobalVariables* globals,
                                             const engine::Operand& o) {
    switch (o.kind) {
        case engine::Operand::Kind::Literal: return o.literal.type();
        case engine::Operand::Kind::ObjectPath: return engine::ValueType::Object;
        case engine::Operand::Kind::Variable:
            for (auto& d : graph.data)
                if (d.id == o.name) return d.initial.type();
            if (globals)
                if (auto v = globals->Find(o.name)) return v->value().type();
            return std::nullopt;
    }
    return std::nullopt;
}

// Operations the call could reach, chosen by component, name and argument types. One argument of
// unknown type empties the result, and callers here then treat the call as offering nothing.
std::vector<const engine::Operation*> CallCandidates(const engine::OperationRegistry& registry,
                                                     const engine::GlobalVariables* globals, const engine::Graph& graph,
                                                     const engine::CallAction& call) {
    std::vector<engine::ValueType> types;
    for (auto& a : call.args) {
        auto t = OperandType(graph, globals, a);
        if (!t) return {};
        types.push_back(*t);
    }
    return registry.Candidates(call.component, call.op, types);
}

namespace {

bool IsVariable(const engine::Operand& o) { return o.kind == engine::Operand::Kind::Variable; }

// Reads argument `index` as a whole number. An index outside the list, a variable or a literal of
// another type gives nothing, so an operation's metadata may name an argument that the call leaves
// out.
std::optional<int> LiteralInt(const std::vector<engine::Operand>& args, int index) {
    if (index < 0 || index >= static_cast<int>(args.size())) return std::nullopt;
    const engine::Operand& o = args[static_cast<std::size_t>(index)];
    if (o.kind != engine::Operand::Kind::Literal || o.literal.type() != engine::ValueType::Int) return std::nullopt;
    return o.literal.AsInt();
}

// The literal an exercise is named by, as text; nothing when the graph passes a variable.
std::optional<std::string> LiteralKey(const std::vector<engine::Operand>& args, int index) {
    if (index < 0 || index >= static_cast<int>(args.size())) return std::nullopt;
    const engine::Operand& o = args[static_cast<std::size_t>(index)];
    if (o.kind != engine::Operand::Kind::Literal) return std::nullopt;
    // Literals of other types are keyed by their printed text, so an exercise may also be named by
    // a number.
    return o.literal.type() == engine::ValueType::String ? o.literal.AsString() : o.literal.ToString();
}

// A call's metadata; where an untyped call may reach several types, the one that says something.
const engine::OperationPoints* PointsOf(const std::vector<const engine::Operation*>& ops) {
    // The result points into the operation itself, not into `ops`, so it stays valid after the
    // temporary vector a caller passes is gone.
    for (const engine::Operation* o : ops)
        if (o->points.Offers() || o->points.OpensQuizzes() || o->points.endsRun || o->points.scoreOnly) return &o->points;
    return nullptr;
}

// What has been offered so far on one path.
struct Path {
    int points = 0;  // besides the exercises offered once per name, which are followed apart
    // Ids shown so far on this path, kept to notice a quiz that comes up again.
    std::set<int> quizzes;
};

// An exercise offered once per name: "ScoreExercise:bed" and its points.
using Scored = std::map<std::string, int>;

// True when either side of the transition's condition is the variable currentScenario. The two
// points walks skip such transitions: one leading from the start to a state normally reached with
// 80 points would arrive there with 0 and be reported as a conflict.
bool Resumes(const engine::Transition& t) {
    if (!t.cond) return false;
    auto names = [](const engine::Operand& o) { return IsVariable(o) && o.name == "currentScenario"; };
    return names(t.cond->lhs) || names(t.cond->rhs);
}

// Holds references to the caller's graph, registry and report, so it must not outlive them. It is
// filled as an aggregate, which makes the order of its fields matter.
struct Walker {
    const engine::Graph& graph;
    const engine::OperationRegistry& registry;
    const engine::GlobalVariables* globals;
    PointsReport& report;
    std::set<int> reportedUnknown;  // lines
    std::set<int> reportedTwice;    // quiz ids

    // Reports an amount or a name that cannot be read, at most once per line. The walks apply the
    // same actions many times, so without the set one call would fill the report with copies.
    void Unreadable(int line, bool name = false) {
        if (!reportedUnknown.insert(line).second) return;
        report.problems.push_back({line, name ? "the exercise scored here is not named by a literal, so the total on each "
                                                "path cannot be checked; write its name as text"
                                              : "the points offered here are not a whole-number literal, so the total on "
                                                "each path cannot be checked; write the amount as a number"});
    }

    // Runs `actions` on `path`, adding the exercises offered once per name to `scored`; true
    // when one of them shows the summary.
    bool Apply(Path& path, const std::vector<engine::Action>& actions, Scored* scored = nullptr) {
        bool summary = false;
        for (const auto& a : actions) {
            if (const auto* call = std::get_if<engine::CallAction>(&a.body)) {
                const engine::OperationPoints* p = PointsOf(CallCandidates(registry, globals, graph, *call));
                if (!p) continue;
                // The loop goes on after a call that ends the run, so points offered later in the
                // same list still count.
                summary = summary || p->endsRun;
                if (p->total > 0) {
                    // A negative oncePerArg means the total counts at every call and goes straight
                    // to the path. Otherwise it is filed under the operation and the name; emplace
                    // leaves an existing key alone, so scoring "bed" twice on a path counts once.
                    // Without `scored` these points are left out, which is what the first walk
                    // relies on.
                    if (p->oncePerArg < 0) {
                        path.points += p->total;
                    } else if (auto key = LiteralKey(call->args, p->oncePerArg)) {
                        if (scored) scored->emplace(call->op + ":" + *key, p->total);
                    } else {
                        Unreadable(a.line, true);
                    }
                }
                if (p->totalArg >= 0) {
                    if (auto n = LiteralInt(call->args, p->totalArg)) path.points += *n;
                    else Unreadable(a.line);
                }
                // Copied because the id taken from the argument is added for this call alone; the
                // registry's metadata stays as it is. A literal 3 with a quizOffset of 10 adds
                // quiz 13.
                std::vector<int> ids = p->quizzes;
                if (p->quizArg >= 0) {
                    if (auto n = LiteralInt(call->args, p->quizArg)) ids.push_back(*n + p->quizOffset);
                    else if (p->perQuiz > 0) Unreadable(a.line);
                }
                for (int id : ids) {
                    path.points += p->perQuiz;
                    // The path's insert runs first and for every id; reportedTwice is touched only
                    // on a repeat, which limits the warning to one per quiz for the whole graph.
                    // The points of a repeated quiz are still added above.
                    if (!path.quizzes.insert(id).second && reportedTwice.insert(id).second)
                        report.warnings.push_back({a.line, "quiz " + std::to_string(id) +
                                                               " is shown again on a path that showed it before; a "
                                                               "student answers it twice"});
                }
            } else if (const auto* add = std::get_if<engine::AddAction>(&a.body)) {
                if (add->var != "totalScore") continue;
                if (!IsVariable(add->amount) && add->amount.literal.type() == engine::ValueType::Int)
                    path.points += add->amount.literal.AsInt();
                else
                    Unreadable(a.line);
            } else if (const auto* set = std::get_if<engine::SetAction>(&a.body)) {
                // Assigning totalScore replaces the running amount instead of adding to it, so it
                // is reported whatever the value.
                if (set->var == "totalScore") Unreadable(a.line);
            }
        }
        return summary;
    }

    // Quiz ids every call site asks for, and the places that offer points other than quizzes.
    void Survey() {
        // Keyed by operation and name where the name is a literal, so two calls scoring "bed"
        // count as one exercise. Other calls are keyed by their line and count separately.
        std::set<std::string> exercises;
        auto visit = [&](const std::vector<engine::Action>& actions) {
            for (const auto& a : actions) {
                const auto* call = std::get_if<engine::CallAction>(&a.body);
                if (!call) continue;
                const engine::OperationPoints* p = PointsOf(CallCandidates(registry, globals, graph, *call));
                if (!p) continue;
                for (int id : p->quizzes) report.quizzes[id].push_back(a.line);
                if (p->quizArg >= 0)
                    if (auto n = LiteralInt(call->args, p->quizArg)) report.quizzes[*n + p->quizOffset].push_back(a.line);
                if (p->total > 0 || p->totalArg >= 0) {
                    auto key = p->oncePerArg >= 0 ? LiteralKey(call->args, p->oncePerArg) : std::nullopt;
                    exercises.insert(key ? call->op + ":" + *key : "line " + std::to_string(a.line));
                }
            }
        };
        // Goes over every state, reachable or not, since this lists call sites and does not follow
        // paths.
        for (const auto& s : graph.states) {
            visit(s.onEntry);
            for (const auto& t : s.transitions) visit(t.actions);
        }
        for (const auto& t : graph.anyState) visit(t.actions);
        report.exercises = static_cast<int>(exercises.size());
    }

    // States no transition leads to from the start, resumes included.
    void Unreached() {
        std::vector<bool> seen(graph.states.size(), false);
        std::deque<int> work{graph.initial};
        seen[static_cast<std::size_t>(graph.initial)] = true;
        auto go = [&](const engine::Transition& t) {
            // A negative target marks a transition that stays in its state. Other targets, like
            // graph.initial, are used as indexes into the states without a further check, so they
            // must already be resolved.
            if (t.target >= 0 && !seen[static_cast<std::size_t>(t.target)]) {
                seen[static_cast<std::size_t>(t.target)] = true;
                work.push_back(t.target);
            }
        };
        while (!work.empty()) {
            int s = work.front();
            work.pop_front();
            for (const auto& t : graph.states[static_cast<std::size_t>(s)].transitions) go(t);
            for (const auto& t : graph.anyState) go(t);
        }
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (!seen[i])
                report.warnings.push_back({graph.states[i].line, "state \"" + graph.states[i].id +
                                                                     "\" is reached by no path from the start; remove it "
                                                                     "or add a transition to it"});
    }
};

}  // namespace

namespace {

// Exercise names for a message, with the operation cut off at the first colon: "ScoreExercise:bed"
// becomes "bed", and an empty set reads "none".
std::string Names(const Scored& scored) {
    std::string s;
    for (auto& [key, points] : scored) s += (s.empty() ? "" : ", ") + key.substr(key.find(':') + 1);
    return s.empty() ? "none" : s;
}

int Sum(const Scored& scored) {
    int n = 0;
    for (auto& [key, points] : scored) n += points;
    return n;
}

}  // namespace

// A negative `maximum` means there is none to compare with; the paths are then compared only with
// each other. `globals` may be null. The report's `offered` is set only when a summary was reached
// and the totals agree.
PointsReport CheckOfferedPoints(const engine::Graph& graph, int maximum, const engine::OperationRegistry& registry,
                                const engine::GlobalVariables* globals) {
    PointsReport report;
    if (graph.states.empty()) return report;
    Walker walker{graph, registry, globals, report, {}, {}};
    walker.Survey();
    walker.Unreached();

    // First the points every path offers, state by state: a state reached with two amounts is
    // where two paths part.
    std::size_t n = graph.states.size();
    // What the first path to reach a state had offered on arrival, before that state's entry
    // actions. Empty means not reached yet, so this also serves as the visited mark.
    std::vector<std::optional<Path>> reached(n);
    // The state each first path came from, for the conflict message; -1 stays on the start.
    std::vector<int> via(n, -1);
    std::vector<bool> conflictReported(n, false);
    std::map<int, int> summaries;  // state -> points offered when it shows the summary
    bool conflict = false;

    std::deque<int> work;
    reached[static_cast<std::size_t>(graph.initial)] = Path{};
    work.push_back(graph.initial);
    while (!work.empty()) {
        int s = work.front();
        work.pop_front();
        const engine::State& st = graph.states[static_cast<std::size_t>(s)];
        // A copy, so that `reached` keeps the arrival amount and each outgoing transition starts
        // from the same amount after entry.
        Path exit = *reached[static_cast<std::size_t>(s)];
        if (walker.Apply(exit, st.onEntry)) summaries[s] = exit.points;
        auto follow = [&](const engine::Transition& t) {
            if (Resumes(t)) return;
            Path q = exit;
            walker.Apply(q, t.actions);
            // Without a target the state is not left, so the event can come again and add its
            // points each time. That has no fixed total, hence a problem for any change in points.
            if (t.target < 0) {
                if (q.points != exit.points)
                    report.problems.push_back({t.line, "a transition without a target offers " +
                                                           std::to_string(q.points - exit.points) +
                                                           " points each time its event comes; offer points on the way "
                                                           "to a state"});
                return;
            }
            auto target = static_cast<std::size_t>(t.target);
            if (!reached[target]) {
                reached[target] = std::move(q);
                via[target] = s;
                work.push_back(t.target);
                return;
            }
            // A state first reached with 30 points and later with 40, perhaps through a retry loop
            // that offers 10, is reported once. It is not queued again, so the first amount stands
            // for everything after it and one fork does not repeat as a conflict at each later
            // state.
            if (reached[target]->points != q.points && !conflictReported[target]) {
                conflictReported[target] = true;
                conflict = true;
                const engine::State& to = graph.states[target];
                std::string other = via[target] >= 0 ? graph.states[static_cast<std::size_t>(via[target])].id : std::string("the start");
                report.problems.push_back({to.line, "state \"" + to.id + "\" is reached with " +
                                                        std::to_string(reached[target]->points) + " points offered coming from \"" +
                                                        other + "\" but " + std::to_string(q.points) + " coming from \"" + st.id +
                                                        "\"; every path must offer the same points (offer an exercise's points "
                                                    "once, after its retries)"});
            }
        };
        for (const auto& t : st.transitions) follow(t);
        for (const auto& t : graph.anyState) follow(t);
    }

    // Then the exercises offered once per name: a retry loop may score one again, so these are
    // followed as the sets of exercises scored on the way, and only the summary compares them.
    auto addScored = [&](const std::vector<engine::Action>& actions, Scored& scored) {
        Path scratch;  // the points and quizzes were followed above
        walker.Apply(scratch, actions, &scored);
    };
    // For each state, the distinct sets of exercises scored on arrival, before its entry actions.
    // The start begins with one empty set.
    std::vector<std::set<Scored>> in(n);
    in[static_cast<std::size_t>(graph.initial)].insert(Scored{});
    std::vector<int> pending{graph.initial};
    // Sets can double with each exercise that a path may skip: eight such exercises give 2^8 = 256
    // sets, which still passes, and nine give 512, which stops the walk.
    constexpr std::size_t kMostSets = 256;  // far beyond any storyline; stops a runaway graph
    bool tooMany = false;
    while (!pending.empty() && !tooMany) {
        int s = pending.back();
        pending.pop_back();
        const engine::State& st = graph.states[static_cast<std::size_t>(s)];
        // Iterates over a copy because a transition back to this state inserts into the same set.
        // Anything new is picked up when the state is taken from `pending` again.
        for (const Scored& before : std::set<Scored>(in[static_cast<std::size_t>(s)])) {
            Scored exit = before;
            addScored(st.onEntry, exit);
            auto follow = [&](const engine::Transition& t) {
                if (Resumes(t) || t.target < 0) return;
                Scored q = exit;
                addScored(t.actions, q);
                auto& target = in[static_cast<std::size_t>(t.target)];
                // Only a set not seen before at the target queues it. A retry that scores "bed"
                // again yields the same set, so loops come to rest.
                if (target.insert(std::move(q)).second) pending.push_back(t.target);
                tooMany = tooMany || target.size() > kMostSets;
            };
            for (const auto& t : st.transitions) follow(t);
            for (const auto& t : graph.anyState) follow(t);
        }
    }

    std::optional<int> offered;
    bool agree = !conflict && !tooMany;
    for (auto& [s, points] : summaries) {
        const engine::State& st = graph.states[static_cast<std::size_t>(s)];
        std::optional<std::pair<int, Scored>> first;
        // The stored sets are from before entry, so the summary state's own entry actions are
        // applied again here. With 80 plain points and the sets {} and {bed: 20}, the totals are
        // 80 and 100: a maximum of 100 reports the 80, and no maximum reports "none" against
        // "bed". Either way the loop stops after one problem per state.
        for (const Scored& before : in[static_cast<std::size_t>(s)]) {
            Scored scored = before;
            addScored(st.onEntry, scored);
            int total = points + Sum(scored);
            if (!first) {
                first = {total, scored};
                if (maximum >= 0 && total != maximum) {
                    agree = false;
                    report.problems.push_back({st.line, "state \"" + st.id + "\" shows the summary with " +
                                                            std::to_string(total) +
                                                            " points offered, but the scenario's maximum is " +
                                                            std::to_string(maximum) +
                                                            "; the quizzes and exercises on the way must offer exactly that"});
                    break;
                }
            } else if (first->first != total) {
                agree = false;
                report.problems.push_back({st.line, "state \"" + st.id + "\" shows the summary with " +
                                                        std::to_string(first->first) + " points offered on a path that scores " +
                                                        Names(first->second) + " but " + std::to_string(total) +
                                                        " on one that scores " + Names(scored) +
                                                        "; every path must score each exercise"});
                break;
            }
        }
        // Summary states are compared with each other too. `first` is empty only if the walk above
        // stopped early before any set arrived here, and then the previous total is kept.
        if (first && offered && *offered != first->first) agree = false;
        if (first) offered = first->first;
    }
    if (tooMany)
        report.problems.push_back({graph.states[static_cast<std::size_t>(graph.initial)].line,
                                   "the exercises scored by name combine in too many ways to follow; score each "
                                   "exercise on every path"});
    if (maximum >= 0 && summaries.empty())
        report.problems.push_back({graph.states[static_cast<std::size_t>(graph.initial)].line,
                                   "no state reached from the start shows the summary (ShowSummary), so the scenario "
                                   "cannot end"});
    if (agree && offered) report.offered = offered;
    return report;
}

}  // namespace wardsim
