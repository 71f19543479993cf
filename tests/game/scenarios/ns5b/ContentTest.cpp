#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "game/scenarios/ContentAgreement.h"

// Places of the shock scenario's content that must tell the same story: the numbers the nurse
// reads out, the quizzes and exercises that use them, the pictures that show them, and the
// exercise names the brief's debrief counts.
namespace {

using wardtest::ContentPath;
using wardtest::ReadContent;

TEST(NS5BContentTest, EachNumberOfThePatientIsTheSameWhereverItAppears) {
    struct Case {
        const char* value;
        std::vector<const char*> files;
    };
    const Case cases[] = {
        // Part 1: the shock before and after the fluid challenge, his urine and lactate.
        {"82/50", {"graphs/NS5B.scxml", "XML/NS5B_Quiz.xml"}},
        {"86/54", {"graphs/NS5B.scxml", "XML/NS5B_Quiz.xml"}},
        {"3.4 mmol/L", {"graphs/NS5B.scxml", "XML/NS5B_Quiz.xml", "XML/NS5B_Exercises.xml"}},
        {"100 mL", {"graphs/NS5B.scxml", "XML/NS5B_Exercises.xml", "XML/NS5B_CaseNote.xml"}},
        {"HR 95", {"graphs/NS5B.scxml"}},
        // Part 3: the reaction's observations on the chart and in the A-B-C question.
        {"76/40", {"art/src/NS5B/chart_reaction.svg", "XML/NS5B_Exercises.xml"}},
        {"124", {"art/src/NS5B/chart_reaction.svg", "XML/NS5B_Exercises.xml"}},
        {"14:05", {"art/src/NS5B/chart_reaction.svg", "graphs/NS5B.scxml", "XML/NS5B_CaseNote.xml"}},
        {"38.4", {"graphs/NS5B.scxml", "XML/NS5B_CaseNote.xml"}},
    };
    for (const Case& c : cases)
        for (const char* file : c.files) EXPECT_NE(ReadContent(file).find(c.value), std::string::npos) << c.value << " in " << file;
}

// The answers the number question and the site question judge are the dose the quizzes and
// the rationale teach.
TEST(NS5BContentTest, TheAdrenalineAnswersAgreeWithTheRationale) {
    pugi::xml_document ex;
    ASSERT_TRUE(ex.load_file(ContentPath("XML/NS5B_Exercises.xml").c_str()));
    EXPECT_STREQ(ex.select_node("//FillIn/Field1Answer").node().text().get(), "0.5");
    EXPECT_STREQ(ex.select_node("//FillIn/Field2Answer").node().text().get(), "5");
    EXPECT_STREQ(ex.select_node("//MCQImage/Correct").node().text().get(), "1");
    EXPECT_NE(std::string(ex.select_node("//MCQImage/Option1Caption").node().text().get()).find("thigh"), std::string::npos);
    std::string quiz = ReadContent("XML/NS5B_Quiz.xml");
    for (const char* taught : {"500 micrograms (0.5 mL of 1 mg/mL, 1:1000)", "repeat after 5 minutes", "anterolateral middle third of the thigh"})
        EXPECT_NE(quiz.find(taught), std::string::npos) << taught;
}

// The debrief finds each exercise of the brief under the name it is scored by.
TEST(NS5BContentTest, TheBriefNamesTheExercisesAsTheyAreScored) {
    pugi::xml_document brief;
    ASSERT_TRUE(brief.load_file(ContentPath("XML/NS5B_Brief.xml").c_str()));
    std::set<std::string> named;
    for (auto e : brief.select_nodes("//Exercise/Name")) named.insert(e.node().text().get());
    const std::set<std::string> scored{"NS5B_CusEnlargeQuestion", "NS5B_CusFillInNum", "NS5B_CusMCQImage",
                                       "NS5B_CusMultiImage",      "NS5B_CusRefQuestion", "NS5B_CusTabQuestion",
                                       "NS5B_DragQuiz1",          "NS5B_DragQuiz2"};
    EXPECT_EQ(named, scored);
}

// The nurse's lines after the exercises are the rationales the debrief shows for them.
TEST(NS5BContentTest, TheExercisesRationalesInTheStoryAreTheQuizDocumentsOwn) {
    pugi::xml_document quiz, graph;
    ASSERT_TRUE(quiz.load_file(ContentPath("XML/NS5B_Quiz.xml").c_str()));
    ASSERT_TRUE(graph.load_file(ContentPath("graphs/NS5B.scxml").c_str()));
    std::set<std::string> lines;
    for (auto a : graph.select_nodes("//call[@op='ShowDialog_Nurse_Next_NoBack']/arg")) lines.insert(a.node().attribute("value").value());
    for (const char* id : {"Perfusion", "Artery", "Anaphylaxis"}) {
        pugi::xpath_node why = quiz.select_node((std::string("//Exercise[ID='") + id + "']/Rationale").c_str());
        ASSERT_TRUE(why) << id;
        EXPECT_EQ(lines.count(why.node().text().get()), 1u) << id;
    }
}

}  // namespace
