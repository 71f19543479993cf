#pragma once
// Shared pieces of the room-server tests: a server per test (the dev CA made once per run) and
// a recording client.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RoomsProcess.h"
#include "engine/net/RoomClient.h"
#include "support/TempDir.h"

namespace wardtest {

// The CA and certificates are made once; every test's server reuses them.
inline const std::filesystem::path& SharedDataDir() {
    static TempDir dir;
    return dir.path();
}

// A room client that records every event it raises.
struct Recorder {
    engine::RoomClient c;
    std::vector<engine::RoomEvent> events;
    Recorder() {
        for (int t = 0; t < engine::RoomEventTypeCount; ++t)
            c.AddEventListener(static_cast<engine::RoomEventType>(t), [this](const engine::RoomEvent& e) { events.push_back(e); });
    }
    int Count(engine::RoomEventType t) const {
        int n = 0;
        for (auto& e : events) n += e.type == t;
        return n;
    }
    const engine::RoomEvent* Last(engine::RoomEventType t) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->type == t) return &*it;
        return nullptr;
    }
};

class RoomsTest : public ::testing::Test {
protected:
    std::unique_ptr<RoomsProcess> server;
    std::vector<Recorder*> clients;

    void StartServer(std::vector<std::string> extra = {}) {
        server = std::make_unique<RoomsProcess>(SharedDataDir(), std::move(extra));
        std::string out;
        ASSERT_TRUE(server->Start(&out)) << out;
    }
    void SetUp() override { StartServer(); }

    void PumpAll() {
        for (auto* r : clients) r->c.ProcessEvents();
    }
    bool Until(const std::function<bool()>& done, double seconds = 10) {
        return PumpUntil([this] { PumpAll(); }, done, seconds);
    }
    // Connects and logs in; the client is pumped by Until from then on.
    void LogIn(Recorder& r, const std::string& name, engine::RoomConnectOptions o = {}) {
        if (o.port == 9090) o = server->Options();
        if (std::find(clients.begin(), clients.end(), &r) == clients.end()) clients.push_back(&r);
        r.c.Connect(o);
        ASSERT_TRUE(Until([&] { return r.Count(engine::RoomEventType::Connection) > 0; }));
        ASSERT_TRUE(r.Last(engine::RoomEventType::Connection)->success) << r.Last(engine::RoomEventType::Connection)->errorMessage;
        r.c.Login(name, "", "kelvra");
        ASSERT_TRUE(Until([&] { return r.c.MySelf() != nullptr; })) << name << " did not log in";
    }
    // Creates a room through the extension command and waits until the creator is in it.
    void Create(Recorder& r, const std::string& room, const std::string& group = "NS5A") {
        engine::room::Object p;
        p.PutText("RoomName", room).PutInt("MaxUser", 2).PutText("GroupId", group);
        r.c.SendExtension("CreateCustomRoom", p);
        ASSERT_TRUE(Until([&] { return r.c.JoinedRoom() && r.c.JoinedRoom()->name == room; })) << room;
    }
    void Join(Recorder& r, const std::string& room) {
        r.c.JoinRoom(room);
        ASSERT_TRUE(Until([&] { return r.c.JoinedRoom() && r.c.JoinedRoom()->name == room; })) << room;
    }
};

}  // namespace wardtest
