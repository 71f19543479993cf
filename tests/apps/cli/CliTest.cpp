#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TempDir.h"

namespace {

struct Result {
    int status;
    std::string out;
};

// Runs wardsim with a private data directory; stderr is discarded.
Result Wardsim(const wardtest::TempDir& data, const std::string& args) {
    std::string cmd = "WARDSIM_DATA_DIR='" + data.path().string() + "' " WARDSIM_BINARY " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(WardsimCli, HeadlessRunPrintsTheFinalStateAsJson) {
    wardtest::TempDir data;
    Result r = Wardsim(data, "run --headless --frames 30 --dt 0.02");
    ASSERT_EQ(r.status, 0) << r.out;
    auto state = nlohmann::json::parse(r.out);
    EXPECT_EQ(state["frames"], 31);  // the managers' first frame, then 30
    EXPECT_NEAR(state["time"].get<double>(), 0.6, 1e-5);
    EXPECT_EQ(state["scene"], "Menu");
    EXPECT_TRUE(state.contains("scene"));
    // The global state-machine variables are members, with their types.
    EXPECT_EQ(state["currentScore"], 0);
    EXPECT_EQ(state["totalScore"], 0);
    EXPECT_EQ(state["loginDone"], false);
    EXPECT_EQ(state["gameManager"], "GameManager");
    EXPECT_EQ(state["flowManager"], "ScenarioFlowManager");
    EXPECT_TRUE(state["attempt"].is_array());
}

TEST(WardsimCli, BadArgumentsExitWithStatusTwo) {
    wardtest::TempDir data;
    EXPECT_EQ(Wardsim(data, "run --headless --scene NoSuchScene").status, 2);
    EXPECT_EQ(Wardsim(data, "run --headless --dt 0").status, 2);
    EXPECT_NE(Wardsim(data, "run --headless --script /no/such/file").status, 0);
}

TEST(WardsimCli, SettingsShowWhetherTheFieldKeyIsSetButNeverItsValue) {
    wardtest::TempDir data;
    data.Write("settings.json", R"({"fieldKey": "QWERTYUIOPASDFGH", "roomHost": "rooms.example.edu"})");
    Result r = Wardsim(data, "settings");
    ASSERT_EQ(r.status, 0);
    auto s = nlohmann::json::parse(r.out);
    EXPECT_EQ(s["fieldKey"], "set");
    EXPECT_EQ(s["roomHost"], "rooms.example.edu");
    EXPECT_EQ(r.out.find("QWERTYUIOPASDFGH"), std::string::npos);
}

TEST(WardsimCli, DocPrintsTheDictionaryOrTheParseError) {
    wardtest::TempDir data;
    data.Write("q.xml", "<?xml version=\"1.0\"?>\n<Quizzes><Quiz><ID>1</ID><Option>A</Option><Option/></Quiz>"
                        "<Quiz><ID>2</ID></Quiz></Quizzes>\n");
    data.Write("bad.xml", "<Quizzes>\n<Quiz>\n</Quizzes>\n");
    Result ok = Wardsim(data, "doc " + (data / "q.xml").string());
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, R"({"Quiz":[{"ID":"1","Option":["A",""]},{"ID":"2"}]})" "\n");
    // Bytes that are not UTF-8 are shown replaced, not a crash (found by fuzzing).
    data.Write("latin1.xml", "<r><Name>Jos\xe9</Name></r>");
    Result latin1 = Wardsim(data, "doc " + (data / "latin1.xml").string());
    EXPECT_EQ(latin1.status, 0);
    EXPECT_EQ(latin1.out, "{\"Name\":\"Jos\xef\xbf\xbd\"}\n");
    Result bad = Wardsim(data, "doc " + (data / "bad.xml").string());
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.out.empty());
}

// The project's own content must check; a broken copy must fail and say where.
TEST(WardsimCli, CheckPassesOnTheContentAndNamesProblemsInABrokenCopy) {
    wardtest::TempDir data;
    Result ok = Wardsim(data, "check --content " WARDSIM_CONTENT_DIR);
    EXPECT_EQ(ok.status, 0) << ok.out;

    wardtest::TempDir content;
    std::filesystem::copy(WARDSIM_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
    std::string graph = content.Read("graphs/Example.xml");
    auto replace = [&](const std::string& from, const std::string& to) {
        auto at = graph.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        graph.replace(at, from.size(), to);
    };
    replace("op=\"ShowDialog_Nurse_Next_NoBack\"", "op=\"ShowDialog_Nurse_Next\"");
    replace("<arg type=\"int\" value=\"1\"/>", "<arg type=\"int\" value=\"9\"/>");
    content.Write("graphs/Example.xml", graph);
    Result bad = Wardsim(data, "check --content " + content.path().string());
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("graphs/Example.xml:"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("no operation ShowDialog_Nurse_Next(text)"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("quiz 9 cannot be shown from XML/Example_Quiz"), std::string::npos) << bad.out;
}

// A scenario must offer its maximum on every path, and every picture its quizzes name must be
// in its atlas; each problem names the file and line.
TEST(WardsimCli, CheckFollowsTheOfferedPointsAndThePicturesOfAScenario) {
    wardtest::TempDir data, content;
    std::filesystem::copy(WARDSIM_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
    auto edit = [&](const std::string& file, const std::string& from, const std::string& to) {
        std::string text = content.Read(file);
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        content.Write(file, text.replace(at, from.size(), to));
    };
    // The lung exercise's retry offers 5 more, its wrong tries are scored under another name
    // than its right one, and the last quiz offers nothing.
    edit("graphs/NS1A.scxml", "<transition cond=\"lungLeft &gt; 0\" target=\"S4_LungsRetry\"/>",
         "<transition cond=\"lungLeft &gt; 0\" target=\"S4_LungsRetry\"><call op=\"AddTotalScore\" target=\"flowManager\">"
         "<arg type=\"int\" value=\"5\"/></call></transition>");
    edit("graphs/NS1A.scxml", "<arg type=\"text\" value=\"lungs\"/><arg type=\"bool\" value=\"false\"/>",
         "<arg type=\"text\" value=\"lung\"/><arg type=\"bool\" value=\"false\"/>");
    edit("graphs/NS1A.scxml", "op=\"ShowQuiz_FullFlow\" target=\"flowManager\"><arg type=\"int\" value=\"12\"/>",
         "op=\"ShowQuiz_NoFlow\" target=\"flowManager\"><arg type=\"int\" value=\"12\"/>");
    edit("art/NS1AAtlas.json", "\"abg_result\"", "\"abg_report\"");
    Result bad = Wardsim(data, "check --content " + content.path().string());
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("state \"S4_Lungs\" is reached with 70 points offered coming from \"S4_D1\" but 75 coming from "
                           "\"S4_LungsRetry\""),
              std::string::npos) << bad.out;
    for (const char* name : {"\"lung\"", "\"lungs\""})
        EXPECT_NE(bad.out.find(std::string("after exercise ") + name + " was scored on some paths but not on others"),
                  std::string::npos) << bad.out;
    // Quizzes 1 to 11 and the one exercise every path scores.
    EXPECT_NE(bad.out.find("shows the summary with 120 points offered, but the scenario's maximum is 140"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("XML/NS1A_Quiz.xml:"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("names the picture \"abg_result\", which the scene atlas art/NS1AAtlas does not have"), std::string::npos)
        << bad.out;
    for (const char* where : {"graphs/NS1A.scxml:", "XML/NS1A_Quiz.xml:"}) EXPECT_NE(bad.out.find(where), std::string::npos) << where;
}

// An exercise's words and numbers are content: each fault in a copy of the document is named
// with the document and the entry.
TEST(WardsimCli, CheckHoldsEachExerciseDocumentAgainstWhatItsSceneReads) {
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"<Spot3>-80 10</Spot3>", "<Spot3>left</Spot3>", "LungExercise/Spot3: \"left\" is not a position"},
        {"<Order1>1 2 4 3 5 6</Order1>", "<Order1>1 2 2 3 5 6</Order1>", "LungExercise/Order1: must name each of the spots 1 to 6 once"},
        {"<Order2>2 1 3 4 6 5</Order2>", "<Order2>1 2 4 3 5 6</Order2>", "LungExercise/Order2: must start at spot 2"},
        {"<DoneButton>Done</DoneButton>", "", "BedExercise/DoneButton: missing"},
        {"<Caption>ECG electrodes</Caption>", "<Caption></Caption>", "MonitoringExercise/Device2/Caption: empty"},
        {"</ABGExercise>", "", "not well-formed: line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        wardtest::TempDir data, content;
        std::filesystem::copy(WARDSIM_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
        std::string doc = content.Read("XML/NS1A_Exercises.xml");
        auto at = doc.find(c.from);
        ASSERT_NE(at, std::string::npos);
        content.Write("XML/NS1A_Exercises.xml", doc.replace(at, std::string(c.from).size(), c.to));
        Result bad = Wardsim(data, "check --content " + content.path().string());
        EXPECT_EQ(bad.status, 1);
        EXPECT_NE(bad.out.find(c.expected), std::string::npos) << bad.out;
        EXPECT_NE(bad.out.find("XML/NS1A_Exercises.xml"), std::string::npos) << bad.out;
    }
}

TEST(WardsimCli, GraphPrintsDotText) {
    wardtest::TempDir data;
    Result r = Wardsim(data, "graph Example --content " WARDSIM_CONTENT_DIR);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("digraph \"Example\" {", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\"Intro\" -> \"Quiz\" [label=\"NextAction\"];"), std::string::npos) << r.out;
    EXPECT_EQ(Wardsim(data, "graph NoSuchGraph --content " WARDSIM_CONTENT_DIR).status, 1);
}

// A script can call an operation as a graph does, and the widget tree shows what opened.
TEST(WardsimCli, ScriptCallsOpenPanelsThatTheUiDumpShows) {
    wardtest::TempDir data;
    data.Write("line.txt", "call flowManager ShowDialog_Doctor_End_NoBack \"Start the nebuliser, please.\"\n"
                           "wait 3\n"
                           "expect-var dialogState 2\n");
    Result r = Wardsim(data, "run --headless --dump-ui --script " + (data / "line.txt").string());
    ASSERT_EQ(r.status, 0) << r.out;
    auto state = nlohmann::json::parse(r.out);
    bool shown = false;
    for (auto& w : state["ui"])
        if (w["text"] == "Start the nebuliser, please.") shown = true;
    EXPECT_TRUE(shown) << state["ui"].dump(1);
    data.Write("bad.txt", "call flowManager NoSuchOperation 1\n");
    EXPECT_EQ(Wardsim(data, "run --headless --script " + (data / "bad.txt").string()).status, 1);
}

}  // namespace
