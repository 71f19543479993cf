#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <regex>
#include <sstream>
#include <string>

// The peptic ulcer patient is one man: the observations and bloods of his case note give the
// NEWS2 and Glasgow-Blatchford scores the scenario teaches (content/SOURCES.md), and the
// quizzes and the pre-brief's handover quote the note's results.
namespace {

std::string Read(const std::string& file) {
    const char* dir = std::getenv("WARDSIM_CONTENT_DIR");
    std::ifstream in(std::string(dir ? dir : "content") + "/" + file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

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
    ASSERT_TRUE(note.load_string(Read("XML/NS2A_CaseNote.xml").c_str()));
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
    ASSERT_TRUE(quiz.load_string(Read("XML/NS2A_Quiz.xml").c_str()));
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
    ASSERT_TRUE(brief.load_string(Read("XML/NS2A_Brief.xml").c_str()));
    std::string handover = brief.child("Brief").child("Background").text().get();
    EXPECT_EQ(Number(handover, "Hb (\\d+) g/L"), hb);
    EXPECT_EQ(Number(handover, "urea ([\\d.]+) mmol/L"), urea);
}

}  // namespace
