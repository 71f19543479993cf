#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "game/scenarios/ns3a/NS3A_ECGDragDropControl.h"
#include "game/scenarios/ContentAgreement.h"

// Places of the diabetes scenario's content that must tell the same story: the readings the
// monitoring exercise shows and the case note, the blood gas of the case note, the lines and
// rationales of the storyline and the quizzes, and the body chart's answers and the debrief.
namespace {

using wardtest::ContentPath;

std::string NoteField(const char* field) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(ContentPath("XML/NS3A_CaseNote.xml").c_str()));
    return doc.child("CaseNotes").child("CaseNote").child(field).text().get();
}

TEST(NS3AContent, TheCaseNoteHasTheReadingsTheMonitoringExerciseShows) {
    using C = ward::NS3A_ECGDragDropControl;
    std::string assessment = NoteField("Assessment");
    // Each reading, as the exercise words it and as the note does.
    const std::pair<const char*, const char*> pairs[] = {
        {"BP: 90/54mmHg", "BP 90/54 mmHg"}, {"HR: 124", "HR 124"}, {"RR: 30", "RR 30"},
        {"SpO2: 97% on 2L/min", "SpO2 97% on 2 L/min"}, {"BGM: 24mmol/L", "glucose 24 mmol/L"},
        {"Urine output: 15mls/hr", "15 mL in the last hour"}};
    std::string readings = std::string(C::kReadings[0]) + C::kReadings[1] + C::kReadings[2];
    for (auto [shown, noted] : pairs) {
        SCOPED_TRACE(shown);
        EXPECT_NE(readings.find(shown), std::string::npos);
        EXPECT_NE(assessment.find(noted), std::string::npos);
    }
}

// pH 7.23 with bicarbonate 9 mmol/L and pCO2 2.9 kPa (Henderson-Hasselbalch), a pCO2 within
// the expected respiratory compensation (1.5 x HCO3 + 8 mmHg, +/- 2), and no HHS: glucose
// under 30 mmol/L and an osmolality (2 Na + glucose + urea) under 320.
TEST(NS3AContent, TheBloodGasAddsUpAndIsDKANotHHS) {
    std::string labs = NoteField("Labs");
    for (const char* v : {"pH 7.23", "bicarbonate 9 mmol/L", "pCO2 2.9 kPa", "ketones 4.8 mmol/L", "Sodium 134",
                          "urea 11.8 mmol/L", "glucose 24 mmol/L"})
        EXPECT_NE(labs.find(v), std::string::npos) << v;
    const double hco3 = 9, pco2Kpa = 2.9, pco2Mmhg = pco2Kpa * 7.50062;
    double ph = 6.1 + std::log10(hco3 / (0.0307 * pco2Mmhg));
    EXPECT_NEAR(ph, 7.23, 0.01);
    EXPECT_NEAR(pco2Mmhg, 1.5 * hco3 + 8, 2.0);
    EXPECT_LT(2 * 134 + 24 + 11.8, 320);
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

// The nurse's "why" lines are the quiz document's rationales, and the NEWS2 quiz asks about
// the readings the monitoring exercise shows.
TEST(NS3AContent, TheStorysRationalesAndReadingsAreTheQuizDocumentsOwn) {
    auto graph = Load("graphs/NS3A.scxml");
    auto quizzes = Load("XML/NS3A_Quiz.xml");
    const std::pair<const char*, const char*> whys[] = {{"S1_MonitorWhy", "Monitoring"}, {"S2_BodyWhy", "Body"}};
    for (auto [state, id] : whys) {
        std::string rationale = QuizText(quizzes, id, "Rationale");
        ASSERT_FALSE(rationale.empty()) << id;
        EXPECT_EQ(LineOf(graph, state), rationale) << state;
    }
    std::string asked = QuizText(quizzes, "3", "Question");
    for (const char* value : {"RR 30", "97% on 2 L/min", "90/54", "HR 124", "38.4 C"})
        EXPECT_NE(asked.find(value), std::string::npos) << value;
    // The insulin quiz's weight and rate follow the case: 0.1 units/kg/h of 1 unit/mL.
    EXPECT_NE(QuizText(quizzes, "5", "Question").find("90 kg"), std::string::npos);
    EXPECT_NE(QuizText(quizzes, "Insulin", "Rationale").find("9 mL/h"), std::string::npos);
}

// The debrief's right answer for the body chart names each answer spot (by the first word of
// its line, "Toes and heels: ..." -> "toes") and no other spot.
TEST(NS3AContent, TheDebriefNamesTheBodyChartsAnswers) {
    auto words = Load("XML/NS3A_Exercises.xml");
    auto brief = Load("XML/NS3A_Brief.xml");
    pugi::xml_node body = words.child("NS3A_Exercises").child("BodyExercise");
    std::set<int> answers;
    std::istringstream in(body.child("Answers").text().get());
    for (int a; in >> a;) answers.insert(a);
    ASSERT_FALSE(answers.empty());
    std::string expected = brief.select_node("/Brief/ExerciseList/Exercise[Name='body']/Expected").node().text().get();
    ASSERT_FALSE(expected.empty());
    for (char& c : expected) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int spot = 0; spot < 12; ++spot) {
        std::string line = body.child(("Spot" + std::to_string(spot)).c_str()).text().get();
        std::string word = line.substr(0, line.find_first_of(" :"));
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        SCOPED_TRACE(line);
        ASSERT_FALSE(word.empty());
        EXPECT_EQ(expected.find(word) != std::string::npos, answers.count(spot) == 1);
    }
}

}  // namespace
