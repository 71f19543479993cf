// Places of the perioperative scenario's content that must tell the same story: his evening
// observations in the exercise lines, the nurse's line and the NEWS2 quiz, which must add up
// to the score its answer gives; each exercise's rationale; the strips the story names.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string ContentPath(const std::string& file) {
    const char* dir = std::getenv("WARDSIM_CONTENT_DIR");
    return std::string(dir ? dir : "content") + "/" + file;
}

pugi::xml_document Load(const std::string& file) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(ContentPath(file).c_str())) << file;
    return doc;
}

std::string Text(const pugi::xml_document& doc, const std::string& xpath) {
    return doc.select_node(xpath.c_str()).node().text().get();
}

std::string QuizText(const pugi::xml_document& quizzes, const std::string& id, const char* field) {
    for (pugi::xml_node q : quizzes.document_element().children())
        if (id == q.child_value("ID")) return q.child_value(field);
    return {};
}

std::string LineOf(const pugi::xml_document& graph, const std::string& state) {
    pugi::xpath_node arg = graph.select_node(("//state[@id='" + state + "']//arg[@type='text']").c_str());
    return arg ? arg.node().attribute("value").value() : "";
}

// RCP NEWS2 (2017), SpO2 on scale 1, alert.
int News2(int rr, int spo2, bool oxygen, int sbp, int hr, double temp) {
    int s = 0;
    s += rr <= 8 ? 3 : rr <= 11 ? 1 : rr <= 20 ? 0 : rr <= 24 ? 2 : 3;
    s += spo2 <= 91 ? 3 : spo2 <= 93 ? 2 : spo2 <= 95 ? 1 : 0;
    s += oxygen ? 2 : 0;
    s += sbp <= 90 ? 3 : sbp <= 100 ? 2 : sbp <= 110 ? 1 : sbp <= 219 ? 0 : 3;
    s += hr <= 40 ? 3 : hr <= 50 ? 1 : hr <= 90 ? 0 : hr <= 110 ? 1 : hr <= 130 ? 2 : 3;
    s += temp <= 35.0 ? 3 : temp <= 36.0 ? 1 : temp <= 38.0 ? 0 : temp <= 39.0 ? 1 : 2;
    return s;
}

TEST(NS5AContent, HisEveningObservationsAgreeAndScoreWhatQuiz3Says) {
    auto quizzes = Load("XML/NS5A_Quiz.xml");
    auto exercises = Load("XML/NS5A_Exercises.xml");
    auto graph = Load("graphs/NS5A.scxml");
    std::string asked = QuizText(quizzes, "3", "Question");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(asked, m, std::regex(R"(RR (\d+), SpO2 (\d+)% on air, BP (\d+)/\d+, pulse (\d+), alert, temperature ([\d.]+) C)")));
    int rr = std::stoi(m[1]), spo2 = std::stoi(m[2]), sbp = std::stoi(m[3]), hr = std::stoi(m[4]);
    double temp = std::stod(m[5]);
    int score = News2(rr, spo2, false, sbp, hr, temp);
    // The right option of quiz 3 starts with the score.
    int answer = std::stoi(QuizText(quizzes, "3", "Answer"));
    pugi::xml_node options;
    for (pugi::xml_node q : quizzes.document_element().children())
        if (std::string("3") == q.child_value("ID")) options = q.child("OptionList");
    int n = 0;
    std::string right;
    for (pugi::xml_node o : options.children("Option"))
        if (++n == answer) right = o.text().get();
    EXPECT_EQ(right.substr(0, right.find(':')), std::to_string(score));
    // The same numbers where the nurse finds them and where she reads them out.
    std::string breathing = Text(exercises, "/NS5A_Exercises/Priority/Line2");
    EXPECT_NE(breathing.find(std::to_string(rr) + " breaths"), std::string::npos);
    EXPECT_NE(breathing.find(std::to_string(spo2) + "% on air"), std::string::npos);
    EXPECT_NE(Text(exercises, "/NS5A_Exercises/Vitals/Line1").find(std::to_string(sbp) + "/"), std::string::npos);
    EXPECT_NE(Text(exercises, "/NS5A_Exercises/Vitals/Line2").find(std::to_string(hr) + " a minute"), std::string::npos);
    std::ostringstream t;
    t << temp;
    EXPECT_NE(Text(exercises, "/NS5A_Exercises/Vitals/Line4").find(t.str() + " C"), std::string::npos);
    std::string read = LineOf(graph, "S2_Obs");
    for (const std::string& v : {"respiratory rate " + std::to_string(rr), "SpO2 " + std::to_string(spo2) + "%",
                                 std::to_string(sbp) + "/", "pulse " + std::to_string(hr), t.str() + " C"})
        EXPECT_NE(read.find(v), std::string::npos) << v;
    // The SBAR call gives the same score.
    EXPECT_NE(Text(exercises, "/NS5A_Exercises/Sbar/Item2/Line").find("NEWS2 is " + std::to_string(score)), std::string::npos);
}

// Every exercise the brief lists has its rationale in the quiz document.
TEST(NS5AContent, EveryExerciseHasItsRationale) {
    auto quizzes = Load("XML/NS5A_Quiz.xml");
    auto brief = Load("XML/NS5A_Brief.xml");
    for (pugi::xml_node e : brief.document_element().child("ExerciseList").children("Exercise")) {
        std::string key = e.child_value("Rationale");
        SCOPED_TRACE(key);
        EXPECT_FALSE(QuizText(quizzes, key, "Rationale").empty());
    }
}

// The nurse gives each exercise's rationale after its last verdict: the quiz document's own.
TEST(NS5AContent, TheStorylineSaysEachExercisesRationale) {
    auto quizzes = Load("XML/NS5A_Quiz.xml");
    auto graph = Load("graphs/NS5A.scxml");
    const std::pair<const char*, const char*> whys[] = {
        {"S2_PriorityWhy", "priority"}, {"S2_VitalsWhy", "vitals"}, {"S2_ProblemsWhy", "problems"}, {"S2_SbarWhy", "sbar"},
        {"S2_LeadsWhy", "leads"},       {"S2_LeadsAltWhy", "leadsAlt"}, {"S3_MaskWhy", "mask"}};
    for (auto [state, exercise] : whys) {
        SCOPED_TRACE(state);
        std::string rationale = QuizText(quizzes, exercise, "Rationale");
        ASSERT_FALSE(rationale.empty());
        EXPECT_EQ(LineOf(graph, state), rationale);
    }
}

}  // namespace
