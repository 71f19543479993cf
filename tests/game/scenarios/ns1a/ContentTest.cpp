#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <regex>
#include <sstream>

#include "game/core/CommonFunction.h"
#include "game/core/SceneDocuments.h"

// Places of the asthma scenario's content that must tell the same story: the blood-gas
// picture and the doctor's reading of it, and the rationales the storyline shows after the
// exercises and the quiz document's own.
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

// The one dialog line a state of the storyline shows.
std::string LineOf(const pugi::xml_document& graph, const std::string& state) {
    pugi::xpath_node arg = graph.select_node(("//state[@id='" + state + "']//arg[@type='text']").c_str());
    return arg ? arg.node().attribute("value").value() : "";
}

using Gas = std::map<std::string, double>;
const char* const kGasKeys[] = {"pH", "PaCO2", "PaO2", "HCO3", "BE", "SaO2"};

// The picture's rows: a label, then its value ("4.1 kPa", "-1", "94 %").
Gas PictureGas(const std::string& svg) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(svg.c_str()));
    std::vector<std::string> texts;
    for (pugi::xpath_node t : doc.select_nodes("//*[local-name()='text']")) texts.push_back(t.node().text().get());
    const std::pair<const char*, const char*> labels[] = {{"pH", "pH"}, {"PaCO2", "PaCO2"}, {"PaO2", "PaO2"},
                                                          {"HCO3-", "HCO3"}, {"Base excess", "BE"}, {"SaO2", "SaO2"}};
    Gas gas;
    for (auto [label, key] : labels)
        for (std::size_t i = 0; i + 1 < texts.size(); ++i)
            if (texts[i] == label) gas[key] = std::stod(texts[i + 1]);
    return gas;
}

Gas DialogGas(const std::string& line) {
    const std::pair<const char*, const char*> patterns[] = {
        {"pH", R"(pH (-?[0-9.]+))"},           {"PaCO2", R"(PaCO2 (-?[0-9.]+) kPa)"},
        {"PaO2", R"(PaO2 (-?[0-9.]+) kPa)"},   {"HCO3", R"(bicarbonate (-?[0-9.]+) mmol/L)"},
        {"BE", R"(base excess (-?[0-9.]+))"}, {"SaO2", R"(SaO2 (-?[0-9.]+)%)"},
    };
    Gas gas;
    for (auto [key, pattern] : patterns) {
        std::smatch m;
        if (std::regex_search(line, m, std::regex(pattern))) gas[key] = std::stod(m[1]);
    }
    return gas;
}

pugi::xml_document Graph() {
    pugi::xml_document graph;
    EXPECT_TRUE(graph.load_file(ContentPath("graphs/NS1A.scxml").c_str()));
    return graph;
}

TEST(NS1AContent, TheBloodGasPictureAndTheDoctorAgreeAndTheGasAddsUp) {
    pugi::xml_document graph = Graph();
    Gas picture = PictureGas(Read("art/src/NS1A/abg_result.svg"));
    Gas dialog = DialogGas(LineOf(graph, "S4_D4"));
    for (const char* key : kGasKeys) {
        ASSERT_TRUE(picture.count(key)) << key << " is not in the picture";
        ASSERT_TRUE(dialog.count(key)) << key << " is not in the doctor's line";
        EXPECT_DOUBLE_EQ(picture[key], dialog[key]) << key;
    }
    // Henderson-Hasselbalch with the PaCO2 in kPa.
    EXPECT_NEAR(6.1 + std::log10(picture["HCO3"] / (0.23 * picture["PaCO2"])), picture["pH"], 0.02);

    // The answer quiz 9 marks right reads the same gas.
    ward::DocDict quizzes = *ward::CommonFunction::ParseDocument(Read("XML/NS1A_Quiz.xml"), "NS1A_Quiz.xml").dict;
    auto quiz = ward::SceneDocuments::FindQuiz(quizzes, 9);
    ASSERT_TRUE(quiz);
    std::string answer = ward::SceneDocuments::RightAnswerText(*quiz);
    EXPECT_NE(answer.find(picture["pH"] > 7.45 ? "alkalosis" : picture["pH"] < 7.35 ? "acidosis" : "normal"), std::string::npos)
        << answer;
    EXPECT_EQ(answer.find("hypoxaemia") != std::string::npos, picture["PaO2"] < 10) << answer;
}

TEST(NS1AContent, TheExerciseRationalesShownAreTheQuizDocumentsOwn) {
    pugi::xml_document graph = Graph();
    ward::DocDict quizzes = *ward::CommonFunction::ParseDocument(Read("XML/NS1A_Quiz.xml"), "NS1A_Quiz.xml").dict;
    const std::pair<const char*, const char*> shown[] = {{"Bed", "S1_BedWhy"}, {"Lung", "S4_LungsWhy"}};
    for (auto [exercise, state] : shown) {
        std::string rationale = ward::SceneDocuments::FindExerciseRationale(quizzes, exercise);
        EXPECT_FALSE(rationale.empty()) << exercise;
        EXPECT_EQ(LineOf(graph, state), rationale) << exercise;
    }
}

}  // namespace
