#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <regex>
#include <sstream>
#include <string>
#include "game/scenarios/ContentAgreement.h"

// The peptic ulcer patient is one man: the observations and bloods of his case note give the
// NEWS2 and Glasgow-Blatchford scores the scenario teaches (content/SOURCES.md), and the
// quizzes and the pre-brief's handover quote the note's results.
namespace {

using wardtest::ReadContent;

std::string NoteField(const pugi::xml_document& note, const char* field) {
    return note.select_node(("//CaseNote[NoteID='1']/" + std::string(field)).c_str()).node().text().get();
}

double Number(const std::string& text, const char* pattern) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(text, m, std::regex(pattern))) << pattern << " in " << text;
    return m.size() > 1 ? std::stod(m[1]) : -1;
}

TEST(NS2AContent, TheCaseNoteGivesNews2SixAndGlasgowBlatchfordFourteenAsTheQuizzesSay) {
    pugi::xml_document note;
    ASSERT_TRUE(note.load_string(ReadContent("XML/NS2A_CaseNote.xml").c_str()));
    std::string a = NoteField(note, "Assessment"), labs = NoteField(note, "Labs"), present = NoteField(note, "Present");
    double rr = Number(a, "RR (\\d+)"), spo2 = Number(a, "SpO2 (\\d+)% on air"), pulse = Number(a, "pulse (\\d+)");
    double sbp = Number(a, "BP (\\d+)/"), temp = Number(a, "temperature ([\\d.]+) C");
    // NEWS2, scale 1, on air, alert.
    int news2 = (rr >= 25 ? 3 : rr >= 21 ? 2 : rr <= 8 ? 3 : rr <= 11 ? 1 : 0) +
                (spo2 <= 91 ? 3 : spo2 <= 93 ? 2 : spo2 <= 95 ? 1 : 0) +
                (sbp <= 90 ? 3 : sbp <= 100 ? 2 : sbp <= 110 ? 1 : sbp >= 220 ? 3 : 0) +
                (pulse <= 40 || pulse >= 131 ? 3 : pulse >= 111 ? 2 : pulse >= 91 || pulse <= 50 ? 1 : 0) +
                (temp <= 35 ? 3 : temp >= 39.1 ? 2 : temp >= 38.1 || temp <= 36 ? 1 : 0);
    EXPECT_EQ(news2, 6);  // an urgent response, no single parameter scoring 3

    double hb = Number(labs, "Hb (\\d+) g/L"), urea = Number(labs, "Urea ([\\d.]+) mmol/L");
    // Glasgow-Blatchford for a man: urea, haemoglobin, systolic pressure, pulse of 100 or more,
    // melaena; he has not fainted and has no liver disease or heart failure.
    int gbs = (urea >= 25 ? 6 : urea >= 10 ? 4 : urea >= 8 ? 3 : urea >= 6.5 ? 2 : 0) +
              (hb < 100 ? 6 : hb < 120 ? 3 : hb < 130 ? 1 : 0) + (sbp < 90 ? 3 : sbp < 100 ? 2 : sbp < 110 ? 1 : 0) +
              (pulse >= 100 ? 1 : 0) + (present.find("black, sticky") != std::string::npos ? 1 : 0);
    EXPECT_NE(present.find("has not fainted"), std::string::npos);
    EXPECT_EQ(gbs, 14);

    // The scoring quizzes ask about these numbers and their right answers are these scores.
    pugi::xml_document quiz;
    ASSERT_TRUE(quiz.load_string(ReadContent("XML/NS2A_Quiz.xml").c_str()));
    auto answer = [&](int id) {
        pugi::xml_node q = quiz.select_node(("//Quiz[ID='" + std::to_string(id) + "']").c_str()).node();
        int n = q.child("Answer").text().as_int(), i = 1;
        for (pugi::xml_node o : q.child("OptionList").children("Option"))
            if (i++ == n) return std::string(o.text().get());
        return std::string("<no option>");
    };
    EXPECT_EQ(answer(1), std::to_string(news2));
    EXPECT_EQ(answer(3), std::to_string(gbs));
    std::string q1 = quiz.select_node("//Quiz[ID='1']/Question").node().text().get();
    EXPECT_EQ(Number(q1, "respiratory rate (\\d+)"), rr);
    EXPECT_EQ(Number(q1, "pulse (\\d+)"), pulse);
    EXPECT_EQ(Number(q1, "blood pressure (\\d+)/"), sbp);
    std::string q3 = quiz.select_node("//Quiz[ID='3']/Question").node().text().get();
    EXPECT_EQ(Number(q3, "Urea ([\\d.]+) mmol/L"), urea);
    EXPECT_EQ(Number(q3, "Hb (\\d+) g/L"), hb);

    pugi::xml_document brief;
    ASSERT_TRUE(brief.load_string(ReadContent("XML/NS2A_Brief.xml").c_str()));
    std::string handover = brief.child("Brief").child("Background").text().get();
    EXPECT_EQ(Number(handover, "Hb (\\d+) g/L"), hb);
    EXPECT_EQ(Number(handover, "urea ([\\d.]+) mmol/L"), urea);
}

std::string GraphLine(const pugi::xml_document& graph, const char* state) {
    return graph.select_node(("//state[@id='" + std::string(state) + "']//call[starts-with(@op,'ShowDialog_')]/arg/@value").c_str())
        .attribute()
        .value();
}

// The story, the results button and the note are one man on one morning: the observations the
// nurse reads out are the note's, the first results are the note's bloods, the repeat shows
// the Hb falling with the urea still high (a bleed, not the vomiting picture) and above quiz
// 6's threshold, so no transfusion is due; each exercise's rationale line is its entry in the
// quiz document.
TEST(NS2AContent, TheStoryTheResultsAndTheRationalesAgreeWithTheNoteAndTheQuizzes) {
    pugi::xml_document note, exercises, quiz, graph;
    ASSERT_TRUE(note.load_string(ReadContent("XML/NS2A_CaseNote.xml").c_str()));
    ASSERT_TRUE(exercises.load_string(ReadContent("XML/NS2A_Exercises.xml").c_str()));
    ASSERT_TRUE(quiz.load_string(ReadContent("XML/NS2A_Quiz.xml").c_str()));
    ASSERT_TRUE(graph.load_string(ReadContent("graphs/NS2A.scxml").c_str()));
    std::string a = NoteField(note, "Assessment"), labs = NoteField(note, "Labs");

    std::string obs = GraphLine(graph, "S1_N2");
    EXPECT_EQ(Number(obs, "respiratory rate (\\d+)"), Number(a, "RR (\\d+)"));
    EXPECT_EQ(Number(obs, "SpO2 (\\d+)%"), Number(a, "SpO2 (\\d+)%"));
    EXPECT_EQ(Number(obs, "blood pressure (\\d+)/"), Number(a, "BP (\\d+)/"));
    EXPECT_EQ(Number(obs, "blood pressure \\d+/(\\d+)"), Number(a, "BP \\d+/(\\d+)"));
    EXPECT_EQ(Number(obs, "pulse (\\d+)"), Number(a, "pulse (\\d+)"));
    EXPECT_EQ(Number(obs, "temperature ([\\d.]+)"), Number(a, "temperature ([\\d.]+)"));

    std::string first = exercises.select_node("//Results/Result1").node().text().get();
    std::string repeat = exercises.select_node("//Results/Result2").node().text().get();
    for (const char* pattern : {"Hb (\\d+) g/L", "[Uu]rea ([\\d.]+) mmol/L", "creatinine (\\d+) micromol/L",
                                "[Pp]latelets (\\d+)", "INR ([\\d.]+)"})
        EXPECT_EQ(Number(first, pattern), Number(labs, pattern)) << pattern;
    double hb = Number(first, "Hb (\\d+) g/L"), hb2 = Number(repeat, "Hb (\\d+) g/L");
    EXPECT_LT(hb2, hb);
    EXPECT_GE(Number(repeat, "Urea ([\\d.]+)"), Number(first, "Urea ([\\d.]+)"));
    pugi::xml_node q6 = quiz.select_node("//Quiz[ID='6']").node();
    int right = q6.child("Answer").text().as_int(), i = 1;
    for (pugi::xml_node o : q6.child("OptionList").children("Option"))
        if (i++ == right) {
            EXPECT_GE(hb2, Number(o.text().get(), "(\\d+) g/L"));
        }

    const std::pair<const char*, const char*> shown[] = {
        {"DragDrop", "S2_DropWhy"}, {"Matching2", "S2_Match2Why"}, {"Matching", "S2_Match1Why"}, {"Stomach", "S3_StomachWhy"}};
    for (auto [id, state] : shown) {
        std::string rationale = quiz.select_node(("//Exercise[ID='" + std::string(id) + "']/Rationale").c_str()).node().text().get();
        EXPECT_FALSE(rationale.empty()) << id;
        EXPECT_EQ(GraphLine(graph, state), rationale) << id;
    }
}

}  // namespace


namespace {

// The numbers and medicines the quizzes repeat from the note.
TEST(NS2AContent, TheQuizzesRepeatTheNotesNumbersAndMedicines) {
    using wardtest::NoteField;
    auto note = wardtest::LoadContent("XML/NS2A_CaseNote.xml");
    auto quizzes = wardtest::LoadContent("XML/NS2A_Quiz.xml");
    std::string a = NoteField(note, "Assessment"), labs = NoteField(note, "Labs"), past = NoteField(note, "Past");
    std::string q1 = wardtest::QuizField(quizzes, 1, "Question"), q3 = wardtest::QuizField(quizzes, 3, "Question");
    std::string q9 = wardtest::QuizField(quizzes, 9, "Question"), risk = wardtest::RightOption(quizzes, 7);
    wardtest::ExpectAgreements({
        {"SpO2 in quiz 1", q1, R"(SpO2 (\d+)% on air)", a, R"(SpO2 (\d+)% on air)"},
        {"temperature in quiz 1", q1, R"(temperature ([\d.]+) C)", a, R"(temperature ([\d.]+) C)"},
        {"systolic in quiz 3", q3, R"(systolic (\d+))", a, R"(BP (\d+)/)"},
        {"pulse in quiz 3", q3, R"(pulse (\d+))", a, R"(pulse (\d+))"},
        {"urea in quiz 9", q9, R"(urea is ([\d.]+) mmol/L)", labs, R"(Urea ([\d.]+) mmol/L)"},
        {"creatinine in quiz 9", q9, R"(creatinine is (\d+) micromol/L)", labs, R"(creatinine (\d+) micromol/L)"},
        {"first medicine of quiz 7's answer", risk, R"(^(\w+) and)", past, R"(: (naproxen) 500 mg)"},
        {"second medicine of quiz 7's answer", risk, R"(and (\w+)$)", past, R"(: (sertraline) 50 mg)"},
    });
}

}  // namespace
