#include <gtest/gtest.h>

#include "PanelFixture.h"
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
