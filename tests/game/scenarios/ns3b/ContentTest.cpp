#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "game/scenarios/ns3b/NS3B_TabQuestion.h"
#include "game/scenarios/ContentAgreement.h"

// Places of the fracture scenario's content that must tell the same story: the observations
// the nurse reads out and the quiz that scores them, the foot examination's rationale in the
// storyline and in the quiz document, the finding pictures and the scene atlas, and the fixed
// finding texts and their pictures' captions.
namespace {

using wardtest::ContentPath;
using wardtest::ReadContent;

pugi::xml_document Load(const std::string& file) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(ContentPath(file).c_str())) << file;
    return doc;
}

std::string LineOf(const pugi::xml_document& graph, const std::string& state) {
    pugi::xpath_node arg = graph.select_node(("//state[@id='" + state + "']//arg[@type='text']").c_str());
    return arg ? arg.node().attribute("value").value() : "";
}

std::string QuizText(const pugi::xml_document& quizzes, const std::string& id, const char* field) {
    pugi::xpath_node n = quizzes.select_node(("/Quizzes/*[ID='" + id + "']/" + field).c_str());
    return n ? n.node().text().get() : "";
}

TEST(NS3BContent, TheObservationsAreTheSameInTheStoryTheQuizAndTheMonitorScore) {
    auto graph = Load("graphs/NS3B.scxml");
    auto quizzes = Load("XML/NS3B_Quiz.xml");
    std::string read = LineOf(graph, "S1_Obs");
    std::string asked = QuizText(quizzes, "3", "Question");
    for (const char* value : {"18", "97% on air", "128/78", "108", "alert", "37.2 C"}) {
        EXPECT_NE(read.find(value), std::string::npos) << value;
        EXPECT_NE(asked.find(value), std::string::npos) << value;
    }
    // The bedside monitor shows the same readings.
    auto exercises = Load("XML/NS3B_Exercises.xml");
    for (const char* field : {"BloodPressure", "Pulse", "SpO2"}) {
        std::string reading = exercises.select_node((std::string("/NS3B_Exercises/Monitor/") + field).c_str()).node().text().get();
        ASSERT_FALSE(reading.empty()) << field;
        EXPECT_NE(read.find(reading), std::string::npos) << field;
        EXPECT_NE(asked.find(reading), std::string::npos) << field;
    }
    // The compartment-pressure quiz uses the same blood pressure.
    EXPECT_NE(QuizText(quizzes, "7", "Question").find("128/78"), std::string::npos);
}

TEST(NS3BContent, TheFootRationaleIsTheQuizDocumentsOwn) {
    auto graph = Load("graphs/NS3B.scxml");
    auto quizzes = Load("XML/NS3B_Quiz.xml");
    std::string rationale = QuizText(quizzes, "Foot", "Rationale");
    ASSERT_FALSE(rationale.empty());
    EXPECT_EQ(LineOf(graph, "S2_FootWhy"), rationale);
}

// Each finding's picture is in the atlas, and its captions say what its text says.
TEST(NS3BContent, EachFindingPictureIsInTheAtlasAndAgreesWithItsText) {
    auto exercises = Load("XML/NS3B_Exercises.xml");
    auto atlas = nlohmann::json::parse(ReadContent("art/NS3BAtlas.json"));
    const std::pair<const char*, const char*> captions[] = {
        {"pink", "pale"}, {"warm", "cool"}, {"1 s", "4 s"}, {"strong", "weak"}, {"no pitting", "3+ pitting"}};
    const char* finding[][2] = {{"pink", "pale"}, {"warm", "cool"}, {"1 sec", "4 sec"}, {"strong", "weak"},
                                {"no indentation", "3+"}};
    for (int n = 1; n <= ward::NS3B_TabQuestion::kQuestions; ++n) {
        SCOPED_TRACE(n);
        auto i = static_cast<std::size_t>(n - 1);
        std::string picture =
            exercises.select_node(("/NS3B_Exercises/FootExercise/Question" + std::to_string(n) + "/Picture").c_str()).node().text().get();
        EXPECT_TRUE(atlas["sprites"].contains(picture)) << picture;
        std::string svg = ReadContent("art/src/NS3B/" + picture + ".svg");
        EXPECT_NE(svg.find(std::string("Right ") + captions[i].first + "<"), std::string::npos);
        EXPECT_NE(svg.find(std::string("Left ") + captions[i].second + "<"), std::string::npos);
        std::string text = ward::NS3B_TabQuestion::kFindings[i];
        EXPECT_NE(text.find(finding[i][0]), std::string::npos);
        EXPECT_NE(text.find(finding[i][1]), std::string::npos);
    }
}

}  // namespace

#include <regex>


namespace {

// Her pain, the morphine and its timing, the foot findings and the perfusion pressure, as the
// quizzes repeat them from the note and the examination.
TEST(NS3BContent, TheQuizzesRepeatTheNoteAndTheFootFindings) {
    using wardtest::NoteField;
    auto note = wardtest::LoadContent("XML/NS3B_CaseNote.xml");
    auto quizzes = wardtest::LoadContent("XML/NS3B_Quiz.xml");
    std::string a = NoteField(note, "Assessment"), seen = NoteField(note, "Scenario");
    std::string q1 = wardtest::QuizField(quizzes, 1, "Question"), q4 = wardtest::QuizField(quizzes, 4, "Question");
    std::string record = wardtest::RightOption(quizzes, 10);
    const auto& f = ward::NS3B_TabQuestion::kFindings;
    wardtest::ExpectAgreements({
        {"morphine in quiz 1", q1, R"(oral morphine (\d+) mg)", a, R"(oral morphine (\d+) mg)"},
        {"pain in quiz 1 and the record", q1, R"(now (\d+)/10)", record, R"(pain (\d+)/10)"},
        {"capillary refill in quiz 4", q4, R"(capillary refill (\d+) seconds)", f[2], R"(left toe is (\d+) sec)"},
        {"capillary refill in the record", record, R"(CRT (\d+) s)", f[2], R"(left toe is (\d+) sec)"},
        {"pulse in quiz 4", q4, R"(pulse (weak))", f[3], R"(Left foot is (weak))"},
        {"pulse in the record", record, R"(DP (weak))", f[3], R"(Left foot is (weak))"},
        {"colour in the record", record, R"(L foot (pale))", f[0], R"(left foot is (pale))"},
        {"oedema in the record", record, R"((\d\+) pitting)", f[4], R"((\d\+))"},
    });
    // "Under three hours after" the 03:00 dose, at the 05:40 call bell.
    std::smatch dose, bell;
    ASSERT_TRUE(std::regex_search(a, dose, std::regex(R"((\d\d):(\d\d) Pain \d+/10; oral morphine)")));
    ASSERT_TRUE(std::regex_search(seen, bell, std::regex(R"((\d\d):(\d\d): she has rung)")));
    int minutes = (std::stoi(bell[1]) * 60 + std::stoi(bell[2])) - (std::stoi(dose[1]) * 60 + std::stoi(dose[2]));
    EXPECT_NE(q1.find("under three hours after"), std::string::npos) << q1;
    EXPECT_GT(minutes, 120);
    EXPECT_LT(minutes, 180);
    // Quiz 7's right answer is the diastolic pressure of its question minus the compartment's.
    std::string q7 = wardtest::QuizField(quizzes, 7, "Question");
    std::smatch bp, compartment, perfusion;
    ASSERT_TRUE(std::regex_search(q7, bp, std::regex(R"(\d+/(\d+))")));
    ASSERT_TRUE(std::regex_search(q7, compartment, std::regex(R"((\d+) mmHg)")));
    std::string right = wardtest::RightOption(quizzes, 7);
    ASSERT_TRUE(std::regex_search(right, perfusion, std::regex(R"(pressure (\d+) mmHg)")));
    EXPECT_EQ(std::stoi(bp[1]) - std::stoi(compartment[1]), std::stoi(perfusion[1]));
    EXPECT_LT(std::stoi(perfusion[1]), 30);
}

}  // namespace
