/*
 * Switches the menu between its panels and decides which one comes first. The public Show methods
 * funnel into one private Show, which hides the other panels before activating the wanted one;
 * some do work before that, such as closing the room-server connection or passing a scenario to
 * the lobby. The first choice rests on a stored preference and a global variable that the sign-in
 * and name-entry panels set.
 */
#include "game/menu/Menu_PanelControl.h"

#include "engine/Engine.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/widgets/Label.h"
#include "game/core/Constants.h"
#include "game/core/ManagerCenter.h"
#include "game/menu/MenuHooks.h"
#include "game/multiplayer/NetworkManager.h"

namespace ward {

void Menu_PanelControl::Start() {
    engine::Label* label = versionGO ? versionGO->GetComponentInChildren<engine::Label>(true) : nullptr;
    if (!label) {
        engine::Log::Error("{}: no version label; the version is not shown", DebugName());
        return;
    }
    label->SetText("v" + std::string(Constants::Info::Version));
}

// A missing target returns before anything is hidden, so the student is not left with an empty
// menu. The target itself is skipped in the loop: if it is already active it is not switched off
// and on again.
void Menu_PanelControl::Show(const engine::Handle<engine::GameObject>& panel, const char* which) {
    if (!panel) {
        engine::Log::Error("{}: no {} panel to show; the panels stay as they are", DebugName(), which);
        return;
    }
    for (auto* p : {&loginPanel, &selectGamePanel, &multiplayerPanel, &scoreLogPanel, &highScorePanel, &enterNamePanel})
        if (*p && p->Get() != panel.Get()) (*p)->SetActive(false);
    panel->SetActive(true);
}

void Menu_PanelControl::ShowUnlockPanel() { Show(loginPanel, "sign-in"); }
void Menu_PanelControl::ShowLogin() { Show(enterNamePanel, "name-entry"); }

void Menu_PanelControl::ShowSelectGame() {
    ManagerCenter::networkManager().DisconnectFromServer();
    Show(selectGamePanel, "scenario-selection");
}

void Menu_PanelControl::ShowMultiplayer(Enums::Scene selectedScene) {
    if (multiplayerPanel) {
        auto& hooks = engine().Service<MenuHooks>();
        if (hooks.handSceneToLobby) hooks.handSceneToLobby(*multiplayerPanel, selectedScene);
        else engine::Log::Error("{}: no lobby takes the scenario {}; showing the panel as it is", DebugName(), ToString(selectedScene));
    }
    Show(multiplayerPanel, "two-player lobby");
}

void Menu_PanelControl::ShowScoreLog() { Show(scoreLogPanel, "score-log"); }
void Menu_PanelControl::ShowHighScores() { Show(highScorePanel, "high-score"); }

// With "Unlocked" stored and loginDone true, the sign-in, name entry and scenario selection are
// shown in turn and the last one stays. A true loginDone leads to the selection even if the
// preference is absent.
void Menu_PanelControl::ShowTheAppropriatePanel() {
    // In order; the last step that applies wins.
    ShowUnlockPanel();
    engine::Preferences& prefs = engine().Service<engine::Platform>().preferences();
    std::string unlocked(Constants::PreferenceKey::Unlocked);
    if (prefs.HasKey(unlocked) && prefs.GetString(unlocked) == "Unlocked") ShowLogin();
    auto loginDone = engine().Service<engine::GlobalVariables>().Find("loginDone");
    if (!loginDone) engine::Log::Error("{}: no global \"loginDone\"; taken as false", DebugName());
    else if (loginDone->type() != engine::ValueType::Bool) engine::Log::Error("{}: the global \"loginDone\" is not a bool; taken as false", DebugName());
    else if (loginDone->value().AsBool()) ShowSelectGame();
}

}  // namespace ward
