/*
 * Turns the events of a NetworkManager into vectors and a counter, so that a test can act, pump
 * and then compare what arrived. Order is kept within each vector but not between them. A separate
 * helper writes a running server's host, ports and CA file into an engine's settings.
 */
#pragma once
// Two-player devices for the tests: a NetworkManager with a record of its own events, pumped
// by the test, against the real room server.
#include <functional>
#include <string>
#include <vector>

#include "RoomsProcess.h"
#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "game/multiplayer/NetworkManager.h"

namespace wardtest {

struct Device {
    ward::NetworkManager* nm;
    std::vector<ward::Enums::NetworkMsg> login, connection, room, inRoom;
    std::vector<int> actions, critical;
    std::vector<std::string> results, roomNames, lost;
    int publicMsgs = 0;

    // The handlers capture this and are not unsubscribed here, so a Device must stay at one
    // address, uncopied and unmoved, for as long as the manager can raise events.
    explicit Device(ward::NetworkManager& n) : nm(&n) {
        using M = ward::Enums::NetworkMsg;
        n.OnLoginEvent.Subscribe([this](M m) { login.push_back(m); });
        n.OnConnectionEvent.Subscribe([this](M m) { connection.push_back(m); });
        n.OnRoomEvent.Subscribe([this](M m) { room.push_back(m); });
        n.OnInRoomEvent.Subscribe([this](M m) { inRoom.push_back(m); });
        n.OnActionUpdateEvent.Subscribe([this](int v) { actions.push_back(v); });
        n.OnCriticalQuestion.Subscribe([this](int v) { critical.push_back(v); });
        n.OnGameResultEvent.Subscribe([this](std::string s) { results.push_back(s); });
        n.OnGetRoomName.Subscribe([this](std::string s) { roomNames.push_back(s); });
        n.OnConnectLost.Subscribe([this](std::string s) { lost.push_back(s); });
        n.OnPublicMsgEvent.Subscribe([this] { ++publicMsgs; });
    }
    ward::NetworkManager& operator*() { return *nm; }
    ward::NetworkManager* operator->() { return nm; }
};

// Points the engine's room settings at the server.
inline void UseRooms(engine::Engine& e, const RoomsProcess& s, int port = 0, int httpPort = 0) {
    // Zero means the server's own port. Passing only httpPort redirects the HTTP side and leaves
    // roomPort at s.port().
    auto& st = e.Service<engine::Platform>().mutableSettings();
    st.roomHost = "localhost";
    st.roomPort = port ? port : s.port();
    st.roomHttpPort = httpPort ? httpPort : s.httpPort();
    st.caFile = s.caFile().string();
}

}  // namespace wardtest
