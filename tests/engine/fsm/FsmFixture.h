/*
 * Shared ground for the state machine tests. RegisterProbes tells the engine's operation registry
 * about the test components, so that graphs and direct calls can reach them by name. Run wraps a
 * graph body, parses it, and starts it on a new object beside a Probe; the operations called by
 * the graph then leave their trace in the probe's calls, in the order they ran. Parse turns loader
 * errors into test failures, so a mistyped inline graph shows up at once.
 */
#pragma once
// A headless engine with a probe component whose operations record their calls, and a way to
// run a graph written inline.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/fsm/GlobalVariables.h"
#include "engine/fsm/GraphLoader.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/fsm/StateMachine.h"
#include "support/EngineFixture.h"

namespace fsmtest {

struct Probe : engine::Component {
    std::vector<std::string> calls;
    void Note(std::string s) { calls.push_back(std::move(s)); }
    void Say(const std::string& text) { Note("Say:" + text); }
    // The two overloads record their parameter type as well as the value, which lets a test tell
    // which one the registry picked.
    void Add(int n) { Note("Add(int):" + std::to_string(n)); }
    void Add(float f) { Note("Add(float):" + std::to_string(f)); }
    void Pick(engine::GameObject* g) { Note(std::string("Pick:") + (g ? g->name() : "null")); }
    int Twice(int n) { return 2 * n; }
    // Lets a test see what becomes of an exception thrown inside an operation.
    void Fail() { throw std::runtime_error("probe failure"); }
    void Frames(const std::string& heading, const std::vector<std::string>& names) {
        std::string all = "Frames:" + heading;
        for (const std::string& n : names) all += "|" + n;
        Note(all);
    }
    void Mark(int id, engine::Vec2 at) { Note("Mark:" + std::to_string(id) + "@" + std::to_string(at.x) + "," + std::to_string(at.y)); }
};

// Base of a small type family for inheritance of operations. Rename is not virtual, so the prefix
// it records tells whether the base's or the derived type's registration was used.
struct BaseHandler : engine::Component {
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Rename(std::string_view s) { calls.push_back("Base.Rename:" + std::string(s)); }
};
struct DerivedHandler : BaseHandler {
    void Pong() { calls.push_back("Pong"); }
    void Rename(std::string_view s) { calls.push_back("Derived.Rename:" + std::string(s)); }
};
// Left out of RegisterProbes on purpose: objects of this type must be served through
// DerivedHandler.
struct UnregisteredHandler : DerivedHandler {};

inline void RegisterProbes(engine::OperationRegistry& ops) {
    using engine::GameObject;
    // Add is overloaded, so each registration needs a cast to select one member function; the bare
    // name would be ambiguous.
    ops.Type<Probe>("Probe")
        .Op("Say", &Probe::Say)
        .Op("Add", static_cast<void (Probe::*)(int)>(&Probe::Add))
        .Op("Add", static_cast<void (Probe::*)(float)>(&Probe::Add))
        .Op("Pick", &Probe::Pick)
        .Op("Twice", &Probe::Twice)
        .Op("Fail", &Probe::Fail)
        .Op("Frames", &Probe::Frames)
        .Op("Mark", &Probe::Mark)
        .Op("Both", [](Probe& p, bool b, const std::string& s) { p.Note("Both:" + std::to_string(b) + s); });
    // BaseHandler is named as the base before its own registration below, so the link between the
    // two must not depend on the order of registration.
    ops.Type<DerivedHandler>("DerivedHandler").Base<BaseHandler>().Op("Pong", &DerivedHandler::Pong)
        .Op("Rename", &DerivedHandler::Rename);
    ops.Type<BaseHandler>("BaseHandler").Op("Ping", &BaseHandler::Ping).Op("Rename", &BaseHandler::Rename);
}

class FsmTest : public wardtest::EngineTest {
protected:
    engine::OperationRegistry& ops = engine.Service<engine::OperationRegistry>();
    engine::GlobalVariables& globals = engine.Service<engine::GlobalVariables>();

    // The registry reference above is initialized before this body runs, so the probes are known
    // before a derived fixture or a test parses a graph.
    FsmTest() { RegisterProbes(ops); }

    std::shared_ptr<engine::Graph> Parse(const std::string& xml) {
        engine::GraphLoader loader(&globals, &ops);
        auto graph = loader.Parse(xml, "inline.xml");
        // Reports the errors but still returns the result, which is null for a graph that could
        // not be loaded.
        for (auto& e : loader.errors()) ADD_FAILURE() << e.ToString();
        return graph;
    }
    // A started machine running `states` (the body of an <scxml> element) on a new object
    // that also carries a Probe.
    engine::StateMachine* Run(const std::string& states, const std::string& name = "Machine") {
        engine::GameObject* g = engine.CreateObject(name);
        // Points to the probe of the latest Run. A test that starts several machines must look at
        // it before the next call.
        probe = g->AddComponent<Probe>();
        auto* m = g->AddComponent<engine::StateMachine>();
        m->SetGraph(Parse("<scxml version=\"1\">" + states + "</scxml>"));
        // The machine starts in this frame: when Run returns, the initial state's entry actions
        // have run.
        Frames(1);
        return m;
    }
    Probe* probe = nullptr;
};

}  // namespace fsmtest
