/*
 * Feeds faulty graphs to the loader and checks that each error carries the right file, line and
 * wording. The first test parses text directly and reads the loader's error list; the second goes
 * through StateMachine::LoadGraph with a file on disk, where the same errors end up in the log and
 * the machine stays without a graph. The third turns to the file of global variables: which names
 * and types the project declares, and how a duplicate is reported. The loader is given the globals
 * and the operation registry, since several checks need to know the existing variables and
 * operations.
 */
#include "FsmFixture.h"

#include <fstream>

#include "support/TempDir.h"

using namespace engine;

namespace {

class GraphLoaderTest : public fsmtest::FsmTest {};

TEST_F(GraphLoaderTest, ContentErrorsNameTheLineWhatWasExpectedAndTheFix) {
    struct Case {
        // The graph text; its line breaks are placed so that the fault falls on the line given
        // below.
        const char* xml;
        int line;
        // Part of the message that must appear, not the whole of it.
        const char* message;
    };
    const Case cases[] = {
        {"<scxml version=\"1\">\n<state id=\"A\">\n</scxml>", 3, "not well-formed XML"},
        {"<graph version=\"1\"/>", 1, "the root element is <graph>; expected <scxml>"},
        {"<scxml>\n<state id=\"A\"/></scxml>", 1, "has no version; add version=\"1\""},
        {"<scxml version=\"2\"><state id=\"A\"/></scxml>", 1, "format version \"2\" is not readable here"},
        {"<scxml version=\"1\"/>", 1, "the graph has no states"},
        {"<scxml version=\"1\" initial=\"X\"><state id=\"A\"/></scxml>", 1, "initial state \"X\" does not exist"},
        {"<scxml version=\"1\">\n<state id=\"A\"/>\n<state id=\"A\"/></scxml>", 3, "state id \"A\" is used twice"},
        {"<scxml version=\"1\">\n<state id=\"A\">\n  <transition event=\"E\" target=\"Bee\"/>\n</state></scxml>", 3,
         "transition target \"Bee\" is not a state of this graph"},
        {"<scxml version=\"1\"><state id=\"A\">\n<transition/></state></scxml>", 2, "without an event needs a target"},
        {"<scxml version=\"1\"><state id=\"A\">\n<state id=\"B\"/></state></scxml>", 2,
         "<state> inside <state>; expected <onentry> or <transition>"},
        {"<scxml version=\"1\"><state id=\"A\"><onentry>\n<jump/></onentry></state></scxml>", 2, "<jump> is not an action"},
        {"<scxml version=\"1\"><state id=\"A\" colour=\"red\"/></scxml>", 1,
         "unknown attribute \"colour\"; expected one of: id"},
        {"<scxml version=\"1\"><state id=\"A\"><onentry>\n<set var=\"nope\" value=\"1\"/></onentry></state></scxml>", 2,
         "unknown variable \"nope\"; declare it in <datamodel> or in graphs/globals.xml"},
        {"<scxml version=\"1\"><datamodel>\n<data id=\"n\" type=\"int\" value=\"ten\"/></datamodel><state id=\"A\"/></scxml>", 2,
         "\"ten\" is not a int value; write a whole number"},
        {"<scxml version=\"1\"><datamodel>\n<data id=\"n\" type=\"number\"/></datamodel><state id=\"A\"/></scxml>", 2,
         "type \"number\" is unknown"},
        {"<scxml version=\"1\"><state id=\"A\"><onentry>\n<call op=\"Say\"><arg value=\"x\"/></call></onentry></state></scxml>",
         2, "<arg> needs a type"},
        {"<scxml version=\"1\"><state id=\"A\"><onentry>\n<send event=\"E\" delay=\"soon\"/></onentry></state></scxml>", 2,
         "delay \"soon\" is not a time"},
        {"<scxml version=\"1\"><datamodel><data id=\"t\" type=\"text\"/></datamodel><state id=\"A\">\n"
         "<transition event=\"E\" cond=\"t > 2\" target=\"A\"/></state></scxml>",
         2, "cannot compare a text with a int"},
        {"<scxml version=\"1\"><state id=\"A\">\n<transition event=\"E\" cond=\"a b c d\" target=\"A\"/></state></scxml>", 2,
         "expected one comparison"},
        {"<scxml version=\"1\"><state id=\"A\"><onentry>\n<call component=\"Probe\" op=\"Say\"><arg type=\"int\" value=\"1\"/>"
         "</call></onentry></state></scxml>",
         2, "Probe.Say cannot take (int); expected (text)"},
        {"<scxml version=\"1\"><state id=\"A\"><onentry>\n<call component=\"Probe\" op=\"Mark\"><arg type=\"int\" value=\"1\"/>"
         "<arg type=\"vector2\" value=\"12\"/></call></onentry></state></scxml>",
         2, "\"12\" is not a vector2 value; write two numbers separated by a comma"},
        {"<scxml version=\"1\"><state id=\"A\"><onentry>\n<call component=\"Probe\" op=\"Frames\"><arg type=\"text\" value=\"H\"/>"
         "<arg type=\"text\" value=\"a|b\"/></call></onentry></state></scxml>",
         2, "Probe.Frames cannot take (text, text); expected (text, text[])"},
        {"<scxml version=\"1\"><state id=\"A\"><onentry>\n<call component=\"Probe\" op=\"Sing\"/></onentry></state></scxml>", 2,
         "Probe has no operation Sing"},
        {"<scxml version=\"1\"><datamodel><data id=\"s\" type=\"text\"/></datamodel><state id=\"A\"><onentry>\n"
         "<add var=\"s\" value=\"1\"/></onentry></state></scxml>",
         2, "<add> works on int and float variables"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // A new loader for each case, so the first error in its list belongs to this text.
        GraphLoader loader(&globals, &ops);
        EXPECT_EQ(loader.Parse(c.xml, "graphs/Bad.xml"), nullptr);
        // Stops the test if no error was recorded, because front() on an empty list is undefined.
        ASSERT_FALSE(loader.errors().empty());
        // Just the first error is compared; further ones caused by the same fault do not matter
        // here.
        const GraphError& e = loader.errors().front();
        EXPECT_EQ(e.line, c.line);
        EXPECT_NE(e.message.find(c.message), std::string::npos) << e.ToString();
        // rfind with start position 0 can match at the very beginning and nowhere else, so this
        // checks that the text starts with file, line and colon.
        EXPECT_EQ(e.ToString().rfind("graphs/Bad.xml:" + std::to_string(c.line) + ": ", 0), 0u);
    }
}

TEST_F(GraphLoaderTest, ABrokenGraphFileIsLoggedAndNeverRuns) {
    wardtest::TempDir dir;
    // The temporary folder starts without a graphs folder, and an output stream does not create
    // one.
    std::filesystem::create_directories(dir.path() / "graphs");
    std::ofstream(dir.path() / "graphs" / "Broken.xml") << "<scxml version=\"1\">\n<state id=\"A\">\n"
                                                            "<transition event=\"Go\" target=\"Nowhere\"/>\n"
                                                            "<onentry><bogus/></onentry></state></scxml>";
    // The name "graphs/Broken" is looked up below this root, with .xml added.
    engine.resources().SetRoot(dir.path());
    GameObject* g = engine.CreateObject("M");
    auto* m = g->AddComponent<StateMachine>();
    EXPECT_FALSE(m->LoadGraph("graphs/Broken"));
    EXPECT_TRUE(log.Contains("graphs/Broken.xml:3: transition target \"Nowhere\"", LogLevel::Error));
    // The second fault is logged too: the loader goes on after the first error and gives the count
    // of 2 at the end.
    EXPECT_TRUE(log.Contains("graphs/Broken.xml:4: <bogus> is not an action", LogLevel::Error));
    EXPECT_TRUE(log.Contains("graphs/Broken.xml: graph not loaded (2 error(s))", LogLevel::Error));
    // A frame and an event would start and move a machine that had a graph; here both must leave
    // it without graph and state.
    Frames(1);
    m->SendEvent("Go");
    EXPECT_EQ(m->graph(), nullptr);
    EXPECT_TRUE(m->CurrentState().empty());
    // A file that does not exist gets its own message, different from the one for a file with
    // errors.
    EXPECT_FALSE(m->LoadGraph("graphs/Absent"));
    EXPECT_TRUE(log.Contains("graph \"graphs/Absent\" not found"));
}

// The expected names are those the game and its graphs share, so renaming or retyping one in
// graphs/globals.xml has to be matched here.
TEST_F(GraphLoaderTest, TheProjectGlobalsFileDeclaresTheSharedVariables) {
    // Loaded from the engine's content folder when the globals are first used.
    struct Case {
        const char* name;
        ValueType type;
    };
    const Case cases[] = {{"gameManager", ValueType::Object}, {"flowManager", ValueType::Object},
                          {"currentScore", ValueType::Int},   {"totalScore", ValueType::Int},
                          {"currentScenario", ValueType::Int}, {"dialogState", ValueType::Int},
                          {"loginDone", ValueType::Bool},     {"playerName", ValueType::String},
                          {"playerNum", ValueType::Int}};
    for (const Case& c : cases) {
        auto v = globals.Find(c.name);
        // Ends the test at a missing name, since the next check reads the type through v.
        ASSERT_TRUE(v) << c.name;
        EXPECT_EQ(v->type(), c.type) << c.name;
    }
    // Built without globals and registry, which this text does not need.
    GraphLoader loader;
    EXPECT_FALSE(loader.ParseGlobals("<globals version=\"1\">\n<data id=\"x\" type=\"int\"/>\n<data id=\"x\" type=\"int\"/>"
                                     "</globals>",
                                     "graphs/globals.xml"));
    // Exactly one error is expected, and the check also guards the index below.
    ASSERT_EQ(loader.errors().size(), 1u);
    EXPECT_EQ(loader.errors()[0].line, 3);
}

}  // namespace
