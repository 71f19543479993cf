#pragma once
// The room-server client wrapper. For now it carries what the game manager drives every
// physics step (the event pump and the keep-alive); the two-player mode fills it in.
#include <map>
#include <string>

#include "engine/scene/Event.h"
#include "game/core/Enums.h"

namespace ward {

class NetworkManager {
public:
    virtual ~NetworkManager() = default;

    // True once the student has chosen a two-player scenario.
    bool usingNetwork = false;

    // The name to log in with: the one the student entered in the menu.
    std::string loginName;
    // The last error text per kind of failure, taken by GetErrorMsg.
    std::map<Enums::NetworkMsg, std::string> errorMessage;
    // Outcome of ConnectToServer: login success or failure, and a failed connection.
    engine::Event<Enums::NetworkMsg> OnLoginEvent;
    engine::Event<Enums::NetworkMsg> OnConnectionEvent;

    virtual void Initialize() {}
    virtual void ConnectToServer() {}
    // The stored error text for `msg`, removed as it is read; "" when none.
    std::string GetErrorMsg(Enums::NetworkMsg msg) {
        auto it = errorMessage.find(msg);
        if (it == errorMessage.end()) return {};
        std::string text = std::move(it->second);
        errorMessage.erase(it);
        return text;
    }
    // Delivers the room server's queued events; every handler runs inside this call.
    virtual void ProcessEvent() {}
    virtual void KeepClientOnline() {}
    virtual void DisconnectFromServer() {}
};

}  // namespace ward
