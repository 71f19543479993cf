#pragma once
// A state machine on a game object, running one graph (docs/graphs.md).
//
// Running rules:
// - The machine enters its graph's initial state in Start, or at once when a graph is given
//   to a machine that has already started. Events sent before that wait and then run in order.
// - Entering a state runs its entry actions in order; an exception escaping one is logged with
//   the object's name and the file and line of the action, and the next action runs.
// - Then the state's transitions without an event are tried in order; the first whose
//   condition holds is taken at once (a chain of them is cut after 100 steps, with a log line).
// - SendEvent queues the event; the queue runs, oldest first, unless the machine is already
//   busy with an earlier event. So an event sent from inside an action (to this machine) is
//   handled only after the current state's entry actions are done, never re-entrantly.
// - An event is handled by the first transition with that name whose condition holds: the
//   current state's, then the graph's any-state ones. Its actions run, then its target is
//   entered (no target: the machine stays, without re-entry). With none the event is
//   ignored with one Debug log line.
// - Delayed sends wait for scaled engine time and are delivered in this machine's Update,
//   so they wait while its object is hidden and vanish with the machine.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fsm/Graph.h"
#include "engine/fsm/VariableRef.h"
#include "engine/scene/Component.h"

namespace engine {

class StateMachine : public Component {
public:
    static constexpr int kMaxEventlessSteps = 100;

    // Graph resource loaded when the component is created, unless a graph was set before.
    std::string graphPath;

    // Loads the graph resource (e.g. "graphs/NS1A"); on a content error logs it, keeps no graph
    // and returns false.
    bool LoadGraph(std::string_view path);
    // Declares the graph's own variables, drops queued and delayed events, and starts the
    // graph now if the machine has already started.
    void SetGraph(std::shared_ptr<const Graph> graph);
    const Graph* graph() const { return graph_.get(); }
    // Empty before the machine has entered its initial state.
    std::string_view CurrentState() const;

    void SendEvent(std::string_view name);
    void SendEventDelayed(std::string name, float seconds, std::string id = {});
    void CancelDelayed(std::string_view id);

    // Own variables first, then the globals; else one "missing variable" log line and a
    // detached variable.
    BoolVariable GetBool(std::string_view name) { return Get<bool>(name, ValueType::Bool); }
    IntVariable GetInt(std::string_view name) { return Get<int>(name, ValueType::Int); }
    FloatVariable GetFloat(std::string_view name) { return Get<float>(name, ValueType::Float); }
    StringVariable GetString(std::string_view name) { return Get<std::string>(name, ValueType::String); }
    ObjectVariable GetObject(std::string_view name) { return Get<GameObject*>(name, ValueType::Object); }

    // Creates an own variable, or gives an existing one of the same type this value.
    std::shared_ptr<Variable> DeclareVariable(std::string name, Value initial);
    // The lookup rule without the log line: null when neither has it with that type.
    std::shared_ptr<Variable> FindVariable(std::string_view name, ValueType type) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct Delayed {
        std::string id;
        std::string event;
        Handle<StateMachine> target;
        double due;
    };

    template <class T>
    VariableRef<T> Get(std::string_view name, ValueType type) {
        if (auto v = FindVariable(name, type)) return VariableRef<T>(std::move(v));
        return VariableRef<T>(Missing(name, type), true);
    }
    std::shared_ptr<Variable> Missing(std::string_view name, ValueType type) const;
    std::shared_ptr<Variable> FindAnyType(std::string_view name) const;

    void Drain();
    void HandleEvent(const std::string& event);
    void Take(const State& from, const Transition& t);
    void Enter(int state);
    void RunAction(const State& state, const Action& action);
    bool Holds(const Condition& c) const;
    Value Evaluate(const Operand& o) const;
    StateMachine* TargetMachine(const std::string& targetVar) const;

    std::shared_ptr<const Graph> graph_;
    std::map<std::string, std::shared_ptr<Variable>, std::less<>> vars_;
    int current_ = -1;
    bool started_ = false;
    bool processing_ = false;
    bool pendingStart_ = false;
    std::deque<std::string> queue_;
    std::vector<Delayed> delayed_;
};

}  // namespace engine
