// The rooms in-process, where a limit can be raised past what the real server runs with: the
// variables a room's record carries must still fit one frame, whatever maxVariables says.
#include <gtest/gtest.h>

#include "servers/rooms/RoomServer.h"

namespace {

using namespace engine::room;

struct Recording : rooms::Peer {
    std::vector<Message> got;
    void Deliver(const rooms::Frame& f, bool) override {
        EXPECT_LE(f->size(), 4 + MaxFrameBytes);
        DecodeResult r = Decode(*f);
        ASSERT_EQ(r.status, DecodeResult::Frame) << r.error;
        got.push_back(r.message);
    }
    void Close() override {}
    std::string Remote() const override { return "test"; }
    const Message* Last(Type t) const {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (it->type == t) return &*it;
        return nullptr;
    }
};

// `count` text variables of 1000 bytes, named from `prefix`.
Object Vars(const std::string& prefix, int count) {
    Object o;
    for (int i = 0; i < count; ++i) o.PutText(prefix + std::to_string(i), std::string(1000, 'v'));
    return o;
}

TEST(RoomServer, EachSetOfVariablesKeepsToAThirdOfAFrameSoTheRoomRecordFits) {
    rooms::RoomServer::Options o;
    o.log = false;
    o.maxVariables = 64;  // far more than a frame holds at 1000 bytes each
    rooms::RoomServer server(o);
    Recording pa, pb;
    int a = server.Attach(&pa, 0), b = server.Attach(&pb, 0);
    server.Receive(a, {Type::Login, Object().PutText("zone", "kelvra").PutText("user", std::string(32, 'a'))}, 0);
    server.Receive(b, {Type::Login, Object().PutText("zone", "kelvra").PutText("user", std::string(32, 'b'))}, 0);
    server.Receive(a, {Type::Extension, Object().PutText("cmd", "CreateCustomRoom").PutObject("params",
                       Object().PutText("RoomName", std::string(32, 'r')).PutInt("MaxUser", 2).PutText("GroupId", "NS5A"))}, 0);
    ASSERT_TRUE(pa.Last(Type::RoomJoined));
    int room = *pa.Last(Type::RoomJoined)->body.Child("room")->Int("id");
    // 21 of them fit a third of a frame; 22 do not.
    struct Case {
        int conn;
        Recording* peer;
        Type type;
        Type update;
    } sets[] = {
        {a, &pa, Type::SetRoomVariables, Type::RoomVariables},
        {a, &pa, Type::SetUserVariables, Type::UserVariables},
        {b, &pb, Type::SetUserVariables, Type::UserVariables},
    };
    for (auto& s : sets) {
        auto write = [&](Object vars) {
            server.Receive(s.conn, {s.type, Object().PutInt("room", room).PutObject("vars", std::move(vars))}, 0);
        };
        std::size_t before = s.peer->got.size();
        write(Vars("k", 22));
        ASSERT_EQ(s.peer->got.size(), before + 1);
        EXPECT_EQ(s.peer->got.back().type, Type::Error);
        EXPECT_NE(s.peer->got.back().body.Text("error").value_or("").find("bytes"), std::string::npos);
        write(Vars("k", 21));
        EXPECT_EQ(s.peer->got.back().type, s.update);
    }
    // The joiner's record of the room carries all three sets, in one frame within the limit.
    server.Receive(b, {Type::JoinRoom, Object().PutText("room", std::string(32, 'r'))}, 0);
    const Message* joined = pb.Last(Type::RoomJoined);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->body.Child("room")->Child("vars")->entries.size(), 21u);
    ASSERT_EQ(joined->body.Child("room")->Items("users")->size(), 2u);
    EXPECT_EQ(server.stats().framesRefused + server.stats().handlerErrors, 0u);
}

}  // namespace
