#include <gtest/gtest.h>

#include <cstdlib>
#include <pugixml.hpp>
#include <regex>
#include <string>
#include <vector>

#include "game/scenarios/ContentAgreement.h"

// Places of the appendicitis scenario's content that must tell the same story: the
// observations in the case notes and the NEWS2 and Alvarado scores the quizzes teach, the
// pre-operative observations in the notes and in quiz 101, and the exercises' rationales in the
// storyline and in the quiz document.
namespace {

using wardtest::ContentPath;

pugi::xml_document Load(const std::string& file) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(ContentPath(file).c_str())) << file;
    return doc;
}

std::string Node(const pugi::xml_document& doc, const std::string& xpath) {
    pugi::xpath_node n = doc.select_node(xpath.c_str());
    return n ? n.node().text().get() : "";
}

struct Obs {
    int rr = 0, spo2 = 0, systolic = 0, pulse = 0;
    double temperature = 0;
};

// "RR 18, SpO2 98% on air, BP 124/78, HR 104, alert, temperature 37.9 C", as the notes write it.
Obs Read(const std::string& text) {
    std::smatch m;
    std::regex re(R"(RR (\d+), SpO2 (\d+)% on air, BP (\d+)/\d+, HR (\d+), alert, temperature ([\d.]+) C)");
    EXPECT_TRUE(std::regex_search(text, m, re)) << text;
    if (m.empty()) return {};
    return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stod(m[5])};
}

// NEWS2 on air and alert (SpO2 scale 1).
int News2(const Obs& o) {
    int s = 0;
    s += o.rr <= 8 ? 3 : o.rr <= 11 ? 1 : o.rr <= 20 ? 0 : o.rr <= 24 ? 2 : 3;
    s += o.spo2 <= 91 ? 3 : o.spo2 <= 93 ? 2 : o.spo2 <= 95 ? 1 : 0;
    s += o.systolic <= 90 ? 3 : o.systolic <= 100 ? 2 : o.systolic <= 110 ? 1 : o.systolic <= 219 ? 0 : 3;
    s += o.pulse <= 40 ? 3 : o.pulse <= 50 ? 1 : o.pulse <= 90 ? 0 : o.pulse <= 110 ? 1 : o.pulse <= 130 ? 2 : 3;
    s += o.temperature <= 35.0 ? 3 : o.temperature <= 36.0 ? 1 : o.temperature <= 38.0 ? 0 : o.temperature <= 39.0 ? 1 : 2;
    return s;
}

std::string Note(const pugi::xml_document& notes, int id, const char* field) {
    return Node(notes, "/CaseNotes/CaseNote[NoteID='" + std::to_string(id) + "']/" + field);
}

std::string RightOption(const pugi::xml_document& quizzes, int id) {
    std::string base = "/Quizzes/Quiz[ID='" + std::to_string(id) + "']/";
    return Node(quizzes, base + "OptionList/Option[" + Node(quizzes, base + "Answer") + "]");
}

TEST(NS2BContent, TheScoresTheQuizzesTeachAreThoseOfTheNotes) {
    auto notes = Load("XML/NS2B_CaseNote.xml");
    auto quizzes = Load("XML/NS2B_Quiz.xml");
    Obs before = Read(Note(notes, 1, "Assessment"));
    Obs after = Read(Note(notes, 2, "Assessment"));
    EXPECT_EQ(News2(before), 1);
    EXPECT_EQ(News2(after), 0);
    // Quiz 101 asks the score of the same observations and its answer is that score.
    std::string asked = Node(quizzes, "/Quizzes/Quiz[ID='101']/Question");
    for (const std::string& v : std::vector<std::string>{std::to_string(before.rr), std::to_string(before.spo2) + "% on air", std::to_string(before.pulse),
                          std::to_string(before.systolic) + "/", "37.9 C"})
        EXPECT_NE(asked.find(v), std::string::npos) << v;
    EXPECT_EQ(RightOption(quizzes, 101), std::to_string(News2(before)));

    // Alvarado from the notes: migration, anorexia, nausea or vomiting, right iliac fossa
    // tenderness (2), rebound, temperature 37.3 C or more, white cells over 10 (2), neutrophils
    // over 75%.
    std::string present = Note(notes, 1, "Present"), assessment = Note(notes, 1, "Assessment"), labs = Note(notes, 1, "Labs");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(labs, m, std::regex(R"(white cells ([\d.]+) x10\^9/L, neutrophils [\d.]+ x10\^9/L \((\d+)%\))")));
    int alvarado = (present.find("moved to the right iliac fossa") != std::string::npos) +
                   (present.find("Off his food") != std::string::npos) + (present.find("vomited") != std::string::npos) +
                   2 * (assessment.find("tender in the right iliac fossa") != std::string::npos) +
                   (assessment.find("rebound") != std::string::npos) + (before.temperature >= 37.3) +
                   2 * (std::stod(m[1]) > 10) + (std::stoi(m[2]) > 75);
    EXPECT_EQ(alvarado, 10);
    EXPECT_NE(Node(quizzes, "/Quizzes/Quiz[ID='2']/Rationale").find("Daniel scores " + std::to_string(alvarado) + " of 10"),
              std::string::npos);

    // Day 1: the morphine was last given when quiz 8 says, and the temperature of quiz 14 is his.
    EXPECT_NE(Note(notes, 2, "IMR").find("last given at 05:00"), std::string::npos);
    EXPECT_NE(Node(quizzes, "/Quizzes/Quiz[ID='8']/Question").find("the last dose was at 05:00"), std::string::npos);
    EXPECT_TRUE(quizzes.select_node("/Quizzes/Quiz[ID='14']/OptionList/Option[starts-with(., 'Temperature 37.6 C')]"));
    EXPECT_EQ(after.temperature, 37.6);
}

// The lines the storyline shows after each exercise are the quiz document's rationales.
TEST(NS2BContent, TheExerciseRationalesShownAreTheQuizDocumentsOwn) {
    auto graph = Load("graphs/NS2B.scxml");
    auto quizzes = Load("XML/NS2B_Quiz.xml");
    const std::pair<const char*, const char*> cases[] = {{"S1_ImgRefWhy", "ImgRef"}, {"S2_CheckListWhy", "CheckList"}, {"S3_WoundWhy", "Wound"}};
    for (auto [state, id] : cases) {
        std::string shown = graph.select_node(("//state[@id='" + std::string(state) + "']//arg[@type='text']").c_str()).node().attribute("value").value();
        std::string rationale = Node(quizzes, "/Quizzes/Exercise[ID='" + std::string(id) + "']/Rationale");
        EXPECT_FALSE(rationale.empty()) << id;
        EXPECT_EQ(shown, rationale) << state;
    }
    // The reference-picture question's exercise rationale is its quiz's.
    EXPECT_EQ(Node(quizzes, "/Quizzes/Exercise[ID='ImgRef']/Rationale"), Node(quizzes, "/Quizzes/Quiz[ID='16']/Rationale"));
}

}  // namespace
