#pragma once
// The room-server client wrapper. For now it carries what the game manager drives every
// physics step (the event pump and the keep-alive); the two-player mode fills it in.
namespace ward {

class NetworkManager {
public:
    virtual ~NetworkManager() = default;

    // True once the student has chosen a two-player scenario.
    bool usingNetwork = false;

    virtual void Initialize() {}
    // Delivers the room server's queued events; every handler runs inside this call.
    virtual void ProcessEvent() {}
    virtual void KeepClientOnline() {}
    virtual void DisconnectFromServer() {}
};

}  // namespace ward
