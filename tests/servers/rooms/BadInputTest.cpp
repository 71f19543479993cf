// Bad input on the real server: truncated, oversized and garbled frames, unknown commands, a
// client that never reads. The one connection gets an error or is closed; the server and every
// other room go on.
#include "RoomsTest.h"

namespace wardtest {
namespace {

using engine::RoomEventType;
using engine::RoomVariable;
using engine::room::Encode;
using engine::room::Object;
using engine::room::Type;

std::string RawFrame(std::uint8_t version, std::uint8_t type, const std::string& body) {
    std::string payload = std::string(1, static_cast<char>(version)) + static_cast<char>(type) + body;
    std::string f(4, '\0');
    for (int i = 0; i < 4; ++i) f[static_cast<std::size_t>(i)] = static_cast<char>((payload.size() >> (24 - 8 * i)) & 0xFF);
    return f + payload;
}
std::string Login(const std::string& name) {
    return Encode({Type::Login, Object().PutText("zone", "kelvra").PutText("user", name).PutText("password", "")});
}

class BadInputTest : public RoomsTest {
protected:
    // A pair in a room, to show the others are unharmed.
    Recorder a, b;
    void Bystanders() {
        LogIn(a, "Alice");
        LogIn(b, "Bob");
        Create(a, "Calm room");
        Join(b, "Calm room");
    }
    void StillServing() {
        int before = b.Count(RoomEventType::PublicMessage);
        a.c.SendPublicMessage("still here", a.c.JoinedRoom(), {});
        ASSERT_TRUE(Until([&] { return b.Count(RoomEventType::PublicMessage) > before; })) << server->Output();
        std::string health;
        EXPECT_EQ(HttpsGet("localhost", server->httpPort(), server->caFile().string(), "/healthz", &health), 200);
        EXPECT_EQ(server->Wait(0), -1);
    }
};

TEST_F(BadInputTest, EachBadFrameIsRefusedAndTheConnectionStaysUsable) {
    Bystanders();
    RawLink raw(server->port(), server->caFile().string());
    ASSERT_TRUE(raw.ok());
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"oversized", RawFrame(1, 1, std::string(100 * 1024, 'x')), "over the limit"},
        {"garbled", RawFrame(1, 1, std::string("\x00\x01\x01k\x09", 5)), "unknown value tag"},
        {"unknown type", RawFrame(1, 77, std::string("\x00\x00", 2)), "unknown message type 77"},
        {"server's type", Encode({Type::RoomJoined, Object()}), "sent by servers only"},
        {"version", RawFrame(9, 1, std::string("\x00\x00", 2)), "protocol version 9"},
        {"before login", Encode({Type::JoinRoom, Object().PutText("room", "Calm room")}), "Log in first."},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(raw.Write(c.bytes)) << c.what;
        Object err;
        ASSERT_TRUE(raw.ReadUntil(Type::Error, &err)) << c.what;
        EXPECT_NE(err.Text("error").value_or("").find(c.error), std::string::npos) << c.what << ": " << err.Text("error").value_or("");
    }
    // The same connection logs in, and an unknown command is only an error.
    ASSERT_TRUE(raw.Write(Login("Raw")));
    ASSERT_TRUE(raw.ReadUntil(Type::LoginOk));
    ASSERT_TRUE(raw.Write(Encode({Type::Extension, Object().PutText("cmd", "DropAllTables")})));
    Object err;
    ASSERT_TRUE(raw.ReadUntil(Type::Error, &err));
    EXPECT_EQ(err.Text("error"), "Unknown command \"DropAllTables\".");
    StillServing();
    EXPECT_NE(server->Output().find("\"event\":\"bad_frame\""), std::string::npos);  // logged
}

TEST_F(BadInputTest, TruncatedHugeAndEndlessGarbageCloseOnlyThatConnection) {
    Bystanders();
    {
        RawLink cut(server->port(), server->caFile().string());
        ASSERT_TRUE(cut.Write(Login("Cut").substr(0, 9)));  // then gone mid-frame
    }
    RawLink huge(server->port(), server->caFile().string());
    ASSERT_TRUE(huge.Write(std::string("\x7f\xff\xff\xff", 4)));
    EXPECT_TRUE(huge.Closed());
    RawLink noisy(server->port(), server->caFile().string());
    for (int i = 0; i < 60; ++i) noisy.Write(RawFrame(1, 99, ""));
    EXPECT_TRUE(noisy.Closed());
    // Not a TLS client at all on either port.
    RawLink plain(server->httpPort(), server->caFile().string());
    ASSERT_TRUE(plain.Write("NOT HTTP\r\n\r\n"));
    EXPECT_TRUE(plain.Closed());
    std::string body;
    EXPECT_EQ(HttpsGet("localhost", server->httpPort(), server->caFile().string(), "/tunnel/poll?sid=guess", &body), 410);
    EXPECT_EQ(HttpsGet("localhost", server->httpPort(), server->caFile().string(), "/etc/passwd", &body), 404);
    StillServing();
}

// The sink overflows while the server is sending to the room (public lines) or to every user
// (room variables): either way it is closed once that loop is done, not in the middle of it.
TEST_F(BadInputTest, ClientThatNeverReadsIsClosedTheRoomGoesOn) {
    Bystanders();
    Recorder talker;
    LogIn(talker, "Talker");
    Create(talker, "Loud room");
    std::string line(1000, 'x');
    for (bool toEveryone : {false, true}) {
        const std::string name = toEveryone ? "Sink2" : "Sink1";
        RawLink sink(server->port(), server->caFile().string());
        ASSERT_TRUE(sink.Write(Login(name)));
        ASSERT_TRUE(sink.ReadUntil(Type::LoginOk));
        ASSERT_TRUE(sink.Write(Encode({Type::JoinRoom, Object().PutText("room", "Loud room")})));
        ASSERT_TRUE(sink.ReadUntil(Type::RoomJoined));
        ASSERT_TRUE(Until([&] { return talker.c.JoinedRoom()->userCount == 2; }));
        // From here the sink reads nothing while the talker fills its queue.
        auto overflowed = [&] {
            std::string out = server->Output();
            return out.find("\"event\":\"logout\",\"user\":\"" + name + "\"") != std::string::npos;
        };
        for (int i = 0; i < 12000 && !overflowed(); ++i) {
            if (toEveryone) talker.c.SetRoomVariables(talker.c.JoinedRoom(), {RoomVariable{"Status", {line + std::to_string(i)}}});
            else talker.c.SendPublicMessage(line, talker.c.JoinedRoom(), {});
            if (i % 200 == 0) Until([] { return false; }, 0.02);
        }
        ASSERT_TRUE(Until([&] { return talker.c.JoinedRoom() && talker.c.JoinedRoom()->userCount == 1; }, 20)) << server->Output();
        EXPECT_NE(server->Output().find("slow_reader"), std::string::npos);
        EXPECT_TRUE(talker.c.IsConnected()) << name;
        StillServing();
    }
}

}  // namespace
}  // namespace wardtest
