#pragma once
// Where the menu meets the panels other layers build for it (engine.Service<MenuHooks>()):
// the two-player lobby, the score log and the high scores. The menu scene places each panel
// from its template when that template is registered, else an empty stand-in with a Back
// button, so the menu works before (and without) them.
#include <functional>
#include <string>

#include "game/core/Enums.h"

namespace engine {
class GameObject;
}

namespace ward {

struct MenuHooks {
    std::string lobbyTemplate = "Prefabs/Menu_Panel_Lobby";
    std::string scoreLogTemplate = "Prefabs/Panel_ScoreLog";
    std::string highScoresTemplate = "Prefabs/Panel_HighScores";
    // Hands the chosen two-player scenario to the lobby on `lobbyPanel` before it is shown
    // (the lobby's selectedScene). Unset: a log line, and the lobby shows with what it has.
    std::function<void(engine::GameObject& lobbyPanel, Enums::Scene scene)> handSceneToLobby;
};

}  // namespace ward
