/*
 * Joins the UI to the core and flow layers by filling their hook structures with small functions.
 * Those layers call the hooks without knowing a panel type; each hook finds its manager or panel
 * through ManagerCenter when it is called, not when it is registered. A hook that needs a panel
 * tests the pointer first and does nothing when there is none. RegisterUIConnections provides the
 * two managers before it sets the hooks that rely on them.
 */
#include "game/ui/UIConnections.h"

#include "engine/Engine.h"
#include "game/core/CoreHooks.h"
#include "game/core/LevelManager.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/FlowHooks.h"
#include "game/ui/BaseUIControl.h"
#include "game/ui/CaseNoteControl.h"
#include "game/ui/ConfirmationController.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"
#include "game/ui/PreBriefControl.h"
#include "game/ui/UIContent.h"
#include "game/ui/UIManager.h"

namespace ward {
namespace {

BaseUIControl* Hud() { return ManagerCenter::controllerManager().baseUIController(); }
CaseNoteControl* Notes() { return ManagerCenter::controllerManager().caseNoteController(); }

// Runs `step` on the heads-up display when it can be made.
template <class Step>
std::function<void()> OnHud(Step step) {
    // The step is captured by value because the returned function outlives this call. The display
    // is looked up on each run, so no pointer to it is kept between calls.
    return [step] {
        if (BaseUIControl* hud = Hud()) step(*hud);
    };
}

}  // namespace

void RegisterUIConnections(engine::Engine& engine) {
    ManagerCenter::Provide<ControllerManager>();
    ManagerCenter::Provide<UIManager>();

    CoreHooks& core = engine.Service<CoreHooks>();
    core.showBasicUI = OnHud([](BaseUIControl& hud) { hud.gameObject().SetActive(true); });
    // The two callbacks arrive by value and are moved on to the window, which decides by the
    // button pressed which of them to use.
    core.confirm = [](const std::string& question, engine::Callback ok, engine::Callback cancel) {
        if (ConfirmationController* ask = ManagerCenter::controllerManager().confirmationControl())
            ask->ShowPopMsgWin(question, std::move(ok), std::move(cancel));
    };
    core.clearPanels = [] { ManagerCenter::controllerManager().ClearAllController(); };

    FlowHooks& flow = engine.Service<FlowHooks>();
    // The result is dropped on purpose: asking for the display is the whole step, and its template
    // starts hidden, so showing it is left to showBasicUI.
    flow.makeBasicUI = [] { Hud(); };
    flow.showBasicUI = [](bool shown) {
        if (BaseUIControl* hud = Hud()) hud->gameObject().SetActive(shown);
    };
    flow.setScore = [](int score) {
        if (BaseUIControl* hud = Hud()) hud->SetScore(score);
    };
    flow.startBlinkCaseNote = OnHud([](BaseUIControl& hud) { hud.StartBlinkCaseNote(); });
    flow.stopBlinkCaseNote = OnHud([](BaseUIControl& hud) { hud.StopBlinkCaseNote(); });
    flow.showNotificationButton = OnHud([](BaseUIControl& hud) { hud.ShowNotificationButton(); });
    flow.closeNotificationButton = OnHud([](BaseUIControl& hud) { hud.CloseNotificationButton(); });
    flow.setupCaseNote = [](int noteId) { ManagerCenter::uiManager().SetupCaseNote(noteId); };
    flow.openCaseNote = [](std::optional<int> tab, engine::Callback done) {
        CaseNoteControl* notes = Notes();
        if (!notes) return;
        // A tab number picks the overload that opens on that tab; without one the notes open
        // through the overload that takes just the callback.
        if (tab) notes->OpenCaseNote(*tab, std::move(done));
        else notes->OpenCaseNote(std::move(done));
    };
    flow.playPreset = [](Enums::PresetDialogType type, engine::Callback next) {
        if (DialogControl* dialog = ManagerCenter::controllerManager().dialogController())
            dialog->SetupAndPlayDialog(type, std::move(next));
    };
    flow.showDialog = [](Enums::DialogPortrait portrait, bool showBack, bool useNext, const std::string& text) {
        ManagerCenter::uiManager().ShowDialog(portrait, showBack, useNext, text);
    };
    flow.showQuiz = [](int id, bool fullFlow) { ManagerCenter::uiManager().ShowQuiz(id, fullFlow); };
    flow.closeQuiz = [] { ManagerCenter::uiManager().CloseQuiz(); };
    flow.showSummary = [] { ManagerCenter::uiManager().ShowSummary(); };
    // True means the brief is on screen and holds the start action. False means there is no panel
    // or no valid brief; the action is then not run here, and the caller has to go on by itself.
    flow.showPreBrief = [](engine::Callback start) {
        auto* panel = ManagerCenter::controllerManager().GetController<PreBriefControl>(kPreBriefTemplate);
        return panel && panel->Setup(std::string(ToString(ManagerCenter::levelManager().currentScene())), std::move(start));
    };
}

}  // namespace ward
