#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/widgets/Widget.h"
#include "game/ui/DialogControl.h"

using namespace ward;
using Portrait = Enums::DialogPortrait;
using Preset = Enums::PresetDialogType;

namespace {

class DialogTest : public wardtest::PanelTest {
protected:
    DialogControl* dialog = nullptr;
    void SetUp() override {
        PanelTest::SetUp();
        dialog = panels().dialogController();
        ASSERT_NE(dialog, nullptr);
    }
    bool Visible(const engine::Handle<engine::Sprite>& s) { return driver.IsVisible(&s->gameObject()); }
};

// One character per 0.02 s: "A\nB" (a backslash and an n in the text) takes three waits, and
// neither button shows until the line is complete.
TEST_F(DialogTest, TypesOneCharacterPerStepThenShowsItsButtons) {
    EXPECT_FALSE(Shown("UIRoot/Panel_Dialog"));  // made hidden
    ui().ShowDialog(Portrait::Doctor, true, true, "A\\nB");
    EXPECT_EQ(Global("dialogState"), static_cast<int>(Portrait::Doctor));
    EXPECT_EQ(dialog->portraitSprite->spriteName(), "portrait_doctor");
    const char* shown[] = {"A", "A\n", "A\nB"};
    for (const char* text : shown) {
        EXPECT_EQ(dialog->textLabel->text(), text);
        EXPECT_FALSE(Visible(dialog->nextButtonSprite));
        EXPECT_FALSE(Visible(dialog->backButtonSprite));
        engine.Tick(DialogControl::kTypingStep);
    }
    EXPECT_EQ(dialog->textLabel->lines(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(Visible(dialog->nextButtonSprite));
    EXPECT_TRUE(Visible(dialog->backButtonSprite));
    EXPECT_TRUE(Visible(dialog->nextIconSprite));
    EXPECT_FALSE(dialog->tickIconSprite->gameObject().activeSelf());

    Tap("UIRoot/Panel_Dialog/Box/BackButton");
    EXPECT_EQ(graph->CurrentState(), "BackAction");
    EXPECT_EQ(Global("dialogState"), -1);
    EXPECT_FALSE(Shown("UIRoot/Panel_Dialog"));

    ui().ShowDialog(Portrait::Player, false, false, "");
    EXPECT_EQ(dialog->textLabel->text(), "");  // an empty line shows nothing and waits for nothing
    Frames(1);
    EXPECT_TRUE(Visible(dialog->nextButtonSprite));
    EXPECT_FALSE(Visible(dialog->backButtonSprite));
    Tap(kNextButton);
    EXPECT_EQ(graph->CurrentState(), "NextAction");
}

// The next action runs after the box is hidden, so it can play the next line on it.
TEST_F(DialogTest, AnActionMayPlayTheNextLine) {
    dialog->SetupAndPlayDialog(Portrait::Nurse, false, true, "One",
                               engine::Callback::Bind(dialog, [this] {
                                   dialog->SetupAndPlayDialog(Portrait::Patient1, false, true, "Two", {}, {});
                               }),
                               {});
    Next();
    EXPECT_TRUE(Shown("UIRoot/Panel_Dialog"));
    EXPECT_EQ(Global("dialogState"), static_cast<int>(Portrait::Patient1));
    LineDone();
    EXPECT_EQ(Text(kDialogText), "Two");
    Next();  // no action: only hides
    EXPECT_FALSE(Shown("UIRoot/Panel_Dialog"));
    EXPECT_EQ(Global("dialogState"), -1);
}

// A new line while the last one types replaces it; two routines would garble the label.
TEST_F(DialogTest, ANewLineStopsTheOneStillTyping) {
    ui().ShowDialog(Portrait::Nurse, false, true, "AAAAAAAAAAAAAAAAAAAA");
    for (int i = 0; i < 3; ++i) engine.Tick(DialogControl::kTypingStep);
    ui().ShowDialog(Portrait::Doctor, true, true, "BB");
    EXPECT_EQ(dialog->textLabel->text(), "B");
    for (int i = 0; i < 30; ++i) {
        engine.Tick(DialogControl::kTypingStep);
        ASSERT_EQ(dialog->textLabel->text(), "BB") << "frame " << i;
    }
    EXPECT_TRUE(Visible(dialog->backButtonSprite));
}

TEST_F(DialogTest, PresetRepliesAreTheNurseWithATickAndNoBack) {
    const std::pair<Preset, const char*> cases[] = {
        {Preset::CorrectAnswer, "Excellent answer!"},
        {Preset::WrongAnswer, "Sorry, it is incorrect."},
        {Preset::PleaseTryAgain, "Sorry, it is incorrect. Please try again."},
    };
    for (auto [preset, text] : cases) {
        dialog->portraitSprite->SetSpriteName("portrait_player");
        dialog->SetupAndPlayDialog(preset, engine::Callback::Of(flow, &ScenarioFlowManager::ActionDoneCallback));
        LineDone();
        EXPECT_EQ(Text(kDialogText), text);
        EXPECT_EQ(dialog->portraitSprite->spriteName(), "portrait_nurse");
        EXPECT_TRUE(Visible(dialog->tickIconSprite));
        EXPECT_FALSE(dialog->nextIconSprite->gameObject().activeSelf());
        EXPECT_FALSE(Visible(dialog->backButtonSprite));
        graph->SendEvent("BackAction");
        Next();
        EXPECT_EQ(graph->CurrentState(), "ActionDone");
    }
    // Outside the presets: buttons as a preset, speaker and text as they were.
    dialog->SetupDialog(Portrait::Doctor, true, true, "Keep me", {}, {});
    dialog->SetupAndPlayDialog(static_cast<Preset>(7), {});
    LineDone();
    EXPECT_EQ(Text(kDialogText), "Keep me");
    EXPECT_EQ(dialog->portraitSprite->spriteName(), "portrait_doctor");
    EXPECT_FALSE(Visible(dialog->backButtonSprite));
}

TEST_F(DialogTest, PortraitsFollowTheSpeakerAndTheScene) {
    using S = Enums::Scene;
    const std::tuple<Portrait, S, const char*> cases[] = {
        {Portrait::Player, S::NS1A, "portrait_player"},
        {Portrait::Patient1, S::NS1A, "portrait_patient_asthma"},
        {Portrait::Patient1, S::NS2B, "portrait_patient_appendicitis"},
        {Portrait::Patient1, S::NS5B, "portrait_patient_cardiogenic"},
        {Portrait::Patient2, S::NS3A, "portrait_patient_fracture"},
        {Portrait::Patient2, S::NS3B, ""},
        {Portrait::Patient1, S::Menu, ""},
    };
    for (auto [speaker, scene, sprite] : cases)
        EXPECT_EQ(DialogControl::PortraitSpriteName(speaker, scene), sprite) << ToString(speaker) << " in " << ToString(scene);

    // This test runs in the menu, where the patient has no portrait: the last one stays.
    ui().ShowDialog(Portrait::Doctor, false, true, "x");
    ui().ShowDialog(Portrait::Patient1, false, true, "y");
    EXPECT_EQ(dialog->portraitSprite->spriteName(), "portrait_doctor");
    EXPECT_EQ(Global("dialogState"), static_cast<int>(Portrait::Patient1));
}

TEST_F(DialogTest, PlayingWithoutASetUpLineOnlyLogs) {
    dialog->SetupDialog(Portrait::Nurse, false, true, "Once", {}, {});
    EXPECT_FALSE(Shown("UIRoot/Panel_Dialog"));  // setting up shows nothing
    dialog->PlayDialog();
    EXPECT_FALSE(dialog->IsSetup());
    Next();
    dialog->PlayDialog();
    EXPECT_TRUE(log.Contains("set the dialog up first", engine::LogLevel::Error));
    EXPECT_FALSE(Shown("UIRoot/Panel_Dialog"));
}

}  // namespace

namespace {

// A line longer than the box makes the box grow, and what still does not fit is shown in
// pages, none of it cut; only the last page's next button runs the action. The speaker's name
// heads the text.
TEST_F(DialogTest, ALongLineGrowsTheBoxThenShowsInPagesAndTheActionRunsAfterTheLast) {
    auto* box = driver.FindPath("UIRoot/Panel_Dialog/Box")->GetComponent<engine::Widget>();
    const float height = box->height();
    std::string line;
    for (int i = 1; i <= 150; ++i) line += "word" + std::to_string(i) + " ";
    line += "end.";
    ui().ShowDialog(Portrait::Doctor, false, true, line);
    EXPECT_EQ(Text("UIRoot/Panel_Dialog/Box/Name"), "Doctor");
    ASSERT_GE(dialog->pages().size(), 2u);
    std::string seen;
    for (std::size_t p = 0; p < dialog->pages().size(); ++p) {
        Frames(1);
        Tap("UIRoot/Panel_Dialog/Box");
        ASSERT_FALSE(dialog->isTyping());
        EXPECT_EQ(dialog->page(), static_cast<int>(p));
        EXPECT_FALSE(dialog->textLabel->clipped()) << "page " << p;
        EXPECT_EQ(graph->CurrentState(), "Idle") << "the action waits for the last page";
        seen += dialog->textLabel->processedText() + "\n";
        Tap(kNextButton);
    }
    EXPECT_EQ(graph->CurrentState(), "NextAction");
    // Every word, in order, on some page.
    std::string words;
    for (char c : seen) words += c == '\n' ? ' ' : c;
    EXPECT_EQ(words, line + " ");

    // A short line stays one page, typed as given, in a box of the template's height.
    ui().ShowDialog(Portrait::Nurse, false, true, "Short.");
    EXPECT_EQ(dialog->pages(), std::vector<std::string>{"Short."});
    Frames(1);
    EXPECT_FLOAT_EQ(box->height(), height);

    // Six lines: the box grows and the line is one page.
    std::string six;  // words too wide to share a line
    for (int i = 0; i < 6; ++i) six += (i ? " " : "") + std::string(54, static_cast<char>('a' + i));
    ui().ShowDialog(Portrait::Nurse, false, true, six);
    Tap("UIRoot/Panel_Dialog/Box");  // no need to wait for the typing
    ASSERT_FALSE(dialog->isTyping());
    EXPECT_EQ(dialog->pages().size(), 1u);
    EXPECT_GT(box->height(), height);
    EXPECT_FALSE(dialog->textLabel->clipped());
    Tap(kNextButton);
    EXPECT_FALSE(Shown("UIRoot/Panel_Dialog"));

    EXPECT_EQ(Text("UIRoot/Panel_Dialog/Box/Name"), "Nurse");
}

// A click on the box while a line types shows it whole; the next click goes on.
TEST_F(DialogTest, AClickOnTheBoxFinishesTypingAndTheNextGoesOn) {
    ui().ShowDialog(Portrait::Nurse, false, true, "Good morning, I am your nurse today.");
    Frames(2);
    ASSERT_TRUE(dialog->isTyping());
    Tap("UIRoot/Panel_Dialog/Box");
    EXPECT_FALSE(dialog->isTyping());
    EXPECT_EQ(Text(kDialogText), "Good morning, I am your nurse today.");
    EXPECT_TRUE(Visible(dialog->nextButtonSprite));
    EXPECT_EQ(graph->CurrentState(), "Idle");
    Tap("UIRoot/Panel_Dialog/Box");
    EXPECT_EQ(graph->CurrentState(), "NextAction");
    EXPECT_FALSE(Shown("UIRoot/Panel_Dialog"));
}

}  // namespace
