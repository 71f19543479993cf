#pragma once
// What the two-player layer puts into an engine: the lobby panel the menu places
// ("Prefabs/Menu_Panel_Lobby") with its row and scroll-view templates, the partner-message
// window the two-player scenes place ("Prefabs/MultiPlayMsg"), and their operations.
namespace engine {
class Engine;
}

namespace ward {

void RegisterMultiplayerContent(engine::Engine& engine);
// The room client provided to the locator, and the game manager's room-server pump.
void RegisterMultiplayerConnections(engine::Engine& engine);

}  // namespace ward
