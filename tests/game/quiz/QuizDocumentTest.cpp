/*
 * Feeds one XML text of good and malformed quizzes to the quiz flow and checks which panel opens,
 * what is logged and how the scores and the ActionDone count move. The first fixture stores that
 * text as the QuizInfo document, so its tests name quizzes by id: 1 to 6 are good, 10 to 21 are
 * not. The same text is also parsed directly, to hold QuizRules to what the panels refuse. The
 * second fixture loads a preview scene instead, opens its quizzes by their buttons at three screen
 * sizes and plays script files through it. Both fixtures share one list of panel paths, whose
 * order has to follow the good ids.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "QuizFixture.h"
#include "apps/wardsim/driver/Script.h"
#include "apps/wardsim/driver/UiDump.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/UIRoot.h"
#include "game/records/CommonFunction.h"
#include "game/core/SceneDocuments.h"
#include "game/quiz/MCQLongControl.h"
#include "game/quiz/QuizRules.h"

using namespace ward;

namespace {

// One good quiz of each kind and the malformed setups an author can write.
const char* kQuizzes = R"(<Quizzes>
  <Quiz><ID>1</ID><Hint/><Type>MCQ</Type><Question>Q</Question>
    <OptionList><Option>a</Option><Option>b</Option></OptionList><Answer>1</Answer></Quiz>
  <Quiz><ID>2</ID><Hint/><Type>MCQLong</Type><Question>Q</Question>
    <OptionList><Option>a</Option><Option>b</Option></OptionList><Answer>2</Answer></Quiz>
  <Quiz><ID>3</ID><Hint/><Type>MCQImage</Type><Question>Q</Question>
    <OptionList><Option><Name>A</Name><Image>a</Image></Option><Option><Name>B</Name><Image>b</Image></Option></OptionList>
    <Answer>2</Answer></Quiz>
  <Quiz><ID>4</ID><Hint/><Type>MCQReference</Type><Question>Q</Question><Image>wide</Image>
    <OptionList><Option>a</Option><Option>b</Option></OptionList><Answer>1</Answer></Quiz>
  <Quiz><ID>5</ID><Hint/><Type>MultiSelection</Type><Question>Q</Question>
    <OptionList><Option>a</Option><Option>b</Option><Option>c</Option></OptionList>
    <AnswerList><Answer>1</Answer><Answer>3</Answer></AnswerList></Quiz>
  <Quiz><ID>6</ID><Hint/><Type>DragAndDropImage</Type><Question>Q</Question>
    <OptionList><Option><Name>A</Name><Image>a</Image></Option><Option><Name>B</Name><Image>b</Image></Option></OptionList>
    <AnswerList><Answer>1</Answer><Answer>2</Answer></AnswerList></Quiz>

  <Quiz><ID>10</ID><Hint/><Type>MCQ</Type><Question>Q</Question>
    <OptionList><Option>only</Option></OptionList><Answer>1</Answer></Quiz>
  <Quiz><ID>11</ID><Hint/><Type>MCQ</Type><Question>Q</Question>
    <OptionList><Option>a</Option><Option>b</Option></OptionList><Answer>3</Answer></Quiz>
  <Quiz><ID>12</ID><Hint/><Type>MCQ</Type><Question>Q</Question>
    <OptionList><Option>a</Option><Option>b</Option></OptionList><Answer>0</Answer></Quiz>
  <Quiz><ID>13</ID><Hint/><Type>MCQLong</Type><Question>Q</Question>
    <OptionList><Option>a</Option><Option>b</Option><Option>c</Option><Option>d</Option><Option>e</Option></OptionList>
    <Answer>5</Answer></Quiz>
  <Quiz><ID>14</ID><Hint/><Type>MCQImage</Type><Question>Q</Question>
    <OptionList><Option><Name>A</Name><Image>a</Image></Option><Option><Name>B</Name><Image>b</Image></Option>
      <Option><Name>C</Name><Image>c</Image></Option><Option><Name>D</Name><Image>d</Image></Option>
      <Option><Name>E</Name><Image>e</Image></Option></OptionList><Answer>5</Answer></Quiz>
  <Quiz><ID>15</ID><Hint/><Type>MCQImage</Type><Question>Q</Question>
    <OptionList><Option><Name>A</Name><Image>a</Image></Option><Option><Name>B</Name><Image>nope</Image></Option></OptionList>
    <Answer>1</Answer></Quiz>
  <Quiz><ID>16</ID><Hint/><Type>MCQReference</Type><Question>Q</Question><Image>nope</Image>
    <OptionList><Option>a</Option><Option>b</Option></OptionList><Answer>1</Answer></Quiz>
  <Quiz><ID>17</ID><Hint/><Type>MultiSelection</Type><Question>Q</Question>
    <OptionList><Option>a</Option><Option>b</Option></OptionList>
    <AnswerList><Answer>2</Answer><Answer>1</Answer></AnswerList></Quiz>
  <Quiz><ID>18</ID><Hint/><Type>MultiSelection</Type><Question>Q</Question>
    <OptionList><Option>a</Option><Option>b</Option></OptionList>
    <AnswerList><Answer>1</Answer><Answer>3</Answer></AnswerList></Quiz>
  <Quiz><ID>19</ID><Hint/><Type>DragAndDropImage</Type><Question>Q</Question>
    <OptionList><Option><Name>A</Name><Image>a</Image></Option><Option><Name>B</Name><Image>nope</Image></Option></OptionList>
    <AnswerList><Answer>1</Answer><Answer>2</Answer></AnswerList></Quiz>
  <Quiz><ID>20</ID><Hint/><Type>DragAndDropImage</Type><Question>Q</Question>
    <OptionList><Option><Name>A</Name><Image>a</Image></Option><Option><Name>B</Name><Image>b</Image></Option></OptionList>
    <AnswerList><Answer>2</Answer><Answer>2</Answer></AnswerList></Quiz>
  <Quiz><ID>21</ID><Hint/><Type>MultiSelection</Type><Question>Q</Question>
    <OptionList><Option>a</Option><Option>b</Option></OptionList>
    <AnswerList><Answer>1</Answer><Answer>1</Answer></AnswerList></Quiz>
</Quizzes>)";

// Position matters: quiz id opens on entry id - 1, and the preview test pairs entry i with its
// button i. Quiz 5, for instance, belongs to kPanels[4], the Panel_MSQ path. A new kind needs the
// same place here, among the good quizzes and among the preview buttons.
const char* kPanels[] = {"UIRoot/Panel_MCQ", "UIRoot/Panel_MCQLong", "UIRoot/Panel_MCQImage",
                         "UIRoot/Panel_MCQReference", "UIRoot/Panel_MSQ", "UIRoot/Panel_DragDropImage"};

class QuizDocumentTest : public wardtest::QuizTest {
protected:
    // The base goes first because it puts the scene atlas in place, with the pictures a to e, wide
    // and tall. The document's "nope" is none of these, which is what makes quizzes 15, 16 and 19
    // fail on a picture.
    void SetUp() override {
        QuizTest::SetUp();
        SetDocument(Enums::Properties::QuizInfo, kQuizzes);
    }
    // Each shown panel adds one, so 1 means exactly one is up; a panel left open behind the next
    // would make it 2.
    int PanelsShown() {
        int n = 0;
        for (const char* p : kPanels) n += Shown(p);
        return n;
    }
};

// Each template makes the parts scripts and scenes reach by path, and names only sprites its
// atlases have (an unknown one would be logged).
TEST_F(QuizDocumentTest, TemplatesBuildTheirParts) {
    // Lines logged while the fixture was set up must not count against the templates, since the
    // last check of this test accepts no warning.
    log.Clear();
    // The paths are relative to the object made from the prefab, as Find starts from it. An empty
    // list, as for the marker, still checks that the prefab can be made and brings no warning.
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"Prefabs/Panel_MCQ", {"Blocker", "Window/QuestionView/View/QuestionLabel", "Window/OptionView/View",
                               "Window/SubmitButton/Label"}},
        {"Prefabs/Panel_MCQLong", {"Window/QuestionView/View/QuestionLabel", "Window/Option1/Label", "Window/Option4/Label",
                                   "Window/SubmitButton"}},
        {"Prefabs/Panel_MCQImage", {"Window/QuestionLabel", "Window/ImageGrid/Option1/Caption",
                                    "Window/ImageGrid/Option4/Caption", "Window/SubmitButton"}},
        {"Prefabs/Panel_MCQReference", {"Window/QuestionLabel", "Window/Thumbnail", "Window/Option4/Label",
                                        "ZoomPanel/ZoomPivot/ReferenceImage", "ZoomPanel/ZoomBar/Fill", "ZoomPanel/CloseButton"}},
        {"Prefabs/Panel_MSQ", {"Window/QuestionLabel", "Window/OptionArea/View/Grid", "Window/SubmitButton"}},
        {"Prefabs/Panel_DragDropImage", {"Window/QuestionLabel", "Window/OptionGrid", "Window/DropArea/Label"}},
        {"Prefabs/MCQOption", {"Label"}},
        {"Prefabs/MSQOption", {"Checkbox/Checkmark", "control_text"}},
        {"Prefabs/DragDropOption", {"Caption"}},
        {"Prefabs/HotSpotMarker", {}},
    };
    for (const auto& [name, parts] : cases) {
        engine::GameObject* made = engine.Instantiate(name, &uiRoot->gameObject());
        ASSERT_NE(made, nullptr) << name;
        for (const char* part : parts) EXPECT_NE(made->Find(part), nullptr) << name << ": " << part;
    }
    // With no text to look for, only the level is left to match, so a warning from one template is
    // enough to fail; the lines are printed to tell which.
    EXPECT_FALSE(log.Contains("", engine::LogLevel::Warn)) << testing::PrintToString(log.Lines());
}

// The UI manager opens each kind on its own panel, closing the one before.
TEST_F(QuizDocumentTest, EachKindOpensOnItsPanel) {
    // Nothing is closed between the rounds, so a count of one from the second round on also proves
    // that opening a quiz took down the panel of the round before.
    for (int id = 1; id <= 6; ++id) {
        flow->ShowQuiz_FullFlow(id);
        Frames(1);
        EXPECT_TRUE(Shown(kPanels[id - 1])) << id;
        EXPECT_EQ(PanelsShown(), 1) << id;
        EXPECT_NE(ui().activeQuizType, -1);
    }
    // Quiz 6 is still open here, while quiz 5 was closed when 6 opened. A merely hidden panel
    // would also count as not shown, so only the lookup by path proves that the multi-selection
    // panel is gone.
    flow->CloseQuiz();
    Frames(1);
    EXPECT_EQ(PanelsShown(), 0);
    EXPECT_EQ(driver.FindPath("UIRoot/Panel_MSQ"), nullptr);  // destroyed when it closed
}

// A quiz that cannot be shown (no such id, one the document reader refuses, or a setup its
// panel refuses) is logged with the document and the quiz, nothing is shown and no panel is
// left half set up; it counts as offered and missed and the graph gets its ActionDone, so the
// scenario goes on.
TEST_F(QuizDocumentTest, RefusedSetupsAreLoggedAndCountAsOfferedAndMissed) {
    struct Case {
        int id;
        const char* logged;
    };
    // No quiz has id 99, and 10 has a single Option; the others fail on their answers or pictures.
    // Quizzes 11 and 12 answer 3 and 0 where the options are 1 and 2, and quiz 20 answers 2 twice,
    // which leaves one right picture for two to drop.
    const Case cases[] = {
        {99, "quiz 99: no quiz has this id"},
        {10, "\"Option\" should occur at least twice"},
        {11, "Not correct answer for the question."},  // past the options
        {12, "Not correct answer for the question."},
        {13, "Not correct answer for the question."},  // the fifth option has no row
        {14, "Not correct answer for the question."},  // four tiles at most
        {15, "has no sprite \"nope\""},
        {16, "has no sprite \"nope\""},
        {17, "ascending order without repeats"},
        {18, "Answer 3 is not the number of an option (1 to 2)."},
        {19, "has no sprite \"nope\""},
        {20, "2 pictures to drop, but 1 are right"},  // a repeated answer
        {21, "ascending order without repeats"},
    };
    // The refusal line names the document after the active scene, so the name is built the same
    // way: a scene X gives XML/X_Quiz.
    std::string document = "XML/" + engine.scenes().ActiveScene().name() + "_Quiz";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A good quiz is opened first so that the refusal has a panel to take down: the count must
        // fall from one to zero, not just stay at zero.
        flow->ShowQuiz_FullFlow(1);
        SetGlobal("currentScore", 20);
        SetGlobal("totalScore", 30);
        // Read once quiz 1 is open, so the difference belongs to the refused quiz alone.
        int done = ActionDones();
        // Quizzes 11 to 14 share one message, so without clearing, a line from an earlier case
        // could pass for this one.
        log.Clear();
        flow->ShowQuiz_FullFlow(c.id);
        Frames(1);
        EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error)) << testing::PrintToString(log.Lines());
        EXPECT_TRUE(log.Contains("quiz " + std::to_string(c.id) + " of " + document + ": could not be shown; it counts as "
                                 "offered and missed", engine::LogLevel::Error)) << testing::PrintToString(log.Lines());
        EXPECT_EQ(PanelsShown(), 0);
        EXPECT_EQ(ui().activeQuizType, -1);
        EXPECT_EQ(driver.FindPath("UIRoot/Panel_MSQ"), nullptr);
        // The scores start unequal and above zero so that a reset or a swap would show: a missed
        // quiz leaves 20 as it is and raises the total from 30 to 40.
        EXPECT_EQ(Global("currentScore"), 20);
        EXPECT_EQ(Global("totalScore"), 40);
        EXPECT_EQ(ActionDones(), done + 1);
    }
    // Without the flow the graph waits for a verdict: a refusal stays a log line.
    int before = ActionDones();
    log.Clear();
    flow->ShowQuiz_NoFlow(99);
    Frames(1);
    EXPECT_TRUE(log.Contains("quiz 99: no quiz has this id", engine::LogLevel::Error));
    // 40 is what the last round of the loop left, so this refusal added nothing.
    EXPECT_EQ(Global("totalScore"), 40);
    EXPECT_EQ(ActionDones(), before);
    int done = ActionDones();
    // After all the refusals a good quiz must still play normally. Its right set is 1 and 3, so
    // the two taps and the submit take the score from the 20 left by the loop to 30.
    flow->ShowQuiz_FullFlow(5);
    Frames(1);
    EXPECT_TRUE(Shown("UIRoot/Panel_MSQ"));
    Tap("UIRoot/Panel_MSQ/Window/OptionArea/View/Grid/1");
    Tap("UIRoot/Panel_MSQ/Window/OptionArea/View/Grid/3");
    Tap("UIRoot/Panel_MSQ/Window/SubmitButton");
    Next();
    EXPECT_EQ(ActionDones(), done + 1);
    EXPECT_EQ(Global("currentScore"), 30);
}

// `wardsim check` refuses what the panels refuse: the malformed setups above, except the missing
// pictures (checked against the atlas apart), and none of the good quizzes.
TEST_F(QuizDocumentTest, TheCheckersRulesAgreeWithThePanels) {
    DocDict doc = *CommonFunction::ParseDocument(kQuizzes, "quizzes.xml").dict;
    engine::GameObject* longPanel = engine.Instantiate("Prefabs/Panel_MCQLong", &uiRoot->gameObject());
    // The row count comes from the panel's own template, so the limit given to the rules follows
    // the panel. With its four rows, answer 5 of quiz 13 points past the last one.
    int rows = static_cast<int>(longPanel->GetComponent<MCQLongControl>()->optionLabel.size());
    // Quizzes 15, 16 and 19 stand among the good ones because SetupProblem gets the quiz and a row
    // count but no atlas, and cannot tell that a picture is missing.
    for (int id : {1, 2, 3, 4, 5, 6, 15, 16, 19}) {
        auto quiz = SceneDocuments::FindQuiz(doc, id);
        ASSERT_TRUE(quiz) << id;
        EXPECT_EQ(QuizRules::SetupProblem(*quiz, rows), std::nullopt) << id;
    }
    for (int id : {11, 12, 13, 14, 17, 18, 20}) {
        auto quiz = SceneDocuments::FindQuiz(doc, id);
        ASSERT_TRUE(quiz) << id;
        // Any reported problem will do; its wording is not compared with what the panel logs.
        EXPECT_NE(QuizRules::SetupProblem(*quiz, rows), std::nullopt) << id;
    }
}

// The sample quiz document opens in the preview scene; each panel lies on the screen and its
// texts fit at a readable size, in landscape and on portrait phones.
class QuizPreviewTest : public wardtest::GameTest {
protected:
    // Built on GameTest, not QuizTest, so neither the test atlas nor the XML text above is loaded
    // here.
    void SetUp() override {
        GameTest::SetUp();
        engine.scenes().LoadScene("QuizPreview");
        Frames(2);
    }
    void SetGlobal(const char* name, int value) {
        engine.Service<engine::GlobalVariables>().Find(name)->Set(engine::Value(value));
    }
    // The scripts are found from the content directory: with the variable set to /w/content,
    // quiz_mcq.txt becomes /w/content/../tests/playthroughs/quiz_mcq.txt. When it is unset, the
    // path is relative to the working directory.
    static std::string Playthrough(const std::string& name) {
        const char* content = std::getenv("WARDSIM_CONTENT_DIR");
        return std::string(content ? content : "content") + "/../tests/playthroughs/" + name;
    }
};

TEST_F(QuizPreviewTest, EveryPanelFitsAndReadsInBothAspects) {
    // Same order as the panel list, since one index picks both the button and the panel it must
    // open.
    const char* buttons[] = {"Quiz 1: MCQ", "Quiz 2: MCQLong", "Quiz 3: MCQImage", "Quiz 4: MCQReference",
                             "Quiz 5: MultiSelection", "Quiz 6: DragAndDropImage"};
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{1080, 2340}}) {
        engine.application().SetScreenSize(w, h);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + buttons[i]);
            Tap(buttons[i], true);
            ASSERT_TRUE(Shown(kPanels[i]));
            auto* root = engine.scenes().FindWithTag("UIRoot")->GetComponent<engine::UIRoot>();
            // Read again in each round, after the size was set, because the edges the panel is
            // held to depend on it.
            engine::Rect screen = root->screenRect();
            int labels = 0;
            for (const auto& e : wardsim::UiDump::Visible(engine)) {
                std::string path = e["path"];
                // A match at position 0 keeps only the panel and its parts, not the scene's own
                // buttons. "UIRoot/Panel_MCQ" also begins the path of Panel_MCQLong, so this
                // relies on one panel being open at a time.
                if (path.rfind(kPanels[i], 0) != 0) continue;
                float x = e["rect"]["x"], y = e["rect"]["y"], rw = e["rect"]["w"], rh = e["rect"]["h"];
                // Half a unit of slack allows for rounding: with the edge at -640, a part at
                // -640.4 passes and one at -641 fails.
                EXPECT_GE(x, screen.xMin - 0.5f) << path;
                EXPECT_GE(y, screen.yMin - 0.5f) << path;
                EXPECT_LE(x + rw, screen.xMax + 0.5f) << path;
                EXPECT_LE(y + rh, screen.yMax + 0.5f) << path;
                auto* label = driver.FindPath(path) ? driver.FindPath(path)->GetComponent<engine::Label>() : nullptr;
                // Parts without text have only the screen edges to keep.
                if (!label || label->text().empty()) continue;
                ++labels;
                // Size and fit are checked together because either is easy to meet alone: text
                // shrunk below 20 to fit fails here, and large text that spills out of its label
                // fails below.
                EXPECT_GE(label->finalFontSize(), 20) << path;
                EXPECT_LE(label->printedSize().y, label->height() + 0.5f) << path;
                EXPECT_LE(label->printedSize().x, label->width() + 0.5f) << path;
            }
            // Without this, a panel whose texts were all missing or passed over would go through
            // with nothing measured.
            EXPECT_GE(labels, 3);
            // The next tap is on one of the scene's own buttons, so the panel is closed first and
            // given a frame to go.
            ManagerCenter::uiManager().CloseQuiz();
            Frames(1);
        }
    }
}

TEST_F(QuizPreviewTest, ThePlaythroughsOfTheSampleQuizzesPlayToTheirEnd) {
    for (const char* name : {"quiz_mcq.txt", "quiz_mcqlong.txt", "quiz_mcqimage.txt", "quiz_mcqreference.txt",
                             "quiz_multiselect.txt", "quiz_dragdrop.txt"}) {
        SCOPED_TRACE(name);
        // The scripts run one after another in the same scene, so the scores of one would
        // otherwise carry over into the next.
        SetGlobal("currentScore", 0);
        SetGlobal("totalScore", 0);
        std::ostringstream err;
        // A result other than 0 fails this script with what it wrote to err, and the remaining
        // scripts still run.
        EXPECT_EQ(wardsim::Script::PlayFile(engine, Playthrough(name), driver.dt(), err), 0) << err.str();
    }
}

}  // namespace
