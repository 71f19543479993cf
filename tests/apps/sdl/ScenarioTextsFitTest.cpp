#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/wardsim/driver/UiDump.h"
#include "apps/wardsim/sdl/TtfFonts.h"
#include "apps/wardsim/sdl/Window.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISystem.h"
#include "game/core/Constants.h"
#include "game/core/Enums.h"
#include "game/core/ManagerCenter.h"
#include "game/core/SceneDocuments.h"
#include "game/records/CommonFunction.h"
#include "game/scenarios/ScenarioFixture.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"
#include "game/ui/UIManager.h"

// Every scenario's texts as a student meets them in the window: the real font, text raised to
// the window's smallest readable size, on the smallest portrait and landscape windows. A dialog
// line may grow the box and turn pages but loses nothing; a quiz's question, options and labels
// stay inside their boxes and on the screen. Later scenarios are held to it as they arrive.
namespace {

// The build's content folder when the variable is not set, as when ctest lists the tests.
std::string ContentDir() {
    const char* dir = std::getenv("WARDSIM_CONTENT_DIR");
    return dir ? dir : WARDSIM_CONTENT_DIR;
}

// The scenarios with a storyline and a quiz document.
std::vector<std::string> Scenarios() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(ContentDir() + "/graphs", ec)) {
        std::string name = e.path().stem().string();
        if (e.path().extension() != ".scxml" || !ward::TryParseEnum<ward::Enums::Scene>(name)) continue;
        if (std::filesystem::exists(ContentDir() + "/XML/" + name + "_Quiz.xml")) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

pugi::xml_document Load(const std::string& file) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file((ContentDir() + "/" + file).c_str())) << file;
    return doc;
}

std::string NoSpace(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

struct Screen {
    int w, h;
};
// The narrowest phone held upright and on its side, the window's square minimum and the design's
// own screen.
constexpr int kSide = wardsim::sdl::kMinWindowSide;
constexpr Screen kScreens[] = {{kSide, kSide * 3 / 2}, {kSide * 3 / 2, kSide}, {kSide, kSide}, {1280, 720}};

// The panels whose rows and captions grow on small windows instead of shrinking their text.
bool HeldToMinimum(const std::string& path) {
    for (const char* panel : {"UIRoot/Panel_MCQLong/", "UIRoot/Panel_MCQImage/", "UIRoot/Panel_MCQReference/",
                              "UIRoot/Panel_DragDropImage/"})
        if (path.rfind(panel, 0) == 0) return true;
    return false;
}

class ScenarioTextsFit : public wardtest::ScenarioTest, public testing::WithParamInterface<std::string> {
protected:
    ScenarioTextsFit() : ScenarioTest(GetParam()) {}

    void SetUp() override {
        fonts_ = wardsim::sdl::TtfFonts::Open(ContentDir());
        if (!fonts_) GTEST_SKIP() << "no DejaVu Sans to measure with (fonts-dejavu-core)";
        engine.Service<engine::UISystem>().SetFontMetrics(fonts_);
        engine.Service<engine::UISystem>().minTextPixels = wardsim::sdl::kMinTextPixels;
        ScenarioTest::SetUp();
        if (IsSkipped()) return;  // a scene not on the menu yet
        graph_ = Load("graphs/" + GetParam() + ".scxml");
        quizzes_ = Load("XML/" + GetParam() + "_Quiz.xml");
    }

    std::vector<int> QuizIds() {
        std::vector<int> ids;
        for (pugi::xml_node q : quizzes_.child("Quizzes").children("Quiz")) ids.push_back(q.child("ID").text().as_int());
        return ids;
    }

    std::shared_ptr<wardsim::sdl::TtfFonts> fonts_;
    pugi::xml_document graph_, quizzes_;
};

// Every line of the storyline, every retry line with its hint and every rationale (led by the
// answer, as a missed quiz shows it) shows whole, on the grown box or in pages.
TEST_P(ScenarioTextsFit, EveryDialogLineShowsWhole) {
    ward::DialogControl* dialog = ward::ManagerCenter::controllerManager().dialogController();
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> lines;
    for (pugi::xpath_node arg : graph_.select_nodes("//call[starts-with(@op, 'ShowDialog_')]/arg[@type='text'][@value]"))
        lines.push_back(arg.node().attribute("value").value());
    EXPECT_FALSE(lines.empty());
    ward::DocDict doc = *ward::CommonFunction::ParseDocument(
        [&] {
            std::ifstream in(ContentDir() + "/XML/" + GetParam() + "_Quiz.xml");
            return std::string(std::istreambuf_iterator<char>(in), {});
        }(),
        GetParam() + "_Quiz.xml").dict;
    for (int id : QuizIds()) {
        auto quiz = ward::SceneDocuments::FindQuiz(doc, id);
        ASSERT_TRUE(quiz) << "quiz " << id;
        if (!quiz->hint.empty()) lines.push_back("Sorry, it is incorrect. Please try again. " + quiz->hint);
        if (!quiz->rationale.empty()) lines.push_back("The answer: " + ward::SceneDocuments::RightAnswerText(*quiz) + ". " + quiz->rationale);
    }
    for (Screen s : kScreens) {
        engine.application().SetScreenSize(s.w, s.h);
        dialog->SetupAndPlayDialog(ward::Enums::DialogPortrait::Nurse, false, true, "", {}, {});
        engine.Tick(0);  // shown: the box takes its size
        auto* label = Component<engine::Label>(kDialogText);
        ASSERT_NE(label, nullptr);
        for (const std::string& line : lines) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + ": " + line);
            dialog->SetupAndPlayDialog(ward::Enums::DialogPortrait::Nurse, false, true, line, {}, {});
            engine.Tick(0);
            std::string shown;
            for (const std::string& page : dialog->pages()) {
                label->SetText(page);
                EXPECT_EQ(NoSpace(label->processedText()), NoSpace(page)) << "a page loses its end";
                shown += page;
            }
            EXPECT_EQ(NoSpace(shown), NoSpace(line)) << "the pages lose part of the line";
        }
    }
}

// Each quiz on its own panel: every label of it inside its box, whole, and on the screen.
TEST_P(ScenarioTextsFit, EveryQuizFitsItsPanel) {
    for (Screen s : kScreens) {
        engine.application().SetScreenSize(s.w, s.h);
        engine.Tick(0);
        for (int id : QuizIds()) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " quiz " + std::to_string(id));
            flow->ShowQuiz_NoFlow(id);
            engine.Tick(0);
            auto* root = engine.scenes().FindWithTag("UIRoot")->GetComponent<engine::UIRoot>();
            engine::Rect screen = root->screenRect();
            float unitsPerPixel = root->pixelSizeAdjustment();
            int labels = 0;
            for (const auto& e : wardsim::UiDump::Visible(engine)) {
                std::string path = e["path"];
                if (path.rfind("UIRoot/Panel_", 0) != 0 || path.rfind("UIRoot/Panel_HUD", 0) == 0) continue;
                auto* l = driver.FindPath(path) ? driver.FindPath(path)->GetComponent<engine::Label>() : nullptr;
                if (!l || l->text().empty()) continue;
                ++labels;
                float x = e["rect"]["x"], y = e["rect"]["y"], w = e["rect"]["w"], h = e["rect"]["h"];
                EXPECT_TRUE(x >= screen.xMin - 0.5f && y >= screen.yMin - 0.5f && x + w <= screen.xMax + 0.5f &&
                            y + h <= screen.yMax + 0.5f)
                    << path << " leaves the screen: " << l->text();
                EXPECT_LE(l->printedSize().y, l->height() + 0.5f) << path << " is cut at the bottom: " << l->text();
                EXPECT_LE(l->printedSize().x, l->width() + 0.5f) << path << " is cut at the side: " << l->text();
                EXPECT_EQ(NoSpace(l->processedText()), NoSpace(l->text())) << path << " loses text";
                // A label that shrinks its text to fit keeps it readable: 20 px on the design's own
                // screen, the window's minimum on the small ones, where the rows and captions grow.
                float floor = s.w == 1280 ? 20.0f : HeldToMinimum(path) ? wardsim::sdl::kMinTextPixels : 0.0f;
                EXPECT_GE(static_cast<float>(l->finalFontSize()) / unitsPerPixel, floor - 0.01f)
                    << path << " is shrunk to " << l->finalFontSize() << ": " << l->text();
            }
            EXPECT_GE(labels, 2) << "no quiz panel showed";
            ward::ManagerCenter::uiManager().CloseQuiz();
            engine.Tick(0);
        }
    }
}

// The closing line's bands are the scenario's maximum and the pass mark of 70%, and the
// debrief's sections hold every scored item once, ten points each, to that maximum.
TEST_P(ScenarioTextsFit, TheClosingBandsAndTheDebriefSectionsAddUpToTheMaximum) {
    int maximum = ward::Constants::Score::MaxScore(*ward::TryParseEnum<ward::Enums::Scene>(GetParam()));
    ASSERT_GT(maximum, 0);
    std::set<int, std::greater<>> bands;
    std::regex band(R"(currentScore\s*>=\s*(\d+))");
    for (pugi::xpath_node t : graph_.select_nodes("//transition[@cond]")) {
        std::smatch m;
        std::string cond = t.node().attribute("cond").value();
        if (std::regex_search(cond, m, band)) bands.insert(std::stoi(m[1]));
    }
    int pass = (maximum * 7 + 9) / 10;
    EXPECT_EQ(bands, (std::set<int, std::greater<>>{maximum, pass}));

    pugi::xml_document brief = Load("XML/" + GetParam() + "_Brief.xml");
    int items = 0;
    for (pugi::xpath_node s : brief.select_nodes("/Brief/SectionList/Section/Items")) {
        std::string text = s.node().text().get();
        std::istringstream words(text);
        for (std::string w; words >> w;) ++items;
    }
    EXPECT_EQ(items * 10, maximum) << "the debrief's sections hold " << items << " items";
}

INSTANTIATE_TEST_SUITE_P(Content, ScenarioTextsFit, testing::ValuesIn(Scenarios()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
