#include <gtest/gtest.h>

#include "QuizFixture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISystem.h"
#include "game/quiz/MCQControl.h"
#include "game/quiz/MCQImageControl.h"
#include "game/quiz/MCQLongControl.h"
#include "game/quiz/MCQReferenceControl.h"
#include "game/quiz/QuizLayout.h"

using namespace ward;
namespace RP = Constants::ResourcePath;

namespace {

const char* kMCQ = "UIRoot/Panel_MCQ/Window/";
const std::string kRows = std::string(kMCQ) + "OptionView/View/";
const std::string kSubmit = std::string(kMCQ) + "SubmitButton";

class SingleAnswerTest : public wardtest::QuizTest {
protected:
    MCQControl* mcq = nullptr;
    void SetUp() override {
        QuizTest::SetUp();
        mcq = Panel<MCQControl>(RP::MCQ);
        ASSERT_NE(mcq, nullptr);
    }
    bool SetUpMCQ(int answer, std::vector<std::string> options) {
        bool ok = mcq->SetupAndShowMCQ("Which one?", answer, options, verdicts->RightCallback(), verdicts->WrongCallback());
        Frames(1);
        return ok;
    }
};

// The student's road through a text question: rows made from the options, one highlight at a
// time, the submit button only while something is highlighted, a verdict per submit and the
// panel left as it was after a wrong one.
TEST_F(SingleAnswerTest, TextQuestionHighlightsOneRowAndJudgesEachSubmit) {
    ASSERT_TRUE(SetUpMCQ(1, {"Airway", "Breathing", "Circulation", "Disability", "Exposure"}));
    ASSERT_EQ(mcq->optionButton.size(), 5u);
    const float ys[] = {72, -18, -108, -198, -288};
    for (std::size_t i = 0; i < 5; ++i) {
        engine::GameObject& row = mcq->optionButton[i]->gameObject();
        EXPECT_EQ(row.name(), "Option" + std::to_string(i + 1));
        EXPECT_EQ(row.transform().localPosition().y, ys[i]);
        EXPECT_EQ(mcq->optionSprite[i]->height(), 70);
        EXPECT_EQ(mcq->optionSprite[i]->width(), mcq->questionLabel->width() - 35);
    }
    EXPECT_FALSE(Shown(kSubmit));

    Tap("Breathing", true);
    EXPECT_EQ(mcq->selectedAnswer, 1);
    EXPECT_TRUE(Shown(kSubmit));
    Tap("Circulation", true);
    EXPECT_EQ(SpriteName(kRows + "Option2"), "panel_option");
    EXPECT_EQ(SpriteName(kRows + "Option3"), "panel_option_selected");
    EXPECT_EQ(mcq->optionButton[2]->normalSprite(), "panel_option_selected");

    // By the time the verdict runs the highlight is gone (the row shows the verdict) and the
    // button hidden.
    verdicts->seen = [&] {
        EXPECT_EQ(mcq->selectedAnswer, -1);
        EXPECT_FALSE(mcq->submitButtonSprite->gameObject().activeSelf());
        for (auto& row : mcq->optionSprite) EXPECT_NE(row->spriteName(), "panel_option_selected");
    };
    Tap(kSubmit);
    EXPECT_EQ(verdicts->wrong, 1);
    EXPECT_EQ(verdicts->right, 0);
    EXPECT_TRUE(Shown("UIRoot/Panel_MCQ"));
    EXPECT_EQ(mcq->optionButton.size(), 5u);
    // After the verdict the submitted row shows it; choosing again clears the mark.
    EXPECT_EQ(SpriteName(kRows + "Option3"), "panel_option_wrong");
    Tap("Breathing", true);
    EXPECT_EQ(SpriteName(kRows + "Option3"), "panel_option");
    EXPECT_EQ(SpriteName(kRows + "Option2"), "panel_option_selected");
    Tap(kSubmit);
    EXPECT_EQ(verdicts->right, 1);
    EXPECT_EQ(verdicts->wrong, 1);
    EXPECT_EQ(SpriteName(kRows + "Option2"), "panel_option_right");
    EXPECT_EQ(mcq->optionButton[1]->normalSprite(), "panel_option_right");
    // After the last try the right row is marked beside the wrong one.
    Tap("Airway", true);
    Tap(kSubmit);
    mcq->ShowCorrectAnswer();
    EXPECT_EQ(SpriteName(kRows + "Option1"), "panel_option_wrong");
    EXPECT_EQ(SpriteName(kRows + "Option2"), "panel_option_right");

    // Closed and opened without a new setup: no rows, nothing to judge.
    mcq->CloseMCQ();
    mcq->ShowMCQ();
    Frames(1);
    EXPECT_TRUE(mcq->optionButton.empty());
    EXPECT_EQ(mcq->correctAnswer, -1);
    mcq->OnClick_Submit();
    EXPECT_TRUE(log.Contains("Question is not setup. Use \"SetupMCQ()\" to setup the question.", engine::LogLevel::Error));
    EXPECT_EQ(verdicts->right + verdicts->wrong, 3);
    Frames(1);
    EXPECT_EQ(driver.FindPath(kRows + "Option1"), nullptr);  // the old rows are gone

    // Refused setups change nothing, the rows of the last one included.
    ASSERT_TRUE(SetUpMCQ(0, {"a", "b", "c"}));
    for (auto [answer, options] : {std::pair{0, std::vector<std::string>{"only"}}, std::pair{3, std::vector<std::string>{"a", "b", "c"}},
                                   std::pair{-1, std::vector<std::string>{"a", "b"}}}) {
        EXPECT_FALSE(mcq->SetupMCQ("Other", answer, options, {}, {})) << answer;
        EXPECT_EQ(mcq->optionButton.size(), 3u);
        EXPECT_EQ(mcq->correctAnswer, 0);
        EXPECT_EQ(mcq->questionLabel->text(), "Which one?");
    }
    EXPECT_TRUE(log.Contains("Question setup error. Not correct answer for the question.", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("A question needs at least two options, not 1.", engine::LogLevel::Error));
}

// A scrolled list starts at its top again when the panel opens for the next question.
TEST_F(SingleAnswerTest, TheOptionListStartsAtItsTopEachTimeThePanelOpens) {
    ASSERT_TRUE(SetUpMCQ(0, {"Airway", "Breathing", "Circulation", "Disability", "Exposure"}));
    EXPECT_FALSE(Shown(kRows + "Option5"));  // below the list's clipped region
    engine::Vec2 from = uiRoot->UIToScreen(mcq->optionSprite[3]->worldRect().center());
    auto r = driver.Gesture({{from, 0}, {{from.x, from.y - 60}, 0.1f}, {{from.x, from.y - 160}, 0.2f}});
    ASSERT_TRUE(r.ok) << r.error;
    Frames(5);
    ASSERT_TRUE(Shown(kRows + "Option5"));
    ASSERT_NE(mcq->scrollView->transform().localPosition().y, 0);

    mcq->CloseMCQ();
    ASSERT_TRUE(SetUpMCQ(0, {"One", "Two", "Three", "Four", "Five"}));
    EXPECT_EQ(mcq->scrollView->transform().localPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(mcq->scrollView->panel()->clipOffset(), QuizLayout::kOptionClipOffset);
    EXPECT_TRUE(Shown(kRows + "Option1"));
    EXPECT_FALSE(Shown(kRows + "Option5"));
    EXPECT_FALSE(Shown(kSubmit));
}

TEST_F(SingleAnswerTest, LongTextQuestionUsesItsFixedRows) {
    auto* p = Panel<MCQLongControl>(RP::MCQLong);
    const std::string w = "UIRoot/Panel_MCQLong/Window/";
    p->SelectOption(0);  // not set up: refused
    EXPECT_TRUE(log.Contains("Question is not setup.", engine::LogLevel::Error));
    EXPECT_EQ(p->selectedAnswer, -1);

    ASSERT_TRUE(p->SetupAndShowMCQ("Q", 1, {"one", "two"}, verdicts->RightCallback(), verdicts->WrongCallback()));
    Frames(1);
    EXPECT_TRUE(Shown(w + "Option2"));
    EXPECT_FALSE(Shown(w + "Option3"));
    Tap("two", true);
    EXPECT_EQ(SpriteName(w + "Option2"), "panel_option_selected");
    Tap(w + "SubmitButton");
    EXPECT_EQ(verdicts->right, 1);
    p->CloseMCQ();

    // More options than rows: only the rows are shown, and an answer beyond them is refused.
    std::vector<std::string> five = {"o1", "o2", "o3", "o4", "o5"};
    EXPECT_FALSE(p->SetupAndShowMCQ("Q", 4, five, verdicts->RightCallback(), verdicts->WrongCallback()));
    EXPECT_TRUE(log.Contains("Not correct answer for the question.", engine::LogLevel::Error));
    ASSERT_TRUE(p->SetupAndShowMCQ("Q", 3, five, verdicts->RightCallback(), verdicts->WrongCallback()));
    Frames(1);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(Shown(w + "Option" + std::to_string(i))) << i;
    EXPECT_EQ(driver.FindText("o5"), nullptr);
}

// On a phone the long rows keep the window's readable size (14 px: 38 units at 480 x 720, with
// the fixture's half-em glyphs): each row grows to its text, the window grows to hold them, and
// rows that still do not fit go on pages the page button turns. The design screen keeps the
// template's rows.
TEST_F(SingleAnswerTest, LongRowsGrowAndPageOnASmallScreen) {
    auto* p = Panel<MCQLongControl>(RP::MCQLong);
    const std::string w = "UIRoot/Panel_MCQLong/Window/";
    engine.Service<engine::UISystem>().minTextPixels = 14;
    uiRoot->fitWidth = true;  // as the scenes' roots: the design's width on every screen
    auto row = [&](int i) { return p->optionSprite[static_cast<std::size_t>(i)].Get(); };
    auto show = [&](std::size_t length) {
        std::vector<std::string> options;
        for (char c : std::string("ABCD")) {
            std::string text;
            while (text.size() < length) text += std::string(4, c) + " ";
            options.push_back(text);
        }
        ASSERT_TRUE(p->SetupAndShowMCQ("Q", 0, options, verdicts->RightCallback(), verdicts->WrongCallback()));
        Frames(1);
    };
    auto readable = [&](int i) {
        engine::Label* l = p->optionLabel[static_cast<std::size_t>(i)].Get();
        EXPECT_GE(l->finalFontSize(), 38) << i;
        EXPECT_LE(l->printedSize().y, l->height() + 0.5f) << i;
        EXPECT_FALSE(l->clipped()) << i;
    };

    engine.application().SetScreenSize(1280, 720);
    show(40);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(row(i)->height(), 95) << i;
        EXPECT_EQ(row(i)->transform().localPosition().y, 125 - 105 * i) << i;
    }
    EXPECT_EQ(p->submitButtonSprite->transform().localPosition().y, -290);
    EXPECT_FALSE(Shown(w + "PageButton"));
    p->CloseMCQ();
    // Three lines shrink a little into the template's rows while they stay readable.
    show(200);
    EXPECT_EQ(p->pageCount(), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(row(i)->height(), 95) << i;
        EXPECT_EQ(p->optionLabel[static_cast<std::size_t>(i)]->finalFontSize(), 22) << i;
    }
    p->CloseMCQ();

    // 200 letters: four lines of 38 in each row, the window 340 higher, one page.
    engine.application().SetScreenSize(480, 720);
    show(200);
    EXPECT_EQ(p->pageCount(), 1);
    EXPECT_FALSE(Shown(w + "PageButton"));
    float bottom = row(0)->transform().localPosition().y + row(0)->height() / 2;
    for (int i = 0; i < 4; ++i) {
        readable(i);
        EXPECT_EQ(row(i)->height(), 4 * 38 + 28) << i;
        EXPECT_LT(row(i)->transform().localPosition().y + row(i)->height() / 2, bottom + 0.5f) << "rows overlap";
        bottom = row(i)->transform().localPosition().y - row(i)->height() / 2;
    }
    float windowBottom = -driver.FindPath(w.substr(0, w.size() - 1))->GetComponent<engine::Sprite>()->height() / 2;
    EXPECT_GT(p->submitButtonSprite->transform().localPosition().y - 40, windowBottom - 0.5f);
    EXPECT_LT(p->submitButtonSprite->transform().localPosition().y + 40, bottom) << "the submit button covers a row";
    p->CloseMCQ();

    // Rows higher than the screen holds: two pages, the choice kept across them.
    show(1000);
    ASSERT_EQ(p->pageCount(), 2);
    ASSERT_TRUE(Shown(w + "PageButton"));
    EXPECT_EQ(p->pageLabel->text(), "Page 1 of 2");
    EXPECT_TRUE(Shown(w + "Option1"));
    EXPECT_FALSE(Shown(w + "Option3"));
    Tap(w + "Option1");
    Tap(w + "PageButton");
    EXPECT_FALSE(Shown(w + "Option1"));
    EXPECT_TRUE(Shown(w + "Option3"));
    EXPECT_EQ(p->pageLabel->text(), "Page 2 of 2");
    readable(2);
    readable(3);
    EXPECT_LE(driver.FindPath(w.substr(0, w.size() - 1))->GetComponent<engine::Sprite>()->height(), uiRoot->size().y);
    Tap(w + "SubmitButton");
    EXPECT_EQ(verdicts->right, 1);
    Tap(w + "PageButton");
    EXPECT_TRUE(Shown(w + "Option1"));
}

// A caption too wide for one line at the readable size takes a second line below its picture,
// and the window grows by it; a caption that fits keeps the template's line.
TEST_F(SingleAnswerTest, PictureCaptionsWrapToASecondLineOnASmallScreen) {
    auto* p = Panel<MCQImageControl>(RP::MCQImage);
    engine.Service<engine::UISystem>().minTextPixels = 14;
    uiRoot->fitWidth = true;  // as the scenes' roots: the design's width on every screen
    engine.application().SetScreenSize(480, 720);
    ASSERT_TRUE(p->SetupAndShowMCQ("Which?", 0, {"Inhaler with spacer", "Mask"}, {"a", "b"}, verdicts->RightCallback(),
                                   verdicts->WrongCallback()));
    Frames(1);
    engine::Label* two = p->optionLabel[0].Get();
    engine::Label* one = p->optionLabel[1].Get();
    EXPECT_EQ(two->finalFontSize(), 38);
    EXPECT_EQ(two->processedText(), "Inhaler with\nspacer");
    EXPECT_EQ(two->height(), 76);
    EXPECT_EQ(one->height(), MCQImageControl::kCaptionHeight);
    // Both hang from the same line below the pictures.
    EXPECT_EQ(two->transform().localPosition().y + 38, one->transform().localPosition().y + 22);
    EXPECT_EQ(p->backgroundSprite->height(), 680 + 32);
    EXPECT_EQ(p->submitButtonSprite->transform().localPosition().y, -290 - 16);
    p->CloseMCQ();

    engine.application().SetScreenSize(1280, 720);
    ASSERT_TRUE(p->SetupAndShowMCQ("Which?", 0, {"Inhaler with spacer", "Mask"}, {"a", "b"}, verdicts->RightCallback(),
                                   verdicts->WrongCallback()));
    Frames(1);
    EXPECT_EQ(two->height(), MCQImageControl::kCaptionHeight);
    EXPECT_EQ(p->backgroundSprite->height(), 680);
}

// A chosen picture is tinted blue, never the green of a right one; after the submit the
// picture shows the verdict. The layout follows the background's width on screen.
TEST_F(SingleAnswerTest, PictureQuestionTintsTheHighlightAndScalesToTheBackground) {
    auto* p = Panel<MCQImageControl>(RP::MCQImage);
    const std::string grid = "UIRoot/Panel_MCQImage/Window/ImageGrid/";
    ASSERT_TRUE(p->SetupAndShowMCQ("Which?", 2, {"A", "B", "C"}, {"a", "b", "c"}, verdicts->RightCallback(),
                                   verdicts->WrongCallback()));
    Frames(1);
    EXPECT_FALSE(Shown(grid + "Option4"));
    EXPECT_EQ(SpriteName(grid + "Option2"), "b");
    Tap(grid + "Option2");
    EXPECT_EQ(Tint(grid + "Option2"), MCQImageControl::kChosenTint);
    EXPECT_NE(MCQImageControl::kChosenTint, MCQImageControl::kRightTint);
    Tap("UIRoot/Panel_MCQImage/Window/SubmitButton");
    EXPECT_EQ(verdicts->wrong, 1);
    EXPECT_EQ(Tint(grid + "Option2"), MCQImageControl::kWrongTint);
    Tap(grid + "Option3");
    EXPECT_EQ(Tint(grid + "Option2"), engine::Color::White());
    EXPECT_EQ(Tint(grid + "Option3"), MCQImageControl::kChosenTint);
    Tap("UIRoot/Panel_MCQImage/Window/SubmitButton");
    EXPECT_EQ(verdicts->right, 1);
    EXPECT_EQ(Tint(grid + "Option3"), (engine::Color{0, 1, 0, 1}));

    p->CloseMCQ();
    p->backgroundSprite->SetWidth(899.25f);  // three quarters of the reference width
    p->ShowMCQ();
    EXPECT_EQ(p->imageGrid->cellWidth, 210);
    EXPECT_EQ(p->optionSprite[0]->width(), 187);  // 187.5, cut
    EXPECT_EQ(p->optionSprite[0]->height(), 187);
    EXPECT_EQ(p->correctAnswer, -1);  // closing dropped the setup

    // Names and pictures must pair up.
    EXPECT_FALSE(p->SetupMCQ("Q", 0, {"A", "B", "C"}, {"a", "b"}, {}, {}));
    EXPECT_TRUE(log.Contains("Question setup error. Number of option labels doesn't match with the images.",
                             engine::LogLevel::Error));
}

// The reference picture: a thumbnail of the picture's shape, a full-screen view fitted to the
// root that zooms 1x to 3x, with the heads-up display out of the way while it is open.
TEST_F(SingleAnswerTest, ReferencePictureEnlargesAndZooms) {
    auto* p = Panel<MCQReferenceControl>(RP::MCQReference);
    flow->ShowBaseUI();
    struct Case {
        const char* image;
        engine::Vec2 enlarged;
    };
    for (const Case& c : {Case{"wide", {1280, 960}}, Case{"tall", {240, 720}}}) {
        SCOPED_TRACE(c.image);
        ASSERT_TRUE(p->SetupAndShowMCQ("Look", 0, c.image, {"x", "y", "z"}, verdicts->RightCallback(),
                                       verdicts->WrongCallback()));
        Frames(1);
        float tw = p->tumbnailImageSprite->width();
        EXPECT_EQ(p->tumbnailImageSprite->height(), static_cast<int>(tw * (c.image[0] == 'w' ? 600.f / 800 : 900.f / 300)));
        EXPECT_EQ(p->referenceImageSprite->width(), c.enlarged.x);
        EXPECT_EQ(p->referenceImageSprite->height(), c.enlarged.y);
        EXPECT_FALSE(Shown("UIRoot/Panel_MCQReference/ZoomPanel"));
        EXPECT_FALSE(Shown("UIRoot/Panel_MCQReference/Window/Option4"));
        p->CloseMCQ();
    }
    p->SetupAndShowMCQ("Look", 1, "wide", {"x", "y"}, verdicts->RightCallback(), verdicts->WrongCallback());
    Frames(1);
    Tap("UIRoot/Panel_MCQReference/Window/Thumbnail");
    EXPECT_TRUE(Shown("UIRoot/Panel_MCQReference/ZoomPanel/ZoomPivot/ReferenceImage"));
    EXPECT_FALSE(Shown("UIRoot/Panel_BaseUI"));
    engine::GameObject* pivot = driver.FindPath("UIRoot/Panel_MCQReference/ZoomPanel/ZoomPivot");
    p->scrollBar->SetValue(0.5f);
    EXPECT_EQ(pivot->transform().localScale(), (engine::Vec3{2, 2, 1}));
    p->scrollBar->SetValue(1);
    EXPECT_EQ(pivot->transform().localScale(), (engine::Vec3{3, 3, 1}));
    Tap("UIRoot/Panel_MCQReference/ZoomPanel/CloseButton");
    EXPECT_FALSE(Shown("UIRoot/Panel_MCQReference/ZoomPanel"));
    EXPECT_TRUE(Shown("UIRoot/Panel_BaseUI"));
    // Opened again: back at 1x.
    Tap("UIRoot/Panel_MCQReference/Window/Thumbnail");
    EXPECT_EQ(pivot->transform().localScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(p->scrollBar->value(), 0);
    Tap("UIRoot/Panel_MCQReference/ZoomPanel/CloseButton");
    Tap("y", true);
    Tap("UIRoot/Panel_MCQReference/Window/SubmitButton");
    EXPECT_EQ(verdicts->right, 1);
}

}  // namespace

// The reference question's rows keep the readable size on a phone as the long-option rows do,
// the question and its thumbnail moving up with the window's top; the design screen keeps the
// template's rows.
TEST_F(SingleAnswerTest, ReferenceRowsGrowAndPageOnASmallScreen) {
    auto* p = Panel<MCQReferenceControl>(RP::MCQReference);
    const std::string w = "UIRoot/Panel_MCQReference/Window/";
    engine.Service<engine::UISystem>().minTextPixels = 14;
    uiRoot->fitWidth = true;
    auto row = [&](int i) { return driver.FindPath(w + "Option" + std::to_string(i + 1))->GetComponent<engine::Sprite>(); };
    auto show = [&](std::size_t length) {
        std::vector<std::string> options;
        for (char c : std::string("ABCD")) {
            std::string text;
            while (text.size() < length) text += std::string(4, c) + " ";
            options.push_back(text);
        }
        ASSERT_TRUE(p->SetupAndShowMCQ("Q", 0, "wide", options, verdicts->RightCallback(), verdicts->WrongCallback()));
        Frames(1);
    };
    float thumbY = p->tumbnailImageSprite->transform().localPosition().y;

    engine.application().SetScreenSize(1280, 720);
    show(40);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(row(i)->height(), 80) << i;
    EXPECT_EQ(p->tumbnailImageSprite->transform().localPosition().y, thumbY);
    p->CloseMCQ();

    engine.application().SetScreenSize(480, 720);
    show(200);
    EXPECT_EQ(p->pageCount(), 1);
    float bottom = p->tumbnailImageSprite->transform().localPosition().y - p->tumbnailImageSprite->height() / 2;
    EXPECT_GT(p->tumbnailImageSprite->transform().localPosition().y, thumbY);
    for (int i = 0; i < 4; ++i) {
        engine::Label* l = p->optionLabel[static_cast<std::size_t>(i)].Get();
        EXPECT_GE(l->finalFontSize(), 38) << i;
        EXPECT_FALSE(l->clipped()) << i;
        EXPECT_LT(row(i)->transform().localPosition().y + row(i)->height() / 2, bottom + 0.5f) << "rows overlap " << i;
        bottom = row(i)->transform().localPosition().y - row(i)->height() / 2;
    }
    EXPECT_LT(p->submitButtonSprite->transform().localPosition().y + 40, bottom) << "the submit button covers a row";
    p->CloseMCQ();

    show(1000);
    ASSERT_EQ(p->pageCount(), 2);
    EXPECT_FALSE(Shown(w + "Option3"));
    Tap(w + "PageButton");
    EXPECT_TRUE(Shown(w + "Option3"));
    EXPECT_FALSE(Shown(w + "Option1"));
    EXPECT_GE(p->optionLabel[2]->finalFontSize(), 38);
}
