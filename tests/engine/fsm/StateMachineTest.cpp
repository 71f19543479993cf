/*
 * Runs small inline graphs and checks how a machine moves between states, runs actions, stores
 * variables and handles events. Most tests hand a graph body to Run, which returns after the first
 * frame with the initial state entered, then send events or let engine time pass and compare the
 * current state, the variables and the probe's recorded calls. The order of things is what many of
 * them pin down: entry actions finish before queued events are handled, a state's own transitions
 * come before top-level ones, and local variables hide globals. Errors in actions are expected in
 * the log, not as exceptions.
 */
#include "FsmFixture.h"

using namespace engine;
using V = std::vector<std::string>;

namespace {

class StateMachineTest : public fsmtest::FsmTest {
protected:
    // Shows the Debug lines of ignored events for the test's duration.
    struct DebugLevel {
        // Saved before the constructor body changes the level and put back by the destructor, so
        // the setting does not leak into later tests even when an assertion ends this one early.
        LogLevel old = Log::Level();
        DebugLevel() { Log::SetLevel(LogLevel::Debug); }
        ~DebugLevel() { Log::SetLevel(old); }
    };
};

TEST_F(StateMachineTest, TransitionsOnEventsAndIgnoresOthers) {
    // Has to be set before the events are sent, because the line about an ignored event is logged
    // at Debug level.
    DebugLevel debug;
    StateMachine* m = Run(R"(
        <state id="A"><transition event="Go" target="B"/></state>
        <state id="B"><onentry><call op="Say"><arg type="text" value="in B"/></call></onentry>
                      <transition event="Back" target="A"/><transition event="Again" target="B"/></state>)");
    EXPECT_EQ(m->CurrentState(), "A");
    // State A has no transition for Back, so the event is dropped with a log line and is not kept
    // for B, which does have one.
    m->SendEvent("Back");
    EXPECT_EQ(m->CurrentState(), "A");
    EXPECT_TRUE(log.Contains("event \"Back\" ignored in state \"A\"", LogLevel::Debug));
    m->SendEvent("Go");
    m->SendEvent("Again");  // a self transition runs the entry actions again
    EXPECT_EQ(m->CurrentState(), "B");
    // One entry comes from Go and one from Again; had the self transition been skipped, there
    // would be a single record.
    EXPECT_EQ(probe->calls, (V{"Say:in B", "Say:in B"}));
}

TEST_F(StateMachineTest, ConditionsPickTheFirstTransitionThatHolds) {
    struct Case {
        const char* cond;
        bool holds;
    };
    // The variables are n = 3, f = 2.5, flag = true, name = Ann and an object that is null. The
    // conditions are pasted into an XML attribute, so the less-than sign and double quotes are
    // written as entities. Ints and floats compare with each other: 3 > 2.5 holds and 2.5 > 3 does
    // not. The last condition reads a global variable, not one of the graph's own.
    const Case cases[] = {
        {"n == 3", true},       {"n != 3", false},       {"n &lt; 4", true},  {"n &lt;= 2", false},
        {"n > 2.5", true},      {"3 >= n", true},        {"f > n", false},    {"flag", true},
        {"!flag", false},       {"name == 'Ann'", true}, {"name != &quot;Ann&quot;", false},
        {"who == null", true},  {"currentScore == 0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cond);
        // Both transitions react to E, and the second has no condition. The machine therefore ends
        // in Yes when the condition holds and otherwise falls through to No.
        StateMachine* m = Run(std::string(R"(
            <datamodel><data id="n" type="int" value="3"/><data id="f" type="float" value="2.5"/>
              <data id="flag" type="bool" value="true"/><data id="name" type="text" value="Ann"/>
              <data id="who" type="object"/></datamodel>
            <state id="A"><transition event="E" cond=")") + c.cond + R"(" target="Yes"/>
                          <transition event="E" target="No"/></state>
            <state id="Yes"/><state id="No"/>)");
        m->SendEvent("E");
        EXPECT_EQ(m->CurrentState(), c.holds ? "Yes" : "No");
    }
}

TEST_F(StateMachineTest, EventlessTransitionsBranchOnEntryAndLoopsAreCut) {
    // Must come before Run, since the branch is taken as soon as Begin is entered. With 2 >= 2 the
    // first transition wins and the unconditional one to New is not tried.
    globals.Declare("currentScenario", Value(2));
    StateMachine* m = Run(R"(
        <state id="Begin"><transition cond="currentScenario >= 2" target="Resume"/><transition target="New"/></state>
        <state id="Resume"/><state id="New"/>)");
    EXPECT_EQ(m->CurrentState(), "Resume");

    // A and B send the machine back and forth without an event. The run of such steps is cut off
    // with an error, and the machine is left in one of the two states instead of hanging.
    StateMachine* loop = Run(R"(<state id="A"><transition target="B"/></state><state id="B"><transition target="A"/></state>)");
    EXPECT_TRUE(log.Contains("transitions without an event in a row", LogLevel::Error));
    EXPECT_FALSE(loop->CurrentState().empty());
}

TEST_F(StateMachineTest, VariablesAreLocalThenGlobalAndMissingOnesAreDetached) {
    globals.Declare("score", Value(5));
    globals.Declare("shadowed", Value(1));
    // Declares a variable with the name of a global: machine A sees its own 7, while B, which
    // declares nothing, sees the global 1.
    StateMachine* a = Run(R"(<datamodel><data id="shadowed" type="int" value="7"/></datamodel><state id="S"/>)", "A");
    StateMachine* b = Run(R"(<state id="S"/>)", "B");

    EXPECT_EQ(a->GetInt("shadowed").Get(), 7);
    EXPECT_EQ(b->GetInt("shadowed").Get(), 1);
    // A write through one machine is seen through every other and through old references.
    IntVariable seenByB = b->GetInt("score");
    a->GetInt("score").Set(9);
    EXPECT_EQ(seenByB.Get(), 9);
    EXPECT_EQ(globals.Find("score")->value(), Value(9));
    // Has to stay ahead of the lookups that follow, which log errors.
    EXPECT_TRUE(log.Lines().empty());

    // A failed lookup still returns a usable object: reads give 0 and writes are lost, so the
    // caller needs no null check.
    IntVariable missing = a->GetInt("nope");
    EXPECT_TRUE(missing.IsDetached());
    EXPECT_TRUE(log.Contains("missing variable \"nope\" of type int", LogLevel::Error));
    missing.Set(3);
    EXPECT_EQ(a->GetInt("nope").Get(), 0);  // the write went nowhere
    // Lookup is by name and type: an int is not a text.
    EXPECT_TRUE(a->GetString("score").IsDetached());
    EXPECT_TRUE(log.Contains("there is a int of that name"));
}

TEST_F(StateMachineTest, ActionsSetAndAddVariablesAndStoreResults) {
    globals.Declare("total", Value(10));
    // The actions run from top to bottom and each sees the results of those before it. n goes from
    // 1 to 5, total from 10 to 15, f from 0.5 to 5.5, and r becomes 2 * 5 = 10. Moving the first
    // add below the others would change all of these results except n. The object variable is set
    // by name and finds the machine's own object, called Machine.
    StateMachine* m = Run(R"(
        <datamodel><data id="n" type="int" value="1"/><data id="f" type="float" value="0.5"/>
          <data id="t" type="text"/><data id="r" type="int"/><data id="self" type="object"/></datamodel>
        <state id="S"><onentry>
          <set var="t" value="hi"/><add var="n" value="4"/><add var="total" from="n"/><add var="f" from="n"/>
          <set var="self" value="Machine"/>
          <call op="Twice" result="r"><arg var="n"/></call>
          <call target="self" op="Pick"><arg var="self"/></call>
        </onentry></state>)");
    EXPECT_EQ(m->GetString("t").Get(), "hi");
    EXPECT_EQ(m->GetInt("n").Get(), 5);
    EXPECT_EQ(m->GetInt("total").Get(), 15);
    EXPECT_FLOAT_EQ(m->GetFloat("f").Get(), 5.5f);
    EXPECT_EQ(m->GetInt("r").Get(), 10);
    // Twice returns its result without recording a call, so Pick is the single entry.
    EXPECT_EQ(probe->calls, (V{"Pick:Machine"}));
}

TEST_F(StateMachineTest, AFailingActionIsLoggedAndTheMachineGoesOn) {
    // Four calls fail in different ways: wrong argument type, exception from the operation,
    // unknown operation, unknown object. The loader accepts them because none names a component,
    // so they come to light when they run. The fifth call shows that the rest of the entry list is
    // still carried out.
    StateMachine* m = Run(R"(
        <state id="A"><onentry>
            <call op="Say"><arg type="int" value="1"/></call>
            <call op="Fail"/>
            <call op="Nothing"/>
            <call path="NoSuchObject" op="Say"><arg type="text" value="x"/></call>
            <call op="Say"><arg type="text" value="still here"/></call>
          </onentry><transition event="Go" target="B"/></state>
        <state id="B"/>)");
    EXPECT_EQ(probe->calls, (V{"Say:still here"}));
    EXPECT_TRUE(log.Contains("Machine/StateMachine: <call> at inline.xml:3 in state \"A\" failed: Probe.Say cannot take (int)"));
    EXPECT_TRUE(log.Contains("failed: probe failure"));
    EXPECT_TRUE(log.Contains("no component of Machine has an operation Nothing"));
    EXPECT_TRUE(log.Contains("no active scene object \"NoSuchObject\""));
    // The failures have not blocked the machine, which still reacts to events.
    m->SendEvent("Go");
    EXPECT_EQ(m->CurrentState(), "B");
}

// Sends events from inside an action, as a panel callback fired from a graph call would.
struct Relay : Component {
    Handle<StateMachine> machine;
    std::vector<std::string>* journal = nullptr;
    void Fire(const std::string& e) {
        machine->SendEvent(e);
        // Notes the state right after SendEvent returns. If the event were handled inside the
        // call, the note would name the next state instead of the one whose actions are running.
        journal->push_back("sent " + e + " in " + std::string(machine->CurrentState()));
    }
};

TEST_F(StateMachineTest, EventsFromActionsWaitUntilTheEntryActionsAreDone) {
    // Registered before the graph runs, so that its calls find the operation.
    ops.Type<Relay>("Relay").Op("Fire", &Relay::Fire);
    std::vector<std::string> journal;
    GameObject* g = engine.CreateObject("M");
    // Built by hand and not with Run, because the relay must be attached and an event sent before
    // the machine's first frame.
    auto* m = g->AddComponent<StateMachine>();
    auto* relay = g->AddComponent<Relay>();
    relay->machine = m;
    relay->journal = &journal;
    probe = g->AddComponent<fsmtest::Probe>();
    // B sends One and Two from its entry actions but has a transition for One alone; Two is
    // answered by C. The test ends in D just when both events wait their turn in the order sent.
    m->SetGraph(Parse(R"(<scxml version="1">
        <state id="A"><onentry><call op="Say"><arg type="text" value="A"/></call></onentry>
          <transition event="Go" target="B"/></state>
        <state id="B"><onentry>
            <call op="Fire"><arg type="text" value="One"/></call>
            <call op="Fire"><arg type="text" value="Two"/></call>
            <call op="Say"><arg type="text" value="B done"/></call>
          </onentry><transition event="One" target="C"/></state>
        <state id="C"><onentry><call op="Say"><arg type="text" value="C"/></call></onentry>
          <transition event="Two" target="D"/></state>
        <state id="D"/></scxml>)"));
    m->SendEvent("Go");  // before Start: waits, then runs after the initial state's entry
    // Neither SetGraph nor the event enters a state before the first frame.
    EXPECT_TRUE(m->CurrentState().empty());
    Frames(1);
    // Both notes say B, so neither event was handled while B's actions were running.
    EXPECT_EQ(journal, (V{"sent One in B", "sent Two in B"}));
    // "B done" comes before "C" although One was sent earlier: the entry list of B is finished
    // first, then One leads to C, and Two leads on to D.
    EXPECT_EQ(probe->calls, (V{"Say:A", "Say:B done", "Say:C"}));
    EXPECT_EQ(m->CurrentState(), "D");
}

// A list of texts and a 2D position reach an operation as literals and through variables.
TEST_F(StateMachineTest, TextListsAndPositionsArePassedAsArguments) {
    // Text lists are split at the bar and the spaces around it are dropped, so "Obs | Distention"
    // arrives as two clean names. A list declared without a value is empty. The variable at is
    // changed between two calls, and each call gets the value it holds at that moment.
    Run(R"(<datamodel><data id="frames" type="text[]" value="Obs | Distention"/>
            <data id="at" type="vector2" value="-12.5, 40"/><data id="none" type="text[]"/></datamodel>
        <state id="A"><onentry>
            <call op="Frames"><arg type="text" value="Necrosis"/><arg type="text[]" value="Distention|Necrosis"/></call>
            <call op="Frames"><arg type="text" value="Phase"/><arg var="frames"/></call>
            <call op="Frames"><arg type="text" value="Empty"/><arg var="none"/></call>
            <call op="Mark"><arg type="int" value="7"/><arg type="vector2" value="120,-40"/></call>
            <call op="Mark"><arg type="int" value="8"/><arg var="at"/></call>
            <set var="at" value="1, 2"/><call op="Mark"><arg type="int" value="9"/><arg var="at"/></call>
        </onentry></state>)");
    // Frames joins its heading and names with bars, so the empty list leaves the bare heading.
    // Coordinates show six decimals because Mark uses std::to_string.
    EXPECT_EQ(probe->calls, (V{"Frames:Necrosis|Distention|Necrosis", "Frames:Phase|Obs|Distention", "Frames:Empty",
                               "Mark:7@120.000000,-40.000000", "Mark:8@-12.500000,40.000000", "Mark:9@1.000000,2.000000"}));
}

TEST_F(StateMachineTest, DelayedSendsRunOnEngineTimeAndCanBeCancelled) {
    // Three timers start on entering A: Late at 1 s, Early at 0.5 s, and Never at 0.2 s, which the
    // cancel action removes by its id in the same entry list.
    StateMachine* m = Run(R"(
        <state id="A"><onentry>
            <send event="Late" delay="1s"/><send event="Early" delay="500ms"/>
            <send event="Never" delay="0.2s" id="t"/><cancel sendid="t"/>
          </onentry>
          <transition event="Never" target="Wrong"/><transition event="Early" target="B"/></state>
        <state id="B"><transition event="Late" target="C"/></state>
        <state id="C"/><state id="Wrong"/>)");
    // Past the 0.2 s of the cancelled send; had it fired, the machine would be in Wrong.
    engine.RunFor(0.4f);
    EXPECT_EQ(m->CurrentState(), "A");
    engine.RunFor(0.2f);
    // At 0.6 s Early has arrived. Late keeps running although the state that sent it has been
    // left.
    EXPECT_EQ(m->CurrentState(), "B");
    engine.RunFor(0.3f);
    EXPECT_EQ(m->CurrentState(), "B");
    engine.RunFor(0.2f);
    // 0.4 + 0.2 + 0.3 + 0.2 makes 1.1 s, so Late has fired, after still being pending at 0.9 s.
    EXPECT_EQ(m->CurrentState(), "C");
}

TEST_F(StateMachineTest, SendsReachOtherMachinesAndAnyStateTransitionsStayPut) {
    // The top-level transition has no target: it runs its actions in whatever state the machine is
    // and neither leaves nor enters one.
    StateMachine* receiver = Run(R"(
        <datamodel><data id="hits" type="int"/></datamodel>
        <transition event="Hit"><add var="hits" value="1"/></transition>
        <state id="Idle"><transition event="Ping" target="Pinged"/></state>
        <state id="Pinged"/>)", "Receiver");
    // The sender's graph refers to peer, so the variable must exist before that graph is parsed,
    // and the receiver must be running before events are sent to it.
    globals.Declare("peer", Value(&receiver->gameObject()));
    StateMachine* sender = Run(R"(
        <state id="S"><onentry><send target="peer" event="Hit"/><send target="peer" event="Ping"/>
          <send target="peer" event="Hit"/></onentry></state>)", "Sender");
    (void)sender;
    EXPECT_EQ(receiver->CurrentState(), "Pinged");
    // The first Hit arrives in Idle, then Ping moves the machine, and the second Hit arrives in
    // Pinged; together they make 2.
    EXPECT_EQ(receiver->GetInt("hits").Get(), 2);  // handled in both states, without leaving them
}

// A top-level transition is tried only after the current state's own: in a state with its own
// transition on the event, that one wins; elsewhere, or when its condition fails, the top-level one.
TEST_F(StateMachineTest, AStatesOwnTransitionWinsOverATopLevelOneOnTheSameEvent) {
    struct Case {
        const char* to;  // the state entered before "Help"; empty: stay in the first state
        const char* after;
    };
    // Start has no transition for Help, so the top-level one applies. HasOwn answers with its own.
    // Closed has one whose condition is false, so the search goes on to the top level.
    const Case cases[] = {{"", "Top"}, {"ToOwn", "Own"}, {"ToClosed", "Top"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        StateMachine* m = Run(R"(
            <transition event="Help" target="Top"/>
            <state id="Start"><transition event="ToOwn" target="HasOwn"/><transition event="ToClosed" target="Closed"/></state>
            <state id="HasOwn"><transition event="Help" target="Own"/></state>
            <state id="Closed"><transition event="Help" cond="false" target="Own"/></state>
            <state id="Own"/><state id="Top"/>)");
        // The empty name means that no event is sent first, which leaves the machine in Start.
        if (*c.to) m->SendEvent(c.to);
        m->SendEvent("Help");
        EXPECT_EQ(m->CurrentState(), c.after);
    }
}

TEST_F(StateMachineTest, AGraphSetAtRunTimeStartsAtOnceWithItsVariables) {
    StateMachine* m = Run(R"(<state id="Old"/>)");
    // The machine is already running here, so the new graph is entered inside SetGraph and no
    // frame is needed before the checks. The initial attribute selects Two, although One is listed
    // first.
    m->SetGraph(Parse(R"(<scxml version="1" initial="Two"><datamodel><data id="k" type="int" value="4"/></datamodel>
                           <state id="One"/><state id="Two"/></scxml>)"));
    EXPECT_EQ(m->CurrentState(), "Two");
    EXPECT_EQ(m->GetInt("k").Get(), 4);
}

}  // namespace
