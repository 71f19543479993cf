#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "game/scenarios/ns1b/NS1B_ABG.h"
#include "game/scenarios/ContentAgreement.h"

// Places of the lupus scenario's content that must tell the same story: the blood gas the
// button shows, its quiz and the chemistry; the observations of the case note and the scores
// of the quizzes; the rationales the storyline shows after the exercises and the quiz
// document's own.
namespace {

using wardtest::ReadContent;

pugi::xml_document Load(const std::string& file) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(ReadContent(file).c_str())) << file;
    return doc;
}

std::string QuizText(const pugi::xml_document& quiz, int id, const char* field) {
    return quiz.select_node(("//Quiz[ID='" + std::to_string(id) + "']/" + field).c_str()).node().text().get();
}

using ward::NS1B_ABG;

// Henderson-Hasselbalch (pCO2 in mmHg, 0.03 mmol/L per mmHg) and the expected compensation of
// a metabolic alkalosis (pCO2 up about 0.7 mmHg per mEq/L of bicarbonate above 24).
TEST(NS1BContent, TheBloodGasIsOneGas) {
    double pH = 6.1 + std::log10(NS1B_ABG::kHCO3 / (0.03 * NS1B_ABG::kPCO2));
    EXPECT_NEAR(pH, NS1B_ABG::kPH, 0.01);
    EXPECT_NEAR(40 + 0.7 * (NS1B_ABG::kHCO3 - 24), NS1B_ABG::kPCO2, 2);
    EXPECT_LT(NS1B_ABG::kPaO2 / 7.5, 8.0);  // below 8 kPa: the quiz calls it hypoxaemia
    std::string shown = NS1B_ABG::Text();
    pugi::xml_document quiz = Load("XML/NS1B_Quiz.xml");
    std::string question = QuizText(quiz, 5, "Question");
    for (const char* value : {"7.48", "46", "33", "56", "88%"}) {
        EXPECT_NE(shown.find(value), std::string::npos) << value;
        EXPECT_NE(question.find(value), std::string::npos) << value;
    }
}

// The NEWS2 quiz asks about the case note's observations, and its answer is their score; the
// output quiz's numbers are the note's weight and fluid chart.
TEST(NS1BContent, TheQuizzesUseTheCaseNotesNumbers) {
    pugi::xml_document note = Load("XML/NS1B_CaseNote.xml");
    std::string assessment = note.select_node("//CaseNote[NoteID='1']/Assessment").node().text().get();
    std::string past = note.select_node("//CaseNote[NoteID='1']/Past").node().text().get();
    pugi::xml_document quiz = Load("XML/NS1B_Quiz.xml");
    std::string q1 = QuizText(quiz, 1, "Question");
    std::smatch m;
    auto number = [&](const std::string& text, const char* pattern) {
        EXPECT_TRUE(std::regex_search(text, m, std::regex(pattern))) << pattern << " in " << text;
        return m.size() > 1 ? std::stod(m[1]) : -1;
    };
    double rr = number(assessment, "RR (\\d+)"), spo2 = number(assessment, "SpO2 (\\d+)% on air");
    double pulse = number(assessment, "pulse (\\d+)"), sbp = number(assessment, "BP (\\d+)/");
    double temp = number(assessment, "temperature ([\\d.]+) C");
    EXPECT_EQ(number(q1, "respiratory rate (\\d+)"), rr);
    EXPECT_EQ(number(q1, "SpO2 (\\d+)% on air"), spo2);
    EXPECT_EQ(number(q1, "pulse (\\d+)"), pulse);
    EXPECT_EQ(number(q1, "blood pressure (\\d+)/"), sbp);
    EXPECT_EQ(number(q1, "temperature ([\\d.]+) C"), temp);
    // NEWS2 (scale 1, on air, alert) of those values.
    int score = (rr >= 25 ? 3 : rr >= 21 ? 2 : rr <= 8 ? 3 : rr <= 11 ? 1 : 0) +
                (spo2 <= 91 ? 3 : spo2 <= 93 ? 2 : spo2 <= 95 ? 1 : 0) +
                (sbp <= 90 ? 3 : sbp <= 100 ? 2 : sbp <= 110 ? 1 : sbp >= 220 ? 3 : 0) +
                (pulse <= 40 || pulse >= 131 ? 3 : pulse >= 111 ? 2 : pulse >= 91 || pulse <= 50 ? 1 : 0) +
                (temp <= 35 ? 3 : temp >= 39.1 ? 2 : temp >= 38.1 || temp <= 36 ? 1 : 0);
    int answer = std::stoi(QuizText(quiz, 1, "Answer"));
    std::string picked = quiz.select_node("//Quiz[ID='1']/OptionList").node().child("Option").text().get();
    int i = 1;
    for (pugi::xml_node o : quiz.select_node("//Quiz[ID='1']/OptionList").node().children("Option"))
        if (i++ == answer) picked = o.text().get();
    EXPECT_EQ(std::to_string(score), picked);

    double weight = number(past, "Weight (\\d+) kg");
    std::string q8 = QuizText(quiz, 8, "Question");
    EXPECT_EQ(number(q8, "weighs (\\d+) kg"), weight);
    double urine = number(q8, "was (\\d+) mL");
    EXPECT_EQ(number(assessment, "urine (\\d+) mL since"), urine);
    EXPECT_LT(urine / 6 / weight, 0.5);  // the quiz's right answer: under 0.5 mL/kg an hour
}

// The storyline shows each exercise's rationale as a line after it: the same text as the quiz
// document's Exercise entry, which the debrief shows.
TEST(NS1BContent, TheExercisesRationalesAreTheQuizDocuments) {
    pugi::xml_document graph = Load("graphs/NS1B.scxml");
    pugi::xml_document quiz = Load("XML/NS1B_Quiz.xml");
    const std::pair<const char*, const char*> lines[] = {
        {"S2_PicturesWhy", "Pictures"}, {"S2_HotSpotsDone", "HotSpots"}, {"S4_AssessmentWhy", "Assessment"}};
    for (auto [state, exercise] : lines) {
        SCOPED_TRACE(state);
        std::string shown = graph.select_node(("//state[@id='" + std::string(state) + "']//arg[@type='text']").c_str())
                                .node().attribute("value").value();
        std::string rationale = quiz.select_node(("//Exercise[ID='" + std::string(exercise) + "']/Rationale").c_str()).node().text().get();
        EXPECT_FALSE(rationale.empty());
        EXPECT_EQ(shown, rationale);
    }
}

}  // namespace


namespace {

// The medicines, weight and potassium the quizzes and the doctor repeat from the note, and the
// hydroxychloroquine dose per kilogram the rationale works out.
TEST(NS1BContent, TheQuizzesAndTheDoctorRepeatTheNotesMedicinesAndResults) {
    using wardtest::NoteField;
    auto note = wardtest::LoadContent("XML/NS1B_CaseNote.xml");
    auto quizzes = wardtest::LoadContent("XML/NS1B_Quiz.xml");
    auto graph = wardtest::LoadContent("graphs/NS1B.scxml");
    std::string past = NoteField(note, "Past"), labs = NoteField(note, "Labs"), imr = NoteField(note, "IMR");
    std::string q9 = wardtest::QuizField(quizzes, 9, "Question"), why9 = wardtest::QuizField(quizzes, 9, "Rationale");
    wardtest::ExpectAgreements({
        {"hydroxychloroquine dose in quiz 9", q9, R"(hydroxychloroquine (\d+) mg a day)", past, R"(Hydroxychloroquine (\d+) mg a day)"},
        {"years on it in quiz 9", q9, R"(for (\w+) years)", past, R"(a day for (\w+) years)"},
        {"weight in quiz 9", q9, R"(weighs (\d+) kg)", past, R"(Weight (\d+) kg)"},
        {"prednisolone in quiz 10", wardtest::QuizField(quizzes, 10, "Question"), R"(prednisolone (\d+) mg a day)", imr,
         R"(Prednisolone (\d+) mg)"},
        {"potassium the doctor reads", wardtest::LineWith(graph, "Her potassium is"), R"(potassium is ([\d.]+))", labs,
         R"(potassium ([\d.]+) mmol/L)"},
        {"potassium in quiz 5's rationale", wardtest::QuizField(quizzes, 5, "Rationale"), R"(potassium of ([\d.]+))", labs,
         R"(potassium ([\d.]+) mmol/L)"},
    });
    std::smatch dose, weight, perKg;
    ASSERT_TRUE(std::regex_search(q9, dose, std::regex(R"((\d+) mg a day)")));
    ASSERT_TRUE(std::regex_search(q9, weight, std::regex(R"((\d+) kg)")));
    ASSERT_TRUE(std::regex_search(why9, perKg, std::regex(R"(is ([\d.]+) mg/kg)")));
    EXPECT_NEAR(std::stod(dose[1]) / std::stod(weight[1]), std::stod(perKg[1]), 0.05);
    EXPECT_LE(std::stod(perKg[1]), 5.0);  // the quiz's right answer: within the limit
    std::smatch egfr;
    ASSERT_TRUE(std::regex_search(labs, egfr, std::regex(R"(eGFR (\d+))")));
    EXPECT_GE(std::stoi(egfr[1]), 60);  // no risk factor, so screening from five years, as the answer says
}

}  // namespace
