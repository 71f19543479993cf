#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "game/scenarios/ns3b/NS3B_TabQuestion.h"

// Places of the fracture scenario's content that must tell the same story: the observations
// the nurse reads out and the quiz that scores them, the foot examination's rationale in the
// storyline and in the quiz document, the finding pictures and the scene atlas, and the fixed
// finding texts and their pictures' captions.
namespace {

std::string ContentPath(const std::string& file) {
    const char* dir = std::getenv("WARDSIM_CONTENT_DIR");
    return std::string(dir ? dir : "content") + "/" + file;
}

std::string Read(const std::string& file) {
    std::ifstream in(ContentPath(file));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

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
    auto atlas = nlohmann::json::parse(Read("art/NS3BAtlas.json"));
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
        std::string svg = Read("art/src/NS3B/" + picture + ".svg");
        EXPECT_NE(svg.find(std::string("Right ") + captions[i].first + "<"), std::string::npos);
        EXPECT_NE(svg.find(std::string("Left ") + captions[i].second + "<"), std::string::npos);
        std::string text = ward::NS3B_TabQuestion::kFindings[i];
        EXPECT_NE(text.find(finding[i][0]), std::string::npos);
        EXPECT_NE(text.find(finding[i][1]), std::string::npos);
    }
}

}  // namespace
