/*
 * Runs the wardsim program as a child process and judges it from outside, by its exit status and
 * by the text it prints. A test makes temporary directories, writes or damages documents in them,
 * then calls Wardsim, which goes through the shell and returns a Result. The content tests copy
 * the project's content, change one or a few exact strings in the copy and expect the check
 * command to report that fault, so they depend on the wording of the shipped documents. The
 * debrief tests first store a record and a matching attempt, then read the report back as text
 * through outside PDF tools.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TempDir.h"

namespace {

// The exit status and all of the standard output of one run. A status of -1 means the shell did
// not exit normally, so it cannot equal the 0, 1 or 2 the tests compare with.
struct Result {
    int status;
    std::string out;
};

// Runs wardsim with a private data directory; stderr is discarded.
Result Wardsim(const wardtest::TempDir& data, const std::string& args) {
    // The shell splits args into words, so a caller must quote any argument that holds spaces or
    // double quotes, as the debrief tests do. The variable assignment before the command applies
    // to this one run and leaves the test's own environment unchanged.
    std::string cmd = "WARDSIM_DATA_DIR='" + data.path().string() + "' " WARDSIM_BINARY " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    // The loop reads until fread returns 0, and only then is the pipe closed. Closing earlier
    // could cut off a program that is still writing. The byte count n is passed to append because
    // the buffer is not null-terminated.
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = pclose(p);
    // pclose returns a wait status, not an exit code, so it has to be unpacked: an exit with 2
    // arrives in another encoding and would not compare equal to 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(WardsimCli, HeadlessRunPrintsTheFinalStateAsJson) {
    wardtest::TempDir data;
    Result r = Wardsim(data, "run --headless --frames 30 --dt 0.02");
    ASSERT_EQ(r.status, 0) << r.out;
    auto state = nlohmann::json::parse(r.out);
    EXPECT_EQ(state["frames"], 31);  // the managers' first frame, then 30
    // 30 frames of 0.02 s make 0.6 s, so the extra first frame counted above adds no time. The
    // tolerance absorbs the rounding of many small additions.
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
    // Status 2 is for a command line that cannot be used, such as an unknown scene or a zero time
    // step. A failed check or an unreadable document gives 1 in the tests below.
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
    // The search covers the raw output, not just the fieldKey member, so the key printed under any
    // other name would fail here too.
    EXPECT_EQ(r.out.find("QWERTYUIOPASDFGH"), std::string::npos);
}

TEST(WardsimCli, DocPrintsTheDictionaryOrTheParseError) {
    wardtest::TempDir data;
    // This covers the three shapes of the conversion. Repeated elements become an array, an
    // element that occurs once stays a plain string, and the empty Option becomes an empty string
    // that keeps its place after "A". The root's own name is left out of the output.
    data.Write("q.xml", "<?xml version=\"1.0\"?>\n<Quizzes><Quiz><ID>1</ID><Option>A</Option><Option/></Quiz>"
                        "<Quiz><ID>2</ID></Quiz></Quizzes>\n");
    data.Write("bad.xml", "<Quizzes>\n<Quiz>\n</Quizzes>\n");
    Result ok = Wardsim(data, "doc " + (data / "q.xml").string());
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, R"({"Quiz":[{"ID":"1","Option":["A",""]},{"ID":"2"}]})" "\n");
    // Bytes that are not UTF-8 are shown replaced, not a crash (found by fuzzing).
    data.Write("latin1.xml", "<r><Name>Jos\xe9</Name></r>");
    // In Latin-1 the byte e9 is a whole letter, but in UTF-8 it opens a longer sequence, which the
    // following "<" breaks off. The output holds ef bf bd in its place, the UTF-8 form of the
    // replacement character U+FFFD.
    Result latin1 = Wardsim(data, "doc " + (data / "latin1.xml").string());
    EXPECT_EQ(latin1.status, 0);
    EXPECT_EQ(latin1.out, "{\"Name\":\"Jos\xef\xbf\xbd\"}\n");
    data.Write("two.xml", "<Quizzes><Quiz><ID>1</ID></Quiz></Quizzes>\n<Quizzes/>\n");
    for (const char* file : {"bad.xml", "two.xml"}) {
        // One file has mismatched tags and the other a second root after a complete first one. In
        // both cases standard output must stay empty, so a caller that reads it never gets half a
        // dictionary.
        Result bad = Wardsim(data, "doc " + (data / file).string());
        EXPECT_EQ(bad.status, 1) << file;
        EXPECT_TRUE(bad.out.empty()) << file;
    }
}

// The project's own content must check; a broken copy must fail and say where.
TEST(WardsimCli, CheckPassesOnTheContentAndNamesProblemsInABrokenCopy) {
    wardtest::TempDir data;
    Result ok = Wardsim(data, "check --content " WARDSIM_CONTENT_DIR);
    EXPECT_EQ(ok.status, 0) << ok.out;
    // One line per scenario says what was checked.
    EXPECT_NE(("\n" + ok.out).find("\nNS1A: maximum 140, offered on every path; 12 quizzes, 2 exercises\n"), std::string::npos)
        << ok.out;

    wardtest::TempDir content;
    // The target directory already exists, so the content's entries land directly in it, and the
    // recursive option brings the subdirectories along. The shipped content itself is never
    // edited.
    std::filesystem::copy(WARDSIM_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
    std::string graph = content.Read("graphs/Example.xml");
    // Changes the first occurrence only, and only in memory; both edits reach the disk with the
    // single Write below. A failed assertion inside a lambda leaves the lambda, not the test, so a
    // missing string marks the test failed while the rest still runs.
    auto replace = [&](const std::string& from, const std::string& to) {
        auto at = graph.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        graph.replace(at, from.size(), to);
    };
    // The shortened name is looked up together with its argument types, so the expected message
    // names the call as ShowDialog_Nurse_Next(text).
    replace("op=\"ShowDialog_Nurse_Next_NoBack\"", "op=\"ShowDialog_Nurse_Next\"");
    replace("<arg type=\"int\" value=\"1\"/>", "<arg type=\"int\" value=\"9\"/>");
    content.Write("graphs/Example.xml", graph);
    // The copy has two independent faults and one run must report both, so the check may not stop
    // at the first.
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
    // Reads and writes the file on each call, so the two edits of the same graph build on each
    // other.
    auto edit = [&](const std::string& file, const std::string& from, const std::string& to) {
        std::string text = content.Read(file);
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        content.Write(file, text.replace(at, from.size(), to));
    };
    // The lung exercise's retry offers 5 more and the last quiz offers nothing.
    edit("graphs/NS1A.scxml", "<transition cond=\"lungLeft &gt; 0\" target=\"S4_LungsRetry\"/>",
         "<transition cond=\"lungLeft &gt; 0\" target=\"S4_LungsRetry\"><call op=\"AddTotalScore\" target=\"flowManager\">"
         "<arg type=\"int\" value=\"5\"/></call></transition>");
    // The no-flow form of the call offers no points. Twelve quizzes and two exercises at 10 points
    // each make 140, so without quiz 12 the summary is reached with 130.
    edit("graphs/NS1A.scxml", "op=\"ShowQuiz_FullFlow\" target=\"flowManager\"><arg type=\"int\" value=\"12\"/>",
         "op=\"ShowQuiz_NoFlow\" target=\"flowManager\"><arg type=\"int\" value=\"12\"/>");
    // The name is changed in the atlas and not in the quiz, so the fault is reported at the quiz
    // line that still asks for the old name.
    edit("art/NS1AAtlas.json", "\"abg_result\"", "\"abg_report\"");
    Result bad = Wardsim(data, "check --content " + content.path().string());
    EXPECT_EQ(bad.status, 1);
    // Two ways into one state must bring the same number of offered points. The first arrival
    // brings 70; the way through the retry adds 5 and comes back with 75. The 130 expected at the
    // summary shows that the walk goes on with the first figure.
    EXPECT_NE(bad.out.find("state \"S4_Lungs\" is reached with 70 points offered coming from \"S4_D1\" but 75 coming from "
                           "\"S4_LungsRetry\""),
              std::string::npos) << bad.out;
    // Quizzes 1 to 11 and the two exercises.
    EXPECT_NE(bad.out.find("shows the summary with 130 points offered, but the scenario's maximum is 140"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("XML/NS1A_Quiz.xml:"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("names the picture \"abg_result\", which the scene atlas art/NS1AAtlas does not have"), std::string::npos)
        << bad.out;
    for (const char* where : {"graphs/NS1A.scxml:", "XML/NS1A_Quiz.xml:"}) EXPECT_NE(bad.out.find(where), std::string::npos) << where;
}

// An exercise's words and numbers are content: each fault in a copy of the document is named
// with the document and the entry.
TEST(WardsimCli, CheckHoldsEachExerciseDocumentAgainstWhatItsSceneReads) {
    // One edit of the exercise document: the exact text to find, what replaces it, and a part of
    // the output that must follow. An empty replacement deletes the text.
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    };
    // The two order cases break different rules. "1 2 2 3 5 6" repeats 2 and lacks 4, so it does
    // not name each spot once. "1 2 4 3 5 6" names each spot once but starts at 1, where the
    // second order must start at 2. A deleted element is reported as missing, one without text as
    // empty.
    const Case cases[] = {
        {"<Spot3>-80 10</Spot3>", "<Spot3>left</Spot3>", "LungExercise/Spot3: \"left\" is not a position"},
        {"<Order1>1 2 4 3 5 6</Order1>", "<Order1>1 2 2 3 5 6</Order1>", "LungExercise/Order1: must name each of the spots 1 to 6 once"},
        {"<Order2>2 1 3 4 6 5</Order2>", "<Order2>1 2 4 3 5 6</Order2>", "LungExercise/Order2: must start at spot 2"},
        {"<DoneButton>Done</DoneButton>", "", "BedExercise/DoneButton: missing"},
        {"<Caption>ECG electrodes</Caption>", "<Caption></Caption>", "MonitoringExercise/Device2/Caption: empty"},
        {"</ABGExercise>", "", "not well-formed: line"},
    };
    // Each case gets its own copy of the content, so that a fault from one case cannot satisfy the
    // expectation of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        wardtest::TempDir data, content;
        std::filesystem::copy(WARDSIM_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
        std::string doc = content.Read("XML/NS1A_Exercises.xml");
        auto at = doc.find(c.from);
        // If the shipped wording changes, this stops the test instead of running the check on an
        // unedited copy. It ends the whole test, so the remaining cases are not run.
        ASSERT_NE(at, std::string::npos);
        content.Write("XML/NS1A_Exercises.xml", doc.replace(at, std::string(c.from).size(), c.to));
        Result bad = Wardsim(data, "check --content " + content.path().string());
        EXPECT_EQ(bad.status, 1);
        EXPECT_NE(bad.out.find(c.expected), std::string::npos) << bad.out;
        EXPECT_NE(bad.out.find("XML/NS1A_Exercises.xml"), std::string::npos) << bad.out;
    }
}

// The lupus exercises' right answers must name their pieces, and every right hotspot marker
// needs its finding, or a student would see an empty panel.
TEST(WardsimCli, CheckHoldsTheLupusRightAnswersToTheirPieces) {
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    };
    // These numbers count from 0, unlike the answers in the quiz document: six pieces are 0 to 5,
    // so 6 is the first one out of range. The first two cases reach the same rule from both sides,
    // by adding right marker 3 without a Finding and by renumbering the Finding that marker 4
    // needs.
    const Case cases[] = {
        {"<Correct>0 2 4</Correct>", "<Correct>0 2 4 3</Correct>", "HotSpotExercise/Correct: right marker 3 has no Finding"},
        {"<Marker>4</Marker>", "<Marker>5</Marker>", "HotSpotExercise/Correct: right marker 4 has no Finding"},
        {"<Answers>0 2 4</Answers>", "<Answers>0 2 6</Answers>", "PictureExercise/Answers: names 6, but there are only 0 to 5"},
        {"<Correct>0 1 3</Correct>", "<Correct>0 1 5</Correct>", "AssessmentExercise/Correct: names 5, but there are only 0 to 4"},
    };
    for (const Case& c : cases) {
        const char* from = c.from;
        const char* to = c.to;
        const char* expected = c.expected;
        SCOPED_TRACE(to);
        wardtest::TempDir data, content;
        std::filesystem::copy(WARDSIM_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
        std::string doc = content.Read("XML/NS1B_Exercises.xml");
        auto at = doc.find(from);
        ASSERT_NE(at, std::string::npos);
        content.Write("XML/NS1B_Exercises.xml", doc.replace(at, std::string(from).size(), to));
        Result bad = Wardsim(data, "check --content " + content.path().string());
        EXPECT_EQ(bad.status, 1);
        EXPECT_NE(bad.out.find(expected), std::string::npos) << bad.out;
    }
}

// The pre-brief is content too: its items must be in the quiz document, and a graph that asks
// for it must have it.
TEST(WardsimCli, CheckHoldsThePreBriefAgainstTheQuizzesAndTheGraph) {
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    };
    // The quiz document holds quizzes 1 to 12, so 13 is unknown, and taking 12 out of its section
    // leaves it in none. That last one is only a warning. An empty expected text means the edit
    // must cause no complaint that fails the check.
    const Case cases[] = {
        {"<Items>3 4</Items>", "<Items>3 4 13</Items>", "SectionList: quiz 13 is not in XML/NS1A_Quiz.xml"},
        {"<Rationale>Lung</Rationale>", "<Rationale>Lungs</Rationale>", "Exercise \"lungs\": no Exercise with ID \"Lungs\""},
        {"<Items>10 11 12</Items>", "<Items>10 11</Items>", "warning: quiz 12 of XML/NS1A_Quiz.xml is in no section"},
        {"<ExpectedMinutes>20</ExpectedMinutes>", "", "ExpectedMinutes: missing element \"ExpectedMinutes\""},
        {"<Brief>", "<Brief><Nothing/>", ""},  // an unknown element is no fault
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        wardtest::TempDir data, content;
        std::filesystem::copy(WARDSIM_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
        std::string doc = content.Read("XML/NS1A_Brief.xml");
        auto at = doc.find(c.from);
        ASSERT_NE(at, std::string::npos);
        content.Write("XML/NS1A_Brief.xml", doc.replace(at, std::string(c.from).size(), c.to));
        Result r = Wardsim(data, "check --content " + content.path().string());
        // The expected text itself decides the status: a case that expects a warning must still
        // exit with 0.
        bool warning = std::string(c.expected).find("warning") != std::string::npos;
        // The condition groups as (text is not empty and is not a warning) ? 1 : 0. For the empty
        // text the first character is the terminating zero, which counts as false and gives 0.
        EXPECT_EQ(r.status, *c.expected && !warning ? 1 : 0) << r.out;
        if (*c.expected) {
            EXPECT_NE(r.out.find(std::string("XML/NS1A_Brief.xml: ") + c.expected), std::string::npos) << r.out;
        }
    }
    wardtest::TempDir data, content;
    std::filesystem::copy(WARDSIM_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
    // The whole document goes, while the graph still asks for the pre-brief. The loop above only
    // edits text inside it, so this case stands apart.
    std::filesystem::remove(content / "XML/NS1A_Brief.xml");
    Result r = Wardsim(data, "check --content " + content.path().string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("XML/NS1A_Brief.xml is missing: the scenario would start without its pre-brief"), std::string::npos) << r.out;
}

// A quiz appended to the asthma quiz document.
std::string Quiz(const std::string& type, const std::string& options, const std::string& answer) {
    // The ID 99 lies outside the shipped 1 to 12, so the new quiz collides with none of them. The
    // answer comes in as finished markup, because some types take one Answer and others an
    // AnswerList. It all stays on one line, which keeps the line number in the expected messages
    // right.
    return "<Quiz><ID>99</ID><Hint>h</Hint><Type>" + type + "</Type><Question>q</Question><OptionList>" + options +
           "</OptionList>" + answer + "</Quiz>\n";
}
std::string Texts(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "<Option>option " + std::to_string(i) + "</Option>";
    return s;
}
// Each character becomes one answer, in the order given: "21" gives 2 and then 1. Only answers of
// a single digit can be written this way.
std::string Answers(const std::string& list) {
    std::string s = "<AnswerList>";
    for (char c : list) s += std::string("<Answer>") + c + "</Answer>";
    return s + "</AnswerList>";
}

// Everything that would stall a scenario at run time is found before it ships; what is only
// odd is a warning, and the check still passes.
TEST(WardsimCli, CheckFindsWhatWouldStallAScenarioInABrokenCopy) {
    // The places an edit can go: a quiz after the last one, a call at the end of the graph's first
    // onentry, an element before the graph's closing tag, or text after the quiz document's root.
    enum Where { QuizDoc, FirstEntry, GraphEnd, DocEnd };
    struct Edit {
        Where where;
        std::string text;
    };
    // In expect, "@" stands for the line where the appended text begins, which is computed for
    // each run. An expect that ends in ":" gives only the file, since the line in the graph is not
    // computed; its wording is then checked through the map below.
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        int status;
        std::string expect;  // a line of the output, from its start
    };
    const std::string tile = "<Option><Name>n</Name><Image>neb_mask</Image></Option>";
    // Two answer limits differ here. MCQLong gets five options and the answer 5, which fails
    // because its panel shows four. MCQ gets three options and the answer 4, which fails because
    // there are only three. The last three cases with status 0 are oddities that must leave the
    // check passing.
    const Case cases[] = {
        {"multi-select answers out of order", {{QuizDoc, Quiz("MultiSelection", Texts(4), Answers("21"))}}, 1,
         "XML/NS1A_Quiz.xml:@: quiz 99 (MultiSelection): the answers (2, 1) must be listed in ascending order without repeats"},
        {"multi-select answer repeated", {{QuizDoc, Quiz("MultiSelection", Texts(4), Answers("133"))}}, 1,
         "XML/NS1A_Quiz.xml:@: quiz 99 (MultiSelection): the answers (1, 3, 3) must be listed"},
        {"multi-select answer out of range", {{QuizDoc, Quiz("MultiSelection", Texts(4), Answers("15"))}}, 1,
         "XML/NS1A_Quiz.xml:@: quiz 99 (MultiSelection): the answer 5 is not the number of an option (1 to 4)"},
        {"drag-and-drop answer repeated",
         {{QuizDoc, Quiz("DragAndDropImage", tile + tile + tile, Answers("122"))}}, 1,
         "XML/NS1A_Quiz.xml:@: quiz 99 (DragAndDropImage): an answer is repeated"},
        {"MCQLong answer past its rows", {{QuizDoc, Quiz("MCQLong", Texts(5), "<Answer>5</Answer>")}}, 1,
         "XML/NS1A_Quiz.xml:@: quiz 99 (MCQLong): the answer 5 is not an option the panel shows (1 to 4)"},
        {"MCQ answer past its options", {{QuizDoc, Quiz("MCQ", Texts(3), "<Answer>4</Answer>")}}, 1,
         "XML/NS1A_Quiz.xml:@: quiz 99 (MCQ): the answer 4 is not an option the panel shows (1 to 3)"},
        {"MCQ with one option", {{QuizDoc, Quiz("MCQ", Texts(1), "<Answer>1</Answer>")}}, 1,
         "XML/NS1A_Quiz.xml:@: quiz 99: \"Option\" should occur at least twice"},
        {"an unreadable quiz", {{QuizDoc, Quiz("MCQ", Texts(2), "<Answer>first</Answer>")}}, 1,
         "XML/NS1A_Quiz.xml:@: quiz 99: \"Answer\" is not a whole number"},
        {"a quiz id that is not a number", {{QuizDoc, "<Quiz><ID>9a</ID><Type>MCQ</Type></Quiz>\n"}}, 1,
         "XML/NS1A_Quiz.xml:@: Quiz \"9a\": its ID is not a whole number"},
        {"an option picture missing from the atlas",
         {{QuizDoc, Quiz("MCQImage", tile + "<Option><Name>n</Name><Image>no_such_picture</Image></Option>", "<Answer>1</Answer>")}},
         1, "XML/NS1A_Quiz.xml:@: quiz 99 names the picture \"no_such_picture\""},
        {"case-note tab out of range",
         {{FirstEntry, "<call op=\"OpenCaseNoteToTab\" target=\"flowManager\"><arg type=\"int\" value=\"6\"/></call>"}}, 1,
         "graphs/NS1A.scxml:"},
        {"two root elements", {{DocEnd, "<Quizzes/>\n"}}, 1,
         "XML/NS1A_Quiz.xml:@: not well-formed XML: a second root element <Quizzes>"},
        {"a quiz the graph shows twice",
         {{FirstEntry, "<call op=\"ShowQuiz_NoFlow\" target=\"flowManager\"><arg type=\"int\" value=\"1\"/></call>"}}, 0,
         "graphs/NS1A.scxml:"},
        {"a quiz the graph never shows", {{QuizDoc, Quiz("MCQ", Texts(2), "<Answer>1</Answer>")}}, 0,
         "XML/NS1A_Quiz.xml:@: warning: quiz 99 is never shown by graphs/NS1A.scxml"},
        {"a state no path reaches", {{GraphEnd, "<state id=\"Orphan\"/>\n"}}, 0, "graphs/NS1A.scxml:"},
    };
    // The rest of a line the cases above expect only in part.
    const std::map<std::string, std::string> also = {
        {"case-note tab out of range", "OpenCaseNoteToTab(6): the argument must be 1 to 5"},
        {"a quiz the graph shows twice", "warning: quiz 1 is shown again on a path that showed it before"},
        {"a state no path reaches", "warning: state \"Orphan\" is reached by no path from the start"},
    };
    // The data directory can serve every case, but the content must be copied afresh, or the edits
    // would pile up.
    wardtest::TempDir data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wardtest::TempDir content;
        std::filesystem::copy(WARDSIM_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
        std::string quizzes = content.Read("XML/NS1A_Quiz.xml"), graph = content.Read("graphs/NS1A.scxml");
        // What is appended to the quiz document starts on the line after its last quiz: "@".
        std::string head = quizzes.substr(0, quizzes.rfind("</Quizzes>")) + "\n";
        std::string line = std::to_string(std::count(head.begin(), head.end(), '\n') + 1);
        std::string expect = c.expect;
        if (auto at = expect.find('@'); at != std::string::npos) expect.replace(at, 1, line);
        for (const Edit& e : c.edits) {
            // The document is rebuilt from the untouched head, so a second quiz edit in the same
            // case would replace the first, not add to it.
            if (e.where == QuizDoc) quizzes = head + e.text + "</Quizzes>\n";
            // Dropping the head's last newline puts the closing tag where a blank line would be,
            // so the appended text still begins on the computed line.
            if (e.where == DocEnd) quizzes = head.substr(0, head.size() - 1) + "</Quizzes>\n" + e.text;
            // The first closing onentry tag is used, so the call runs after the calls already in
            // that block. For the repeated quiz the no-flow form is inserted, which offers no
            // points and leaves the maximum at 140.
            if (e.where == FirstEntry) graph.insert(graph.find("</onentry>"), e.text);
            // The state is added as a child of the root with no transition leading to it, which is
            // what makes it unreachable.
            if (e.where == GraphEnd) graph.insert(graph.rfind("</scxml>"), e.text);
        }
        content.Write("XML/NS1A_Quiz.xml", quizzes);
        content.Write("graphs/NS1A.scxml", graph);
        Result r = Wardsim(data, "check --content " + content.path().string());
        EXPECT_EQ(r.status, c.status) << r.out;
        std::string found;
        // A match counts only at the start of the output or right after a newline, so the same
        // words inside another message are passed over. The whole line is kept, and if several
        // match, the last one.
        for (std::size_t at = 0; (at = r.out.find(expect, at)) != std::string::npos; at += expect.size())
            if (at == 0 || r.out[at - 1] == '\n') found = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_FALSE(found.empty()) << expect << "\n" << r.out;
        if (auto it = also.find(c.name); it != also.end()) {
            EXPECT_NE(found.find(it->second), std::string::npos) << r.out;
        }
        // Each problem once, at its own file: never again at each graph line that asks for a quiz.
        if (expect.back() != ':') {
            // The second search starts one character after the first match and must find nothing.
            // An expectation that gives only the file is left out, because several messages may
            // rightly begin with the same file name.
            EXPECT_EQ(r.out.find(expect, r.out.find(expect) + 1), std::string::npos) << r.out;
        }
        // A warning must not disturb the points: the scenario still reports its full 140 on every
        // path.
        if (c.status == 0) {
            EXPECT_NE(r.out.find("NS1A: maximum 140, offered on every path;"), std::string::npos) << r.out;
        }
    }
}

TEST(WardsimCli, GraphPrintsDotText) {
    wardtest::TempDir data;
    Result r = Wardsim(data, "graph Example --content " WARDSIM_CONTENT_DIR);
    ASSERT_EQ(r.status, 0);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // output begins with the text.
    EXPECT_EQ(r.out.rfind("digraph \"Example\" {", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\"Intro\" -> \"Quiz\" [label=\"NextAction\"];"), std::string::npos) << r.out;
    EXPECT_EQ(Wardsim(data, "graph NoSuchGraph --content " WARDSIM_CONTENT_DIR).status, 1);
}

// A script can call an operation as a graph does, and the widget tree shows what opened.
TEST(WardsimCli, ScriptCallsOpenPanelsThatTheUiDumpShows) {
    wardtest::TempDir data;
    // The quoted sentence is a single argument of the call. The last line of the script makes the
    // run itself fail if the dialog did not set its state, before the widget tree is looked at.
    data.Write("line.txt", "call flowManager ShowDialog_Doctor_End_NoBack \"Start the nebuliser, please.\"\n"
                           "wait 3\n"
                           "expect-var dialogState 2\n");
    Result r = Wardsim(data, "run --headless --dump-ui --script " + (data / "line.txt").string());
    ASSERT_EQ(r.status, 0) << r.out;
    auto state = nlohmann::json::parse(r.out);
    // The text is sought among all visible widgets and not under a fixed path, so the panel's
    // layout may change without breaking the test.
    bool shown = false;
    for (auto& w : state["ui"])
        if (w["text"] == "Start the nebuliser, please.") shown = true;
    EXPECT_TRUE(shown) << state["ui"].dump(1);
    // A call to an unknown operation fails the script and gives 1, not the 2 of a bad command
    // line.
    data.Write("bad.txt", "call flowManager NoSuchOperation 1\n");
    EXPECT_EQ(Wardsim(data, "run --headless --script " + (data / "bad.txt").string()).status, 1);
}

}  // namespace

namespace {

// Runs any command and returns its standard output. The exit status is dropped, so a tool that is
// not installed shows up as empty text and fails the searches that follow.
std::string Shell(const std::string& cmd) {
    FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    pclose(p);
    return out;
}

// One stored asthma record with its attempt: quiz 1 right at the second try, quiz 2 right, the
// bed exercise missed, nothing else reached.
void StoreAsthmaAttempt(const wardtest::TempDir& data) {
    // The attempt stored below is tied to this record by a key built from its fields: game,
    // student, the milliseconds of the date, player number and score. Changing one of them here
    // means changing "NS1A|s1|1557800625123|0|15" as well. The score of 15 is 5 for quiz 1, right
    // at the second try, and 10 for quiz 2.
    std::string record = R"({"studentId":"s1","studentName":"Sam","date":"/Date(1557800625123+0000)/","year":"2.1",)"
                         R"("group":"A","gameId":"NS1A","playerNum":0,"score":15,"totalScore":140,"submitted":false})";
    // The JSON goes through the shell in single quotes, which keep its double quotes intact; it
    // must therefore hold no single quote itself.
    ASSERT_EQ(Wardsim(data, "records add --data-dir '" + data.path().string() + "' '" + record + "'").status, 0);
    // Times are in seconds and the report counts from the first entry. The last one at 600 less 5
    // gives the 595 s shown as 9 min 55 s, and 30 less 5 gives the 25 s shown for the call for
    // help.
    nlohmann::json log = nlohmann::json::array({
        {{"time", 5.0}, {"kind", "quiz"}, {"id", 1}, {"type", "full flow"}, {"offered", 10}},
        {{"time", 9.0}, {"kind", "try"}, {"id", 1}, {"try", 1}, {"correct", false}},
        {{"time", 14.0}, {"kind", "try"}, {"id", 1}, {"try", 2}, {"correct", true}},
        {{"time", 30.0}, {"kind", "try"}, {"id", 2}, {"try", 1}, {"correct", true}},
        {{"time", 50.0}, {"kind", "try"}, {"exercise", "bed"}, {"try", 1}, {"correct", false}},
        {{"time", 55.0}, {"kind", "try"}, {"exercise", "bed"}, {"try", 2}, {"correct", false}},
        {{"time", 600.0}, {"kind", "event"}, {"name", "ActionDone"}},
    });
    // In the nested braces the outer pair is the list of attempts and the next pair its single
    // object, whose members follow as name and value.
    nlohmann::json file = {{"version", 1},
                           {"attempts", {{{"record", "NS1A|s1|1557800625123|0|15"}, {"gameId", "NS1A"}, {"log", log},
                                          {"reflection", "I would have called sooner."}}}}};
    data.Write("GameRecord.attempts.json", file.dump());
}

TEST(WardsimCli, DebriefWritesAPdfWithTheChartTheTimelineAndTheItems) {
    wardtest::TempDir data;
    StoreAsthmaAttempt(data);
    std::string dir = "--data-dir '" + data.path().string() + "' --content '" WARDSIM_CONTENT_DIR "'";
    std::string pdf = (data / "debrief.pdf").string();
    ASSERT_EQ(Wardsim(data, "debrief " + dir + " --pdf '" + pdf + "'").status, 0);
    // The layout option keeps text that stands on one row on one line, which phrases such as "15 /
    // 30" need in order to be found. The final dash sends the text to standard output.
    std::string text = Shell("pdftotext -layout '" + pdf + "' -");
    for (const char* expected : {"Debrief: Acute severe asthma on the ward", "Score 15 of 140", "Time taken 9 min 55 s",
                                 "Score by section", "Severity and calling for help", "15 / 30", "Key actions",
                                 "Called for help (25 s)", "Sat upright (missed)", "1. Mr Hale speaks in short phrases.",
                                 "Try 1: wrong", "Try 2: right", "Expected: Acute severe asthma", "Points: 5 of 10",
                                 "Not reached in this attempt.", "SIGN 158", "I would have called sooner."})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // Every page turns into a picture; the report runs over several A4 pages.
    Shell("pdftoppm -r 40 -png '" + pdf + "' '" + (data / "page").string() + "'");
    // The tool writes one PNG per page and adds a number to the given prefix, so counting files by
    // prefix and extension counts the pages. The debrief PDF in the same directory matches
    // neither.
    int pages = 0;
    for (auto& e : std::filesystem::directory_iterator(data.path()))
        pages += e.path().filename().string().rfind("page", 0) == 0 && e.path().extension() == ".png";
    EXPECT_GE(pages, 3);

    // Without --pdf the same report as text; a record out of range or without an attempt is refused.
    Result plain = Wardsim(data, "debrief " + dir);
    EXPECT_EQ(plain.status, 0);
    EXPECT_NE(plain.out.find("Peak flow rechecked: missed"), std::string::npos) << plain.out;
    // Records are numbered from 0 and only one is stored, so 1 is already out of range. That is a
    // bad argument and gives 2, while the record without an attempt below gives 1.
    EXPECT_EQ(Wardsim(data, "debrief " + dir + " --record 1").status, 2);
    // This empties the attempts but leaves the record itself stored, so the record is found and
    // only its attempt is missing.
    data.Write("GameRecord.attempts.json", R"({"version":1,"attempts":[]})");
    EXPECT_EQ(Wardsim(data, "debrief " + dir).status, 1);
}

}  // namespace
