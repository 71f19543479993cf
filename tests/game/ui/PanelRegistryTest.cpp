/*
 * Tests the life of UI panels: what their templates build, how the registry hands them out, when
 * it forgets them, and whether they fit the screen. Panels are requested through panels(), which
 * makes one at the first request and returns the same one until the scene changes, or indirectly
 * through ui() and flow. A request that fails gives null and an error in the log, so the tests
 * check both. Some tests destroy the UI root or reset the managers, after which pointers taken
 * earlier must not be used.
 */
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "apps/wardsim/driver/UiDump.h"
#include "engine/widgets/ScrollView.h"
#include "game/core/LevelManager.h"
#include "game/ui/BaseUIControl.h"
#include "game/ui/CaseNoteControl.h"
#include "game/ui/DialogControl.h"
#include "game/ui/PopMsgControl.h"

using namespace ward;

namespace {

class PanelRegistryTest : public wardtest::PanelTest {};

// Each template makes the parts its panel works with, by the names scripts and tests use, and
// every sprite it names is in the shared atlas (an unknown name would be logged).
TEST_F(PanelRegistryTest, TemplatesBuildTheirParts) {
    // Drops what the fixture's setup logged, so the warning check after the loop covers just the
    // templates built here.
    log.Clear();
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"Prefabs/Panel_Dialog", {"Box", "Box/Portrait", "Box/Text", "Box/BackButton", "Box/NextButton",
                                  "Box/NextButton/NextIcon", "Box/NextButton/TickIcon"}},
        {"Prefabs/Panel_BaseUI", {"ScoreBox/ScoreLabel", "CaseNoteButton", "CaseNoteButton/CaseNoteNotification",
                                  "NotificationButton"}},
        {"Prefabs/Panel_CaseNote", {"Blocker", "Folder/TabBar/Tab_Clinical/Label", "Folder/TabBar/Tab_Labs",
                                    "Folder/TabBar/Tab_Diagnosis", "Folder/TabBar/Tab_ProgressNote", "Folder/TabBar/Tab_IMR",
                                    "Folder/CloseButton", "Folder/ClinicalPage/ScenarioLabel",
                                    "Folder/ClinicalPage/PresentLabel", "Folder/ClinicalPage/PastLabel",
                                    "Folder/OtherTabPage/GeneralLabel", "Folder/ScrollBar/Thumb"}},
        {"Prefabs/Panel_PopMsg", {"Blocker", "Window/MsgLabel", "Window/OKButton/Label"}},
        {"Prefabs/Panel_Confirmation", {"Window/MsgLabel", "Window/OKButton/Label", "Window/CancelButton/Label"}},
        {"Prefabs/Panel_TopMsg", {"Background", "Background/MsgLabel"}},
        {"Prefabs/LoadingDial", {"Dial"}},
        {"Prefabs/Panel_Splash", {"Background", "Logo"}},
    };
    for (const auto& [name, parts] : cases) {
        // Instantiate goes round the registry, so nothing is remembered and the same template can
        // be built again further down.
        engine::GameObject* made = engine.Instantiate(name, &uiRoot->gameObject());
        ASSERT_NE(made, nullptr) << name;
        for (const char* part : parts) EXPECT_NE(made->Find(part), nullptr) << name << ": " << part;
    }
    EXPECT_FALSE(log.Contains("", engine::LogLevel::Warn)) << testing::PrintToString(log.Lines());

    // Finding parts by name does not show that the component points at them, so a second copy is
    // made to check the links the code works through.
    auto* dialog = engine.Instantiate("Prefabs/Panel_Dialog", &uiRoot->gameObject())->GetComponent<DialogControl>();
    EXPECT_TRUE(dialog->portraitSprite && dialog->backButtonSprite && dialog->nextButtonSprite && dialog->nextIconSprite &&
                dialog->tickIconSprite && dialog->textLabel);
    auto* notes = engine.Instantiate("Prefabs/Panel_CaseNote", &uiRoot->gameObject())->GetComponent<CaseNoteControl>();
    for (auto& tab : notes->tabs) EXPECT_TRUE(tab.sprite && tab.label);
    EXPECT_TRUE(notes->clinicalObject && notes->otherTabObject && notes->generalLabel && notes->scrollView &&
                notes->scrollView->verticalScrollBar && notes->scenarioLabel && notes->presentLabel && notes->pastLabel);
}

TEST_F(PanelRegistryTest, OnePanelPerSceneForgottenAtEverySceneChange) {
    // The scene loaded below needs a UI root of its own, or the panel requested after the change
    // would have no parent.
    engine.scenes().Register("NS1A", wardtest::SceneWithUI);
    DialogControl* first = panels().dialogController();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(panels().dialogController(), first);
    EXPECT_EQ(first->gameObject().parent(), &uiRoot->gameObject());
    EXPECT_EQ(first->transform().localScale(), (engine::Vec3{1, 1, 1}));
    // Making a panel does not show it; that takes a separate call.
    EXPECT_FALSE(first->gameObject().activeSelf());

    // The registry is cleared at once, but the scene itself changes in a later frame. A request
    // between the two still finds the old UI root.
    ManagerCenter::levelManager().LoadScene(Enums::Scene::NS1A);
    // Made after the registry was cleared but before the old scene goes: it dies with it.
    DialogControl* between = panels().dialogController();
    // The first panel is still alive here, so the two addresses are sure to differ if a new panel
    // was made.
    EXPECT_NE(between, first);
    // Once the scene has changed, first and between point at destroyed panels. The new panel is
    // therefore checked by the name of its scene, not against those pointers, whose addresses may
    // be used again.
    Frames(2);
    ASSERT_EQ(engine.scenes().ActiveScene().name(), "NS1A");
    DialogControl* fresh = panels().dialogController();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject().parent()->scene().name(), "NS1A");
    EXPECT_EQ(panels().dialogController(), fresh);
    // Typing a whole line shows that the new panel works in the new scene, beyond merely existing.
    fresh->SetupAndPlayDialog(Enums::DialogPortrait::Nurse, false, true, "Still works", {}, {});
    LineDone();

    // The summary alone is made a little taller.
    engine.templates().Register(std::string(Constants::ResourcePath::Summary), wardtest::JudgingPanel::Build);
    // The component is the test's own quiz panel, so the 1.2 height can come only from the path it
    // was requested by.
    auto* summary = panels().GetController<wardtest::JudgingPanel>(Constants::ResourcePath::Summary);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->transform().localScale(), (engine::Vec3{1, 1.2f, 1}));
}

// Three causes in turn: no such template, a template without the wanted component, and no UI root
// to put the panel under.
TEST_F(PanelRegistryTest, RequestsThatCannotMakeAPanelAreLoggedAndAbandoned) {
    EXPECT_EQ(panels().GetController<PopMsgControl>("Prefabs/Panel_Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("no template \"Prefabs/Panel_Nothing\"", engine::LogLevel::Error));
    EXPECT_EQ(panels().GetController<PopMsgControl>("Prefabs/Panel_Dialog"), nullptr);  // wrong component
    EXPECT_TRUE(log.Contains("has not the panel component", engine::LogLevel::Error));
    engine.Destroy(&uiRoot->gameObject());
    // The root is removed during a frame, so one has to run before the next request.
    Frames(1);
    EXPECT_EQ(panels().popMsgControl(), nullptr);
    EXPECT_TRUE(log.Contains("no object tagged \"UIRoot\"", engine::LogLevel::Error));
    // No check follows these calls. They pass by returning, which they could not do if they used
    // the missing panel.
    ui().ShowPopMsg("Nowhere to show this", {});  // gives up quietly past the log line
    ui().ShowDialog(Enums::DialogPortrait::Nurse, false, true, "Nor this");
}

TEST_F(PanelRegistryTest, HandPlacedPanelsAreHiddenWhenTheRegistryStarts) {
    // The registry hides tagged objects as it is made, so the old one has to go first and the
    // panel has to be placed and tagged before the next request makes another.
    ManagerCenter::Reset();  // a registry not made yet
    engine::GameObject* placed = engine.CreateObject("PlacedPanel", &uiRoot->gameObject());
    placed->SetTag("UIController");
    // Called for its effect alone: this first use makes the registry.
    ManagerCenter::controllerManager();
    EXPECT_FALSE(placed->activeSelf());
}

// Every part of the shown panels lies on screen, in landscape and on a portrait phone.
TEST_F(PanelRegistryTest, PanelsFitTheScreenInBothAspects) {
    // One wide screen, its upright twin, and a phone that is narrower still for its height.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{1080, 2340}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine.application().SetScreenSize(w, h);
        uiRoot->fitWidth = true;
        flow->ShowBaseUI();
        flow->ShowNotification();
        flow->StartBlinkCaseNote();
        ui().ShowDialog(Enums::DialogPortrait::Nurse, true, true, "Good morning, I am your nurse today.");
        driver.Seconds(1);
        engine::Rect screen = uiRoot->screenRect();
        auto check = [&](const nlohmann::json& dump) {
            // With nothing visible the loop would check nothing and pass, so an empty dump has to
            // fail.
            ASSERT_FALSE(dump.empty());
            for (const auto& e : dump) {
                float x = e["rect"]["x"], y = e["rect"]["y"], rw = e["rect"]["w"], rh = e["rect"]["h"];
                // Half a unit of slack absorbs rounding. With the edge at -640, a part starting at
                // -640.4 passes and one at -640.6 fails.
                EXPECT_GE(x, screen.xMin - 0.5f) << e["path"];
                EXPECT_GE(y, screen.yMin - 0.5f) << e["path"];
                EXPECT_LE(x + rw, screen.xMax + 0.5f) << e["path"];
                EXPECT_LE(y + rh, screen.yMax + 0.5f) << e["path"];
            }
        };
        check(wardsim::UiDump::Visible(engine));
        // The first dump covers the base UI and the dialog. The message and case note are opened
        // on top of them and measured in a second dump.
        ui().ShowPopMsg("Your record was sent.", {});
        flow->OpenCaseNoteToTab(2);
        check(wardsim::UiDump::Visible(engine));
        // Everything opened in this round is shut again, the message first because its blocker
        // takes taps meant for what lies under it. The next screen size then starts with these
        // panels closed.
        Tap("OK", true);
        Tap("UIRoot/Panel_CaseNote/Folder/CloseButton");
        Next();
    }
}

}  // namespace
