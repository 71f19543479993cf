/*
 * Holds the NS1A content files to each other and to the screen. The NS1AContent tests read the
 * storyline graph, quiz document, case note and blood-gas picture as data and compare the values
 * they share, without starting a scene. The NS1AContentFit tests load the real scene and lay out
 * dialog lines and quizzes in their actual widgets, since fitting depends on fonts and box sizes.
 * The lookups return empty text or leave a key out when something is missing, so the tests check
 * for presence before they compare.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <regex>
#include <sstream>

#include "NS1AFixture.h"
#include "apps/wardsim/driver/UiDump.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/UIRoot.h"
#include "game/records/CommonFunction.h"
#include "game/core/ManagerCenter.h"
#include "game/core/SceneDocuments.h"
#include "game/ui/DialogControl.h"
#include "game/ui/UIManager.h"
#include "game/scenarios/ContentAgreement.h"
#include "game/scenarios/TextFit.h"

// Places of the asthma scenario's content that must tell the same story (the blood-gas picture
// and the doctor's reading of it, the rationales the storyline shows after the exercises and
// the quiz document's own), and texts that must fit where they are shown.
namespace {

using wardtest::ContentPath;
using wardtest::NoSpace;
using wardtest::ReadContent;

// The one dialog line a state of the storyline shows.
std::string LineOf(const pugi::xml_document& graph, const std::string& state) {
    // Takes the first text argument anywhere under the state; a missing state or argument gives an
    // empty string, not a failure.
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
    // local-name() matches the text elements whether or not the picture's tags carry a namespace
    // prefix. The texts are kept in document order, which the pairing below depends on.
    for (pugi::xpath_node t : doc.select_nodes("//*[local-name()='text']")) texts.push_back(t.node().text().get());
    // The label must equal the whole text element, so a relabelled row goes missing and is
    // reported by the key check in the test.
    const std::pair<const char*, const char*> labels[] = {{"pH", "pH"}, {"PaCO2", "PaCO2"}, {"PaO2", "PaO2"},
                                                          {"HCO3-", "HCO3"}, {"Base excess", "BE"}, {"SaO2", "SaO2"}};
    // A value is the text element right after its label. stod reads the leading number and ignores
    // the unit, so "4.1 kPa" gives 4.1, but it throws if the text does not start with a number.
    Gas gas;
    for (auto [label, key] : labels)
        for (std::size_t i = 0; i + 1 < texts.size(); ++i)
            if (texts[i] == label) gas[key] = std::stod(texts[i + 1]);
    return gas;
}

// Reads the same keys from the doctor's sentence. A value whose wording or unit does not match is
// left out, so the caller can name it.
Gas DialogGas(const std::string& line) {
    const std::pair<const char*, const char*> patterns[] = {
        {"pH", R"(pH (-?[0-9.]+))"},           {"PaCO2", R"(PaCO2 (-?[0-9.]+) kPa)"},
        {"PaO2", R"(PaO2 (-?[0-9.]+) kPa)"},   {"HCO3", R"(bicarbonate (-?[0-9.]+) mmol/L)"},
        {"BE", R"(base excess (-?[0-9.]+))"}, {"SaO2", R"(SaO2 (-?[0-9.]+)%)"},
    };
    Gas gas;
    for (auto [key, pattern] : patterns) {
        std::smatch m;
        // The pattern may also take the full stop that ends a sentence; stod reads "-1." as -1 all
        // the same.
        if (std::regex_search(line, m, std::regex(pattern))) gas[key] = std::stod(m[1]);
    }
    return gas;
}

pugi::xml_document Graph() {
    pugi::xml_document graph;
    EXPECT_TRUE(graph.load_file(ContentPath("graphs/NS1A.scxml").c_str()));
    return graph;
}

// Besides the agreement, the gas must be possible: pH = 6.1 + log10(HCO3 / (0.23 x PaCO2)) within
// 0.02. For example, HCO3 24 with PaCO2 5.3 gives 24 / 1.219 = 19.7 and a pH of 7.39.
TEST(NS1AContent, TheBloodGasPictureAndTheDoctorAgreeAndTheGasAddsUp) {
    pugi::xml_document graph = Graph();
    Gas picture = PictureGas(ReadContent("art/src/NS1A/abg_result.svg"));
    Gas dialog = DialogGas(LineOf(graph, "S4_D4"));
    for (const char* key : kGasKeys) {
        // Needed before the lookups below: operator[] would add a missing key as 0, and two
        // missing values would then agree.
        ASSERT_TRUE(picture.count(key)) << key << " is not in the picture";
        ASSERT_TRUE(dialog.count(key)) << key << " is not in the doctor's line";
        EXPECT_DOUBLE_EQ(picture[key], dialog[key]) << key;
    }
    // Henderson-Hasselbalch with the PaCO2 in kPa.
    EXPECT_NEAR(6.1 + std::log10(picture["HCO3"] / (0.23 * picture["PaCO2"])), picture["pH"], 0.02);

    // The answer quiz 9 marks right reads the same gas.
    ward::DocDict quizzes = *ward::CommonFunction::ParseDocument(ReadContent("XML/NS1A_Quiz.xml"), "NS1A_Quiz.xml").dict;
    auto quiz = ward::SceneDocuments::FindQuiz(quizzes, 9);
    ASSERT_TRUE(quiz);
    std::string answer = ward::SceneDocuments::RightAnswerText(*quiz);
    // The expected word follows from the picture's pH: above 7.45 alkalosis, below 7.35 acidosis,
    // and "normal" from 7.35 to 7.45.
    EXPECT_NE(answer.find(picture["pH"] > 7.45 ? "alkalosis" : picture["pH"] < 7.35 ? "acidosis" : "normal"), std::string::npos)
        << answer;
    // Holds both ways: below 10 kPa the answer must mention hypoxaemia, and from 10 up it must
    // not.
    EXPECT_EQ(answer.find("hypoxaemia") != std::string::npos, picture["PaO2"] < 10) << answer;
}

TEST(NS1AContent, TheExerciseRationalesShownAreTheQuizDocumentsOwn) {
    pugi::xml_document graph = Graph();
    ward::DocDict quizzes = *ward::CommonFunction::ParseDocument(ReadContent("XML/NS1A_Quiz.xml"), "NS1A_Quiz.xml").dict;
    const std::pair<const char*, const char*> shown[] = {{"Bed", "S1_BedWhy"}, {"Lung", "S4_LungsWhy"}};
    for (auto [exercise, state] : shown) {
        std::string rationale = ward::SceneDocuments::FindExerciseRationale(quizzes, exercise);
        // LineOf also gives an empty string for a missing state, so without this check two absent
        // texts would count as equal.
        EXPECT_FALSE(rationale.empty()) << exercise;
        EXPECT_EQ(LineOf(graph, state), rationale) << exercise;
    }
}

// Only the fit tests pay for loading the scene; each call of Quizzes parses the document again.
class NS1AContentFit : public wardtest::NS1ATest {
protected:
    ward::DocDict Quizzes() {
        return *ward::CommonFunction::ParseDocument(ReadContent("XML/NS1A_Quiz.xml"), "NS1A_Quiz.xml").dict;
    }
};

// Nothing of a line may be lost: every line of the storyline, every retry line with its hint
// and every rationale (led by the answer, as a missed quiz shows it) shows whole, on the grown
// box or in pages.
TEST_F(NS1AContentFit, EveryLineFitsTheDialogBox) {
    ward::DialogControl* dialog = ward::ManagerCenter::controllerManager().dialogController();
    ASSERT_NE(dialog, nullptr);
    // Played once before anything is measured, because the label's wrapping depends on the size
    // the box takes when it is shown.
    dialog->SetupAndPlayDialog(ward::Enums::DialogPortrait::Nurse, false, true, "", {}, {});
    engine.Tick(0);  // shown: the box takes its size
    auto* label = Component<engine::Label>(kDialogText);
    ASSERT_NE(label, nullptr);
    std::vector<std::string> lines;
    pugi::xml_document graph = Graph();
    for (pugi::xpath_node call : graph.select_nodes("//call[starts-with(@op, 'ShowDialog_')]"))
        if (pugi::xml_node arg = call.node().child("arg")) lines.push_back(arg.attribute("value").value());
    // Guards the query: if the operation names changed and nothing matched, the storyline's lines
    // would go unchecked without a failure.
    EXPECT_GT(lines.size(), 40u);
    ward::DocDict quizzes = Quizzes();
    for (int id = 1; id <= 12; ++id) {
        auto quiz = ward::SceneDocuments::FindQuiz(quizzes, id);
        ASSERT_TRUE(quiz) << id;
        EXPECT_FALSE(quiz->rationale.empty()) << "quiz " << id << " has no rationale";
        lines.push_back("Sorry, it is incorrect. Please try again. " + quiz->hint);
        lines.push_back("The answer: " + ward::SceneDocuments::RightAnswerText(*quiz) + ". " + quiz->rationale);
    }
    // Each page is laid out on the label and compared without white space, then the joined pages
    // are compared with the line, so both a clipped page and a word lost between pages fail.
    wardtest::ExpectLinesShowWhole(engine, *dialog, *label, lines);
}

// Each quiz on its own panel, on a wide and a tall screen: no text leaves its box.
TEST_F(NS1AContentFit, EveryQuizFitsItsPanel) {
    // A quiz is looked for on the panel of its type; a type without a row leaves the path empty,
    // so a new quiz type needs its row here.
    const std::pair<ward::Enums::QuizType, const char*> panels[] = {
        {ward::Enums::QuizType::MCQ, "UIRoot/Panel_MCQ"},
        {ward::Enums::QuizType::MCQLong, "UIRoot/Panel_MCQLong"},
        {ward::Enums::QuizType::MCQImage, "UIRoot/Panel_MCQImage"},
        {ward::Enums::QuizType::MCQReference, "UIRoot/Panel_MCQReference"},
        {ward::Enums::QuizType::MultiSelection, "UIRoot/Panel_MSQ"},
        {ward::Enums::QuizType::DragAndDropImage, "UIRoot/Panel_DragDropImage"},
    };
    ward::DocDict quizzes = Quizzes();
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        engine.application().SetScreenSize(w, h);
        for (int id = 1; id <= 12; ++id) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " quiz " + std::to_string(id));
            auto quiz = ward::SceneDocuments::FindQuiz(quizzes, id);
            ASSERT_TRUE(quiz);
            std::string panel;
            for (auto [type, path] : panels)
                if (type == quiz->type) panel = path;
            // Shows the quiz directly, without the storyline; the tick lets the panel lay itself
            // out for the current screen size before it is measured.
            flow->ShowQuiz_NoFlow(id);
            engine.Tick(0);
            ASSERT_TRUE(Shown(panel));
            int labels = 0;
            for (const auto& e : wardsim::UiDump::Visible(engine)) {
                std::string path = e["path"];
                // Keeps only what is visible under this quiz's panel, so other widgets on the
                // screen do not count.
                if (path.rfind(panel, 0) != 0) continue;
                auto* l = driver.FindPath(path) ? driver.FindPath(path)->GetComponent<engine::Label>() : nullptr;
                if (!l || l->text().empty()) continue;
                ++labels;
                // Text must not be made to fit by shrinking it below 20.
                EXPECT_GE(l->finalFontSize(), 20) << path;
                // The half unit allows for rounding in the layout.
                EXPECT_LE(l->printedSize().y, l->height() + 0.5f) << path << ": " << l->text();
                EXPECT_LE(l->printedSize().x, l->width() + 0.5f) << path << ": " << l->text();
                // Text that was cut short would pass the size checks, so the words left after
                // wrapping must also be the full text.
                EXPECT_EQ(NoSpace(l->processedText()), NoSpace(l->text())) << path;
            }
            // Without a minimum, a panel on which no label was found would pass with nothing
            // measured.
            EXPECT_GE(labels, 3);
            // Closed and ticked so that the next quiz, or the next screen size, starts without
            // this panel on the screen.
            ward::ManagerCenter::uiManager().CloseQuiz();
            engine.Tick(0);
        }
    }
}

}  // namespace


namespace {

// The numbers a quiz or a line repeats from the note, and the percentages of his best peak flow.
TEST(NS1AContent, TheQuizzesAndTheStoryRepeatTheNotesNumbers) {
    using wardtest::NoteField;
    auto note = wardtest::LoadContent("XML/NS1A_CaseNote.xml");
    auto quizzes = wardtest::LoadContent("XML/NS1A_Quiz.xml");
    auto graph = wardtest::LoadContent("graphs/NS1A.scxml");
    std::string a = NoteField(note, "Assessment"), labs = NoteField(note, "Labs");
    // The call is the option quiz 2 marks right, so changing that quiz's answer number changes the
    // text compared here.
    std::string q1 = wardtest::QuizField(quizzes, 1, "Question"), call = wardtest::RightOption(quizzes, 2);
    std::string nurse = wardtest::LineWith(graph, "using his neck muscles");
    std::string after = wardtest::LineWith(graph, "Peak flow 290");
    // Each row compares the first match of its two patterns as text, ignoring letter case. The
    // patterns themselves are case-sensitive, hence "Respiratory rate" for the nurse and
    // "respiratory rate" for quiz 1.
    wardtest::ExpectAgreements({
        {"respiratory rate in quiz 1", q1, R"(respiratory rate is (\d+))", a, R"(RR (\d+))"},
        {"heart rate in quiz 1", q1, R"(heart rate (\d+))", a, R"(HR (\d+))"},
        {"SpO2 in quiz 1", q1, R"(SpO2 (\d+)% on air)", a, R"(SpO2 (\d+)% on air)"},
        {"peak flow in quiz 1", q1, R"(peak flow is (\d+))", labs, R"(peak flow (\d+) L/min)"},
        {"best peak flow in quiz 1", q1, R"(his best is (\d+))", labs, R"(Best peak flow: (\d+))"},
        {"respiratory rate in the call", call, R"(RR (\d+))", a, R"(RR (\d+))"},
        {"heart rate in the call", call, R"(HR (\d+))", a, R"(HR (\d+))"},
        {"SpO2 in the call", call, R"(SpO2 (\d+)% on air)", a, R"(SpO2 (\d+)% on air)"},
        {"peak flow in the call", call, R"(PEF (\d+))", labs, R"(peak flow (\d+) L/min)"},
        {"percentage in the call", call, R"((\d+)% of best)", labs, R"((\d+)% of best)"},
        {"respiratory rate the nurse reads", nurse, R"(Respiratory rate (\d+))", a, R"(RR (\d+))"},
        {"peak flow the nurse reads", nurse, R"(peak flow (\d+))", labs, R"(peak flow (\d+) L/min)"},
        {"start of the nebulisers", wardtest::QuizField(quizzes, 10, "Question"), R"(started at (\d\d:\d\d))",
         wardtest::LineWith(graph, "The nebuliser is running"), R"(It's (\d\d:\d\d))"},
    });
    std::smatch m;
    ASSERT_TRUE(std::regex_search(labs, m, std::regex(R"(Best peak flow: (\d+))")));
    // Taken out as a number here because the loop below reuses m.
    double best = std::stod(m[1]);
    for (const std::string* text : {&labs, &after}) {
        // The colon in "Best peak flow: " keeps that entry from matching, so the first group is a
        // measured flow. \D makes the group take the whole number, and [^%] stops the search at
        // the first percentage after it.
        ASSERT_TRUE(std::regex_search(*text, m, std::regex(R"([Pp]eak flow (\d+)\D[^%]*?(\d+)% of (his )?best)"))) << *text;
        // The stated percentage must be the flow over the best, rounded to a whole number: 290
        // with a best of 580 would have to read 50%.
        EXPECT_EQ(std::lround(100 * std::stod(m[1]) / best), std::stol(m[2])) << *text;
    }
}

}  // namespace
