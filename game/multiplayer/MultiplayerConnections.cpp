/*
 * Puts a NetworkManager into the ManagerCenter and fills four CoreHooks callbacks, which look the
 * manager up anew on each call instead of holding a pointer, so core code reaches the room server
 * only through these hooks.
 */
#include "engine/Engine.h"
#include "game/core/CoreHooks.h"
#include "game/core/ManagerCenter.h"
#include "game/multiplayer/MultiplayerContent.h"
#include "game/multiplayer/NetworkManager.h"

namespace ward {

void RegisterMultiplayerConnections(engine::Engine& engine) {
    ManagerCenter::Provide<NetworkManager>();
    CoreHooks& core = engine.Service<CoreHooks>();
    core.usingNetwork = [] { return ManagerCenter::networkManager().usingNetwork; };
    core.processNetworkEvents = [] { ManagerCenter::networkManager().ProcessEvent(); };
    core.keepClientOnline = [] { ManagerCenter::networkManager().KeepClientOnline(); };
    core.disconnectFromServer = [] { ManagerCenter::networkManager().DisconnectFromServer(); };
}

}  // namespace ward
