#pragma once
// A loaded state-machine graph: plain data, shared read-only by every machine that runs it.
// The file format is in docs/graphs.md; GraphLoader makes these, StateMachine runs them.
// Every element keeps its source line, so run-time log lines can point at the content.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/fsm/Value.h"

namespace engine {

// A value in an action or condition: a literal, a variable read when the action runs, or a
// scene object found by name or path when the action runs.
struct Operand {
    enum class Kind { Literal, Variable, ObjectPath } kind = Kind::Literal;
    Value literal;
    std::string name;  // variable name or object path
    ValueType type = ValueType::Bool;
};

struct Condition {
    enum class Op { IsTrue, IsFalse, Eq, Ne, Lt, Le, Gt, Ge } op = Op::IsTrue;
    Operand lhs, rhs;  // rhs unused by IsTrue and IsFalse
    std::string text;  // as written, for log lines
};

// <call>: an operation of a component by name.
struct CallAction {
    std::string op;
    std::string component;   // type name; empty: the first component that has the operation
    std::string targetVar;   // object variable holding the target; empty with targetPath: own object
    std::string targetPath;  // scene object name or path
    std::vector<Operand> args;
    std::string resultVar;   // stores the return value when set
};
// <set>: variable = value.
struct SetAction {
    std::string var;
    Operand value;
};
// <add>: int or float variable += amount.
struct AddAction {
    std::string var;
    Operand amount;
};
// <send> and <raise>: an event to this machine or to the machine of an object variable.
struct SendAction {
    std::string event;
    float delay = 0;        // seconds of engine time; 0 queues it at once
    std::string id;         // for <cancel>
    std::string targetVar;  // empty: this machine
};
// <cancel>: drops this machine's delayed sends with that id.
struct CancelAction {
    std::string id;
};
// <log>: one Info line in the developer log.
struct LogAction {
    std::string text;
};

struct Action {
    int line = 0;
    std::string element;  // "call", "set", ...: for log lines
    std::variant<CallAction, SetAction, AddAction, SendAction, CancelAction, LogAction> body;
};

struct Transition {
    int line = 0;
    std::string event;  // empty: taken as soon as the state is entered and the condition holds
    std::optional<Condition> cond;
    int target = -1;    // index into Graph::states; -1: stay in the state (no entry actions)
    std::vector<Action> actions;  // run before the target is entered
};

struct State {
    int line = 0;
    std::string id;
    bool final = false;
    std::vector<Action> onEntry;
    std::vector<Transition> transitions;
};

struct DataItem {
    int line = 0;
    std::string id;
    Value initial;
};

struct Graph {
    static constexpr int kFormatVersion = 1;

    std::string file;  // the resource it came from, for log lines
    std::string name;
    int initial = 0;
    std::vector<DataItem> data;
    std::vector<State> states;
    // Transitions written directly under <scxml>: tried in every state after its own.
    std::vector<Transition> anyState;

    int StateIndex(std::string_view id) const {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i].id == id) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace engine
