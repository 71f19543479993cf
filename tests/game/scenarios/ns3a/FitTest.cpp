#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "NS3AFixture.h"
#include "apps/wardsim/driver/UiDump.h"
#include "engine/widgets/Label.h"
#include "game/core/ManagerCenter.h"
#include "game/core/SceneDocuments.h"
#include "game/records/CommonFunction.h"
#include "game/scenarios/ns3a/NS3A_BodyQuizControl.h"
#include "game/scenarios/ns3a/NS3A_ECGDragDropControl.h"
#include "game/scenarios/ns3a/NS3A_LearningPointControl.h"
#include "game/ui/DialogControl.h"
#include "game/ui/UIManager.h"
#include "game/scenarios/ContentAgreement.h"
#include "game/scenarios/TextFit.h"

// The diabetes scenario's texts where they are shown: nothing cut off on the dialog box, the
// quiz panel or the scene's own panels, on a wide and a tall screen.
namespace {

using wardtest::NoSpace;
using wardtest::ReadContent;

constexpr int kQuizzes = 15;

class NS3AFitTest : public wardtest::NS3ATest {
protected:
    ward::DocDict Quizzes() { return *ward::CommonFunction::ParseDocument(ReadContent("XML/NS3A_Quiz.xml"), "NS3A_Quiz.xml").dict; }
    // Every visible label under `root` shows its whole text inside its box, at a readable size.
    int ExpectLabelsFit(const std::string& root) {
        int labels = 0;
        for (const auto& e : wardsim::UiDump::Visible(engine)) {
            std::string path = e["path"];
            if (path.rfind(root, 0) != 0) continue;
            auto* l = driver.FindPath(path) ? driver.FindPath(path)->GetComponent<engine::Label>() : nullptr;
            if (!l || l->text().empty()) continue;
            ++labels;
            EXPECT_GE(l->finalFontSize(), 20) << path;
            EXPECT_LE(l->printedSize().y, l->height() + 0.5f) << path << ": " << l->text();
            EXPECT_LE(l->printedSize().x, l->width() + 0.5f) << path << ": " << l->text();
            EXPECT_EQ(NoSpace(l->processedText()), NoSpace(l->text())) << path;
        }
        return labels;
    }
};

// Every line of the storyline, each spot's line, the readings, every retry line with its hint
// and every rationale led by the answer (as a missed quiz shows it) shows whole, on the grown
// box or in pages.
TEST_F(NS3AFitTest, EveryLineFitsTheDialogBox) {
    ward::DialogControl* dialog = ward::ManagerCenter::controllerManager().dialogController();
    ASSERT_NE(dialog, nullptr);
    dialog->SetupAndPlayDialog(ward::Enums::DialogPortrait::Nurse, false, true, "", {}, {});
    engine.Tick(0);
    auto* label = Component<engine::Label>(kDialogText);
    ASSERT_NE(label, nullptr);
    std::vector<std::string> lines;
    pugi::xml_document graph;
    ASSERT_TRUE(graph.load_string(ReadContent("graphs/NS3A.scxml").c_str()));
    for (pugi::xpath_node call : graph.select_nodes("//call[starts-with(@op, 'ShowDialog_')]"))
        if (pugi::xml_node arg = call.node().child("arg")) lines.push_back(arg.attribute("value").value());
    EXPECT_GE(lines.size(), 17u);
    auto* body = Component<ward::NS3A_BodyQuizControl>("UIRoot/BodyExercise");
    ASSERT_NE(body, nullptr);
    lines.insert(lines.end(), body->message.begin(), body->message.end());
    lines.push_back(body->wrongRespond);
    for (const char* reading : ward::NS3A_ECGDragDropControl::kReadings) lines.push_back(reading);
    ward::DocDict quizzes = Quizzes();
    for (int id = 1; id <= kQuizzes; ++id) {
        auto quiz = ward::SceneDocuments::FindQuiz(quizzes, id);
        ASSERT_TRUE(quiz) << id;
        EXPECT_FALSE(quiz->rationale.empty()) << "quiz " << id << " has no rationale";
        EXPECT_FALSE(quiz->hint.empty()) << "quiz " << id << " has no hint";
        lines.push_back("Sorry, it is incorrect. Please try again. " + quiz->hint);
        lines.push_back("The answer: " + ward::SceneDocuments::RightAnswerText(*quiz) + ". " + quiz->rationale);
    }
    wardtest::ExpectLinesShowWhole(engine, *dialog, *label, lines);
}

TEST_F(NS3AFitTest, EveryQuizAndTheScenesPanelsFit) {
    ward::DocDict quizzes = Quizzes();
    auto* body = Component<ward::NS3A_BodyQuizControl>("UIRoot/BodyExercise");
    auto* point = Component<ward::NS3A_LearningPointControl>("UIRoot/LearningPoint");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(point, nullptr);
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        engine.application().SetScreenSize(w, h);
        for (int id = 1; id <= kQuizzes; ++id) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " quiz " + std::to_string(id));
            auto quiz = ward::SceneDocuments::FindQuiz(quizzes, id);
            ASSERT_TRUE(quiz);
            ASSERT_EQ(quiz->type, ward::Enums::QuizType::MCQ);
            flow->ShowQuiz_NoFlow(id);
            engine.Tick(0);
            ASSERT_TRUE(Shown("UIRoot/Panel_MCQ"));
            EXPECT_GE(ExpectLabelsFit("UIRoot/Panel_MCQ"), 5);  // the question and four options
            ward::ManagerCenter::uiManager().CloseQuiz();
            engine.Tick(0);
        }
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        body->Show();
        engine.Tick(0);
        EXPECT_EQ(ExpectLabelsFit("UIRoot/BodyExercise"), 2);  // the instruction and the button
        body->gameObject().SetActive(false);
        point->ShowCorrect();
        engine.Tick(0);
        EXPECT_EQ(ExpectLabelsFit("UIRoot/LearningPoint"), 3);  // title, the line, Next
        point->ShowWrong();
        engine.Tick(0);
        EXPECT_EQ(ExpectLabelsFit("UIRoot/LearningPoint"), 3);
        point->gameObject().SetActive(false);
    }
}

}  // namespace
