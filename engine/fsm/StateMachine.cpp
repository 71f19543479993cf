/*
 * Runs a graph as a state machine driven by queued events. SendEvent appends to the queue, and
 * Drain takes events one at a time, finds a matching transition, runs its actions and enters the
 * target state, then follows transitions without an event until none applies. While Drain runs,
 * new events and graph replacements are only recorded, and its loop picks them up later, so one
 * step ends before the next begins. Awake loads the graph, Start enters the initial state, and
 * Update delivers delayed events that are due. Variables are looked up in the machine first and
 * then among the globals.
 */
#include "engine/fsm/StateMachine.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/fsm/GraphLoader.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

// The path is stored and the old graph dropped even when loading fails: SetGraph then receives
// null and leaves the machine without a graph.
bool StateMachine::LoadGraph(std::string_view path) {
    graphPath = std::string(path);
    auto graph = GraphLoader::Load(engine(), path);
    SetGraph(graph);
    return graph != nullptr;
}

// Resets the run: the current state, queued events and delayed events all go. Variables the new
// graph declares return to their initial values, while others in `vars_` stay.
void StateMachine::SetGraph(std::shared_ptr<const Graph> graph) {
    graph_ = std::move(graph);
    current_ = -1;
    queue_.clear();
    delayed_.clear();
    pendingStart_ = false;
    if (!graph_) return;
    for (const DataItem& d : graph_->data) DeclareVariable(d.id, d.initial);
    // Before Start nothing is entered; Start does it later. Afterwards the initial state is
    // entered at once, unless an action of this machine made the call: then the Drain already
    // running sees `pendingStart_` and restarts.
    if (!started_) return;
    pendingStart_ = true;
    if (!processing_) Drain();
}

std::string_view StateMachine::CurrentState() const {
    if (!graph_ || current_ < 0) return {};
    return graph_->states[current_].id;
}

// A graph set before Awake takes precedence over `graphPath`.
void StateMachine::Awake() {
    if (!graph_ && !graphPath.empty()) LoadGraph(graphPath);
}

// `started_` is set even without a graph, so that a later SetGraph enters the initial state by
// itself. Events queued before Start are handled after that state has been entered.
void StateMachine::Start() {
    started_ = true;
    if (!graph_) return;
    pendingStart_ = true;
    Drain();
}

void StateMachine::SendEvent(std::string_view name) {
    if (IsDestroyed()) return;
    if (!graph_) {
        Log::Warn("{}: event \"{}\" not delivered: the machine has no graph", DebugName(), name);
        return;
    }
    queue_.emplace_back(name);
    if (processing_ || current_ < 0) return;  // busy: handled in turn; not started: waits for Start
    Drain();
}

void StateMachine::SendEventDelayed(std::string name, float seconds, std::string id) {
    if (seconds <= 0) {
        SendEvent(name);
        return;
    }
    // The due time is absolute, on the engine clock: 2 seconds asked for at time 10 is due at 12.
    delayed_.push_back({std::move(id), std::move(name), Handle<StateMachine>(this), engine().clock().time() + seconds});
}

// Removes every pending event with this id, not just the first.
void StateMachine::CancelDelayed(std::string_view id) {
    std::erase_if(delayed_, [&](const Delayed& d) { return d.id == id; });
}

void StateMachine::Update() {
    double now = engine().clock().time();
    // Sends due events in order of due time; the strict comparison keeps insertion order for equal
    // times. Each round searches afresh, because SendEvent can run actions that add to, cancel
    // from or clear `delayed_`, which would invalidate a kept iterator. For the same reason the
    // entry is moved out and erased before it is sent.
    while (!delayed_.empty()) {
        auto first = delayed_.end();
        for (auto it = delayed_.begin(); it != delayed_.end(); ++it)
            if (it->due <= now && (first == delayed_.end() || it->due < first->due)) first = it;
        if (first == delayed_.end()) break;
        Delayed d = std::move(*first);
        delayed_.erase(first);
        if (StateMachine* target = d.target.Get()) target->SendEvent(d.event);
    }
}

// The only place that works off the queue. `processing_` makes a nested SendEvent or SetGraph
// leave its work to this loop instead of re-entering it.
void StateMachine::Drain() {
    processing_ = true;
    // Held here: an action may replace the graph while its state runs.
    while (!IsDestroyed() && graph_) {
        // A pending start goes before queued events, since they need a current state.
        if (pendingStart_) {
            pendingStart_ = false;
            Enter(graph_->initial);
            continue;
        }
        if (queue_.empty() || current_ < 0) break;
        std::string event = std::move(queue_.front());
        queue_.pop_front();
        HandleEvent(event);
    }
    processing_ = false;
}

// The state's own transitions are tried before the graph-wide ones, each list in order, and the
// first with this event and a condition that holds wins. An event that matches nothing is dropped,
// not kept for a later state.
void StateMachine::HandleEvent(const std::string& event) {
    std::shared_ptr<const Graph> graph = graph_;
    const State& state = graph->states[current_];
    for (const auto* list : {&state.transitions, &graph->anyState})
        for (const Transition& t : *list)
            if (!t.event.empty() && t.event == event && (!t.cond || Holds(*t.cond))) {
                Take(state, t);
                return;
            }
    Log::Debug("{}: event \"{}\" ignored in state \"{}\"", DebugName(), event, state.id);
}

// Runs the transition's actions while `from` is still the current state. A negative target means
// no state change, so the entry actions do not run again.
void StateMachine::Take(const State& from, const Transition& t) {
    std::shared_ptr<const Graph> graph = graph_;
    for (const Action& a : t.actions) {
        RunAction(from, a);
        // An action may have replaced the graph, and then the rest of this transition belongs to
        // the old one. `pendingStart_` also catches the case where the same graph was set again
        // and the pointers are equal.
        if (graph_ != graph || pendingStart_ || IsDestroyed()) return;
    }
    if (t.target >= 0) Enter(t.target);
}

// Enters `target` and keeps going through transitions without an event: if A leads to B and B to C
// that way, one call ends in C. Events sent by the actions on the way wait until the chain is
// over. The local `graph` keeps `state` and `next` valid if an action replaces the graph.
void StateMachine::Enter(int target) {
    std::shared_ptr<const Graph> graph = graph_;
    for (int step = 0; step < kMaxEventlessSteps; ++step) {
        // Set before the entry actions, so CurrentState already names the new state while they
        // run.
        current_ = target;
        const State& state = graph->states[target];
        for (const Action& a : state.onEntry) {
            RunAction(state, a);
            if (graph_ != graph || pendingStart_ || IsDestroyed()) return;
        }
        const Transition* next = nullptr;
        for (const Transition& t : state.transitions)
            if (t.event.empty() && (!t.cond || Holds(*t.cond))) {
                next = &t;
                break;
            }
        if (!next) return;
        for (const Action& a : next->actions) {
            RunAction(state, a);
            if (graph_ != graph || pendingStart_ || IsDestroyed()) return;
        }
        target = next->target;
    }
    // At the limit the last state entered stays current, and the machine still takes events from
    // there.
    Log::Error("{}: {} transitions without an event in a row, stopped in state \"{}\" ({}); is there a loop?", DebugName(),
               kMaxEventlessSteps, graph->states[current_].id, graph->file);
}

// Runs one action and turns any exception into a log entry with the file, line and state. The
// caller then goes on with the next action, so one failed action does not stop the transition.
void StateMachine::RunAction(const State& state, const Action& action) {
    std::shared_ptr<const Graph> graph = graph_;  // the action may replace it
    try {
        std::visit(
            [&](const auto& a) {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, CallAction>) {
                    // The target is the machine's own object unless the action names one; a
                    // variable takes precedence over a path.
                    GameObject* target = &gameObject();
                    if (!a.targetVar.empty()) {
                        target = Evaluate(Operand{Operand::Kind::Variable, {}, a.targetVar, ValueType::Object}).AsObject();
                        if (!target) throw OperationError(fmt::format("target variable \"{}\" holds no object", a.targetVar));
                    } else if (!a.targetPath.empty()) {
                        target = engine().scenes().Find(a.targetPath);
                        if (!target) throw OperationError(fmt::format("no active scene object \"{}\"", a.targetPath));
                    }
                    std::vector<Value> args;
                    args.reserve(a.args.size());
                    for (const Operand& o : a.args) args.push_back(Evaluate(o));
                    auto result = engine().Service<OperationRegistry>().Call(*target, a.component, a.op, args);
                    if (a.resultVar.empty()) return;
                    // The operation has already run by now, so its effects remain even when the
                    // result cannot be stored.
                    if (!result) throw OperationError(fmt::format("{} returns nothing to store in \"{}\"", a.op, a.resultVar));
                    // Looked up without a type, so that a variable of the wrong type is reported
                    // as a mismatch rather than as missing.
                    auto var = FindAnyType(a.resultVar);
                    if (!var) var = Missing(a.resultVar, result->type());
                    if (!var->Set(*result))
                        throw ArgumentError(fmt::format("{} returned a {}; \"{}\" holds a {}", a.op, ValueTypeName(result->type()),
                                                        a.resultVar, ValueTypeName(var->type())));
                } else if constexpr (std::is_same_v<A, SetAction>) {
                    Value v = Evaluate(a.value);
                    auto var = FindAnyType(a.var);
                    if (!var) var = Missing(a.var, v.type());
                    if (!var->Set(v))
                        throw ArgumentError(fmt::format("\"{}\" holds a {}, not a {}", a.var, ValueTypeName(var->type()),
                                                        ValueTypeName(v.type())));
                } else if constexpr (std::is_same_v<A, AddAction>) {
                    Value amount = Evaluate(a.amount);
                    auto var = FindAnyType(a.var);
                    if (!var) var = Missing(a.var, amount.type());
                    // Int plus int stays int, and a float variable also takes an int: 1.5 plus 2
                    // gives 3.5. An int variable does not take a float amount; that ends in the
                    // error below.
                    if (var->type() == ValueType::Int && amount.type() == ValueType::Int)
                        var->Set(Value(var->value().AsInt() + amount.AsInt()));
                    else if (var->type() == ValueType::Float)
                        var->Set(Value(var->value().AsFloat() + amount.AsFloat()));
                    else
                        throw ArgumentError(fmt::format("cannot add a {} to the {} \"{}\"", ValueTypeName(amount.type()),
                                                        ValueTypeName(var->type()), a.var));
                } else if constexpr (std::is_same_v<A, SendAction>) {
                    StateMachine* target = a.targetVar.empty() ? this : TargetMachine(a.targetVar);
                    // A delayed event waits in the sender's list even when another machine is the
                    // target. The sender's Update delivers it, and cancelling it or replacing the
                    // sender's graph removes it.
                    if (a.delay > 0)
                        delayed_.push_back({a.id, a.event, Handle<StateMachine>(target), engine().clock().time() + a.delay});
                    else
                        target->SendEvent(a.event);
                } else if constexpr (std::is_same_v<A, CancelAction>) {
                    CancelDelayed(a.id);
                } else if constexpr (std::is_same_v<A, LogAction>) {
                    Log::Info("{}: {}", DebugName(), a.text);
                }
            },
            action.body);
    } catch (const std::exception& e) {
        Log::Error("{}: <{}> at {}:{} in state \"{}\" failed: {}", DebugName(), action.element, graph->file, action.line,
                   state.id, e.what());
    } catch (...) {
        Log::Error("{}: <{}> at {}:{} in state \"{}\" failed", DebugName(), action.element, graph->file, action.line, state.id);
    }
}

StateMachine* StateMachine::TargetMachine(const std::string& targetVar) const {
    GameObject* g = Evaluate(Operand{Operand::Kind::Variable, {}, targetVar, ValueType::Object}).AsObject();
    if (!g) throw OperationError(fmt::format("target variable \"{}\" holds no object", targetVar));
    auto* m = g->GetComponent<StateMachine>();
    if (!m) throw OperationError(fmt::format("{} has no state machine", g->Path()));
    return m;
}

// The two truth tests look at the left side alone, so the right one is evaluated only for
// comparisons.
bool StateMachine::Holds(const Condition& c) const {
    Value l = Evaluate(c.lhs);
    if (c.op == Condition::Op::IsTrue) return l.AsBool();
    if (c.op == Condition::Op::IsFalse) return !l.AsBool();
    Value r = Evaluate(c.rhs);
    bool numeric = (l.type() == ValueType::Int || l.type() == ValueType::Float) &&
                   (r.type() == ValueType::Int || r.type() == ValueType::Float);
    // Without two numbers only equality is defined: any ordering, such as "a" < "b", is false.
    if (!numeric) {
        bool eq = l == r;
        return c.op == Condition::Op::Eq ? eq : c.op == Condition::Op::Ne ? !eq : false;
    }
    // Doubles hold every int exactly, so mixed comparisons need no special case.
    double a = l.type() == ValueType::Int ? l.AsInt() : l.AsFloat();
    double b = r.type() == ValueType::Int ? r.AsInt() : r.AsFloat();
    switch (c.op) {
        case Condition::Op::Eq: return a == b;
        case Condition::Op::Ne: return a != b;
        case Condition::Op::Lt: return a < b;
        case Condition::Op::Le: return a <= b;
        case Condition::Op::Gt: return a > b;
        case Condition::Op::Ge: return a >= b;
        default: return false;
    }
}

Value StateMachine::Evaluate(const Operand& o) const {
    switch (o.kind) {
        case Operand::Kind::Literal: return o.literal;
        case Operand::Kind::ObjectPath: {
            GameObject* g = engine().scenes().Find(o.name);
            if (!g) throw OperationError(fmt::format("no active scene object \"{}\"", o.name));
            return Value(g);
        }
        case Operand::Kind::Variable: {
            auto v = FindVariable(o.name, o.type);
            // A missing variable reads as the default of its type, after an error in the log, so
            // the caller still gets a value.
            return v ? v->value() : Missing(o.name, o.type)->value();
        }
    }
    return o.literal;
}

// With an unchanged type the existing Variable is kept and reset, so code holding a pointer to it
// sees the new value. With another type a new one replaces it, and old holders keep the detached
// one.
std::shared_ptr<Variable> StateMachine::DeclareVariable(std::string name, Value initial) {
    auto it = vars_.find(name);
    if (it != vars_.end() && it->second->type() == initial.type()) {
        it->second->Set(initial);
        return it->second;
    }
    auto v = std::make_shared<Variable>(name, std::move(initial));
    vars_.insert_or_assign(std::move(name), v);
    return v;
}

// A local variable of another type does not hide a global. With a local text `n` and a global int
// `n`, asking for the int gives the global, whereas FindAnyType returns the local.
std::shared_ptr<Variable> StateMachine::FindVariable(std::string_view name, ValueType type) const {
    auto it = vars_.find(name);
    if (it != vars_.end() && it->second->type() == type) return it->second;
    auto g = engine().Service<GlobalVariables>().Find(name);
    if (g && g->type() == type) return g;
    return nullptr;
}

std::shared_ptr<Variable> StateMachine::FindAnyType(std::string_view name) const {
    auto it = vars_.find(name);
    if (it != vars_.end()) return it->second;
    return engine().Service<GlobalVariables>().Find(name);
}

// The variable returned is not stored anywhere, so a value written to it is lost and each further
// use logs the error again.
std::shared_ptr<Variable> StateMachine::Missing(std::string_view name, ValueType type) const {
    auto other = FindAnyType(name);
    if (other)
        Log::Error("{}: missing variable \"{}\" of type {} (there is a {} of that name); using a detached one", DebugName(),
                   name, ValueTypeName(type), ValueTypeName(other->type()));
    else
        Log::Error("{}: missing variable \"{}\" of type {}; using a detached one", DebugName(), name, ValueTypeName(type));
    return std::make_shared<Variable>(std::string(name), Value::Default(type));
}

}  // namespace engine
