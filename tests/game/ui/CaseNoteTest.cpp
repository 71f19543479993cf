/*
 * Drives the case-note panel and the heads-up display through the scenario flow and through taps,
 * then checks label texts, sprites, the log and the state the graph is left in. The fixture puts a
 * small XML document of three notes into the game manager's properties; the flow picks a note from
 * it by number, and the panel's tabs show that note's fields. Opening takes an optional return
 * action, which closing runs after the panel is hidden. Much of the checking concerns what stays
 * on the panel when a note, a tab or the whole document is missing.
 */
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/widgets/ScrollBar.h"
#include "engine/widgets/ScrollView.h"
#include "game/ui/BaseUIControl.h"
#include "game/ui/CaseNoteControl.h"

using namespace ward;

namespace {

// Fills the fields with a letter and the note's number, so that an expected text names both the
// field and the note: Note(2, ...) has the diagnosis "D2" and the assessment "A2". The labs come
// from the caller because one test needs a page long enough to scroll.
std::string Note(int id, const std::string& labs) {
    std::string n = std::to_string(id);
    return "<CaseNote><NoteID>" + n + "</NoteID><Scenario>S" + n + "</Scenario><Present>P" + n + "</Present><Past>H" + n +
           "</Past><Labs>" + labs + "</Labs><Diagnosis>D" + n + "</Diagnosis><Assessment>A" + n +
           "</Assessment><IMR>I" + n + "</IMR></CaseNote>";
}

class CaseNoteTest : public wardtest::PanelTest {
protected:
    static constexpr const char* kClose = "UIRoot/Panel_CaseNote/Folder/CloseButton";
    // The Diagnosis, Progress Note and IMR tabs write to this one label, so its text tells which
    // tab and which note are being shown.
    static constexpr const char* kShared = "UIRoot/Panel_CaseNote/Folder/OtherTabPage/GeneralLabel";
    CaseNoteControl* notes = nullptr;

    void SetUp() override {
        PanelTest::SetUp();
        std::string longLabs;
        // Sixty repeats make the labs of note 2 overflow their page; on a short page the scroll
        // test could not move away from the top. Note 3 has a number and no other field, which
        // makes it the malformed one.
        for (int i = 0; i < 60; ++i) longLabs += "Haemoglobin 13.5 g/dL, white cells 7.2, platelets 250. ";
        SetDocument(Enums::Properties::CaseNoteInfo,
                    "<Notes>" + Note(1, "L1") + Note(2, longLabs) + "<CaseNote><NoteID>3</NoteID></CaseNote></Notes>");
        notes = panels().caseNoteController();
        ASSERT_NE(notes, nullptr);
    }
    std::string TabSprite(int i) { return notes->tabs[static_cast<std::size_t>(i)].sprite->spriteName(); }
};

TEST_F(CaseNoteTest, TabsShowTheNoteFromTheDocument) {
    EXPECT_FALSE(Shown("UIRoot/Panel_CaseNote"));
    flow->SetupCaseNote(1);
    // Callers count tabs from 1 and the panel counts from 0, so 3 becomes index 2, the Diagnosis
    // tab, and the shared label reads "D1".
    flow->OpenCaseNoteToTab(3);
    EXPECT_EQ(graph->CurrentState(), "OpenCaseNote");
    EXPECT_EQ(notes->GetCurrentTab(), 2);
    EXPECT_EQ(Text(kShared), "D1");
    EXPECT_FALSE(Shown("UIRoot/Panel_CaseNote/Folder/ClinicalPage"));
    for (int i = 0; i < CaseNoteControl::kTabCount; ++i) {
        EXPECT_EQ(TabSprite(i), i == 2 ? "tab_selected" : "tab") << i;
        EXPECT_EQ(notes->tabs[static_cast<std::size_t>(i)].label->color(), i == 2 ? notes->selectedColor : notes->deselectColor);
    }
    // The tab's button holds a normal sprite name of its own, which has to change together with
    // the name on the sprite.
    EXPECT_EQ(notes->tabs[2].sprite->gameObject().GetComponent<engine::Button>()->normalSprite(), "tab_selected");

    Tap("IMR", true);
    EXPECT_EQ(Text(kShared), "I1");
    flow->SetupCaseNote(2);  // a new note while IMR is selected shows its IMR at once
    EXPECT_EQ(Text(kShared), "I2");
    // The Progress Note tab shows the Assessment field, hence "A2".
    const std::pair<const char*, const char*> tabs[] = {{"Diagnosis", "D2"}, {"Progress Note", "A2"}, {"IMR", "I2"}};
    for (auto [caption, text] : tabs) {
        Tap(caption, true);
        EXPECT_EQ(Text(kShared), text) << caption;
    }
    Tap("Clinical", true);
    EXPECT_TRUE(Shown("UIRoot/Panel_CaseNote/Folder/ClinicalPage"));
    EXPECT_FALSE(Shown("UIRoot/Panel_CaseNote/Folder/OtherTabPage"));
    EXPECT_FALSE(Shown("UIRoot/Panel_CaseNote/Folder/ScrollBar"));  // the shared page's bar goes with it
    EXPECT_EQ(Text("UIRoot/Panel_CaseNote/Folder/ClinicalPage/ScenarioLabel"), "S2");
    EXPECT_EQ(Text("UIRoot/Panel_CaseNote/Folder/ClinicalPage/PresentLabel"), "P2");
    EXPECT_EQ(Text("UIRoot/Panel_CaseNote/Folder/ClinicalPage/PastLabel"), "H2");

    // A long page starts at its top each time it is shown.
    Tap("Labs", true);
    notes->scrollView->SetDragAmount(0, 1);
    // Proves that the page really left its top; without this, the checks for 0 after reopening
    // would pass on a page that had not scrolled at all.
    EXPECT_GT(notes->scrollView->dragAmount().y, 0.5f);
    Tap(kClose);
    flow->OpenCaseNote();
    EXPECT_NEAR(notes->scrollView->dragAmount().y, 0, 1e-3);
    EXPECT_NEAR(notes->scrollView->verticalScrollBar->value(), 0, 1e-3);
}

TEST_F(CaseNoteTest, ClosingRunsTheReturnActionOnceAfterHiding) {
    flow->OpenCaseNote();
    Tap(kClose);
    EXPECT_EQ(graph->CurrentState(), "ActionDone");
    EXPECT_FALSE(Shown("UIRoot/Panel_CaseNote"));
    // Moves the graph off ActionDone, so that a second run of the return action would show as a
    // change of state.
    graph->SendEvent("BackAction");
    notes->OnClick_CloseButton();  // a second close: the action was used up
    EXPECT_EQ(graph->CurrentState(), "BackAction");

    // Opened from the heads-up display: the graph hears of the opening, not of the close.
    flow->ShowBaseUI();
    Tap("UIRoot/Panel_BaseUI/CaseNoteButton");
    EXPECT_EQ(graph->CurrentState(), "OpenCaseNote");
    EXPECT_TRUE(Shown("UIRoot/Panel_CaseNote"));
    Tap(kClose);
    EXPECT_EQ(graph->CurrentState(), "OpenCaseNote");

    // A return action that opens the notes again (a graph does on ActionDone) leaves them open.
    notes->OpenCaseNote(engine::Callback::Bind(notes, [this] { notes->OpenCaseNote(4, {}); }));
    Tap(kClose);
    EXPECT_TRUE(Shown("UIRoot/Panel_CaseNote"));
    EXPECT_EQ(notes->GetCurrentTab(), 3);
}

TEST_F(CaseNoteTest, BadRequestsKeepWhatThePanelShows) {
    flow->SetupCaseNote(1);
    flow->SetupCaseNote(3);  // malformed note: logged, abandoned
    EXPECT_EQ(notes->data.labs, "L1");
    // With the property gone the request fails before any note is looked up, and the panel still
    // holds note 1.
    ManagerCenter::gameManager()->RemoveProperty(Enums::Properties::CaseNoteInfo);
    flow->SetupCaseNote(2);
    EXPECT_TRUE(log.Contains("case note 2: no case-note document", engine::LogLevel::Error));
    EXPECT_EQ(notes->data.labs, "L1");
    SetDocument(Enums::Properties::CaseNoteInfo, "<Notes>" + Note(1, "L1") + "</Notes>");
    // Unlike the two failures above, a number absent from a readable document replaces the held
    // note with empty fields.
    flow->SetupCaseNote(9);  // no such number: empty pages
    EXPECT_EQ(notes->data.scenario, "");
    EXPECT_EQ(notes->data.labs, "");
    notes->TabOnClick(7);  // no such tab: no tab selected, an empty shared page
    for (int i = 0; i < CaseNoteControl::kTabCount; ++i) EXPECT_EQ(TabSprite(i), "tab");
    EXPECT_EQ(notes->generalLabel->text(), "");
}

// A graph asking for a tab that does not exist still gets the notes, and its ActionDone.
TEST_F(CaseNoteTest, ATabOutsideOneToFiveOpensWithNoTabSelected) {
    flow->SetupCaseNote(1);
    // 0 and 6 lie just outside the valid range on either side, and -3 covers a negative number.
    for (int tab : {0, 6, -3}) {
        // The count of ActionDone events runs on through the loop, so each pass compares with its
        // own starting value.
        int before = ActionDones();
        log.Clear();
        flow->OpenCaseNoteToTab(tab);
        EXPECT_TRUE(log.Contains("OpenCaseNoteToTab(" + std::to_string(tab) + "): tabs are numbered 1 to 5", engine::LogLevel::Error));
        EXPECT_TRUE(Shown("UIRoot/Panel_CaseNote")) << tab;
        for (int i = 0; i < CaseNoteControl::kTabCount; ++i) EXPECT_EQ(TabSprite(i), "tab") << tab << " " << i;
        EXPECT_TRUE(Shown("UIRoot/Panel_CaseNote/Folder/OtherTabPage")) << tab;
        EXPECT_EQ(Text(kShared), "") << tab;
        // Closing must still send exactly one ActionDone after a bad tab number, or a graph
        // waiting for it would be stuck.
        Tap(kClose);
        EXPECT_EQ(ActionDones(), before + 1) << tab;
        EXPECT_FALSE(Shown("UIRoot/Panel_CaseNote")) << tab;
    }
}

TEST_F(CaseNoteTest, HeadsUpDisplay) {
    BaseUIControl* hud = panels().baseUIController();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(Shown("UIRoot/Panel_BaseUI"));  // shown by the flow only
    GameManager* gm = ManagerCenter::gameManager();
    gm->StartBasicUI();
    Frames(1);
    EXPECT_FALSE(Shown("UIRoot/Panel_BaseUI/NotificationButton"));
    EXPECT_FALSE(Shown("UIRoot/Panel_BaseUI/CaseNoteButton/CaseNoteNotification"));
    // A negative, a zero and a three-digit score are all printed plainly, with no padding and no
    // clamping at zero.
    for (auto [score, text] : {std::pair{-5, "-5"}, std::pair{0, "0"}, std::pair{140, "140"}}) {
        flow->UpdateScoreLabel(score);
        EXPECT_EQ(Text("UIRoot/Panel_BaseUI/ScoreBox/ScoreLabel"), text);
    }
    flow->StartBlinkCaseNote();
    EXPECT_TRUE(Shown("UIRoot/Panel_BaseUI/CaseNoteButton/CaseNoteNotification"));
    flow->StopBlinkCaseNote();
    EXPECT_FALSE(Shown("UIRoot/Panel_BaseUI/CaseNoteButton/CaseNoteNotification"));
    flow->ShowNotification();
    Tap("UIRoot/Panel_BaseUI/NotificationButton");
    EXPECT_EQ(graph->CurrentState(), "ActionDone");
    // The tap reports ActionDone to the graph; the test takes the button away with a separate
    // call.
    flow->CloseNotification();
    EXPECT_FALSE(Shown("UIRoot/Panel_BaseUI/NotificationButton"));
}

}  // namespace
