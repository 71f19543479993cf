// The protocol's limits at their edges, on the real server: a message that fits until the server
// adds its sender, replies that quote what a client sent, the count of refused frames, a frame
// too large to read past, flat parameters, the room list of an empty server, and the tunnel's
// request heads.
#include "RoomsTest.h"

namespace wardtest {
namespace {

using engine::RoomEventType;
using engine::room::DecodeResult;
using engine::room::Encode;
using engine::room::EncodeObject;
using engine::room::MaxFrameBytes;
using engine::room::MaxTextBytes;
using engine::room::Message;
using engine::room::Object;
using engine::room::Type;

std::string Login(const std::string& name, const std::string& zone = "kelvra") {
    return Encode({Type::Login, Object().PutText("zone", zone).PutText("user", name).PutText("password", "")});
}
std::string CreateRoom(const std::string& name) {
    return Encode({Type::Extension, Object().PutText("cmd", "CreateCustomRoom").PutObject("params",
                   Object().PutText("RoomName", name).PutInt("MaxUser", 2).PutText("GroupId", "NS5A"))});
}
// The params object is sent even when empty, so each message built here has the same three fields.
std::string Say(int room, const std::string& text, Object params = {}) {
    return Encode({Type::PublicMessage, Object().PutInt("room", room).PutText("text", text).PutObject("params", std::move(params))});
}

// A public message whose frame, as the client sends it, is exactly `frameBytes` long: flat text
// parameters, the last one sized to fill.
std::string SizedMessage(int room, std::size_t frameBytes) {
    // The body is measured by encoding it, not by adding up field sizes, so the result follows the
    // encoder if its overhead changes.
    Object params;
    auto size = [&] {
        // The 2 stands for the version and type bytes. The 4-byte length prefix is not counted,
        // just as the prefix does not count itself. Room, text and params must match what Say
        // sends at the end, or the measured size is not that of the frame.
        return 2 + EncodeObject(Object().PutInt("room", room).PutText("text", "edge").PutObject("params", params)).size();
    };
    // Another 1000-character parameter goes in only while more than 1032 bytes are missing. The 32
    // spare bytes cover its name and encoding and leave space for the entry named last, so the
    // subtraction below does not wrap around.
    for (int i = 0; size() + 1032 < frameBytes; ++i) params.PutText("p" + std::to_string(i), std::string(1000, 'x'));
    // Put in empty first, so that the next size() already counts its name and header. The second
    // PutText replaces it with exactly the missing bytes: if size() is then 300 short, it gets 300
    // letters. The check after it catches an encoding where this does not add up.
    params.PutText("last", "");
    params.PutText("last", std::string(frameBytes - size(), 'y'));
    EXPECT_EQ(size(), frameBytes);
    return Say(room, "edge", params);
}

// The RawFrame of BadInputTest: any version, type and body.
std::string RawFrame(std::uint8_t version, std::uint8_t type, const std::string& body) {
    // Starting from a std::string makes each + append a byte; adding the two chars first would sum
    // them as numbers.
    std::string payload = std::string(1, static_cast<char>(version)) + static_cast<char>(type) + body;
    std::string f(4, '\0');
    // The length goes out with its highest byte first and covers version, type and body. An empty
    // body gives 00 00 00 02, a body of 256 bytes gives 00 00 01 02.
    for (int i = 0; i < 4; ++i) f[static_cast<std::size_t>(i)] = static_cast<char>((payload.size() >> (24 - 8 * i)) & 0xFF);
    return f + payload;
}

class LimitsTest : public RoomsTest {
protected:
    // A raw client logged in under `name` in a room of its own; the room's id.
    int RawInRoom(RawLink& raw, const std::string& name, const std::string& room) {
        // These are EXPECT checks because ASSERT macros return without a value and do not compile
        // in a function returning int. A failed step therefore runs on, and a reply without a room
        // yields id 0.
        EXPECT_TRUE(raw.ok());
        EXPECT_TRUE(raw.Write(Login(name)));
        EXPECT_TRUE(raw.ReadUntil(Type::LoginOk));
        EXPECT_TRUE(raw.Write(CreateRoom(room)));
        Object joined;
        EXPECT_TRUE(raw.ReadUntil(Type::RoomJoined, &joined));
        return joined.Child("room") ? joined.Child("room")->Int("id").value_or(0) : 0;
    }
    // A missing key becomes a visible placeholder, so a comparison fails with readable output and
    // no empty optional is dereferenced.
    std::string Text(const Object& o, const char* key) { return o.Text(key).value_or("<none>"); }
};

// The server stamps `sender` (12 bytes) and `name` (40 with a 32-byte name) on what it forwards.
TEST_F(LimitsTest, AMessageTooLongOnceTheSenderIsAddedIsRefusedToItsSenderAndReachesNoOne) {
    Recorder partner;
    LogIn(partner, "Partner");
    RawLink sender(server->port(), server->caFile().string());
    int room = RawInRoom(sender, std::string(32, 'n'), "Edge");
    Join(partner, "Edge");
    // This holds only for the 32-byte name used above: the name field costs 8 bytes plus the name.
    // With a 3-byte name the server would add just 23 bytes, and the case one byte over would
    // still fit.
    constexpr std::size_t kAdded = 12 + 40;
    struct Case {
        std::size_t bytes;
        bool forwarded;
    } cases[] = {
        {MaxFrameBytes - kAdded, true},       // forwarded at exactly the limit
        {MaxFrameBytes - kAdded + 1, false},  // one byte over once the sender is added
        {MaxFrameBytes, false},               // at the limit as sent
    };
    for (auto& c : cases) {
        // Taken before the write, so that a line delivered quickly cannot already be part of the
        // count that the wait has to exceed.
        int before = partner.Count(RoomEventType::PublicMessage);
        ASSERT_TRUE(sender.Write(SizedMessage(room, c.bytes))) << c.bytes;
        if (c.forwarded) {
            // The sender gets its own line back. Frames of other types that come first are
            // skipped, and the loop also ends when a read yields no frame, which the next check
            // reports.
            DecodeResult own;
            while ((own = sender.Read()).status == DecodeResult::Frame && own.message.type != Type::PublicMessageOut) {
            }
            ASSERT_EQ(own.status, DecodeResult::Frame) << c.bytes << ": " << own.error;
            // The 4-byte prefix plus a payload at the limit. This shows that the server added
            // exactly kAdded bytes; if its stamp changes size, this check points at the constant.
            EXPECT_EQ(own.consumed, 4 + MaxFrameBytes);
            ASSERT_TRUE(Until([&] { return partner.Count(RoomEventType::PublicMessage) > before; })) << server->Output();
            EXPECT_EQ(partner.Last(RoomEventType::PublicMessage)->message, "edge");
            continue;
        }
        Object err;
        ASSERT_TRUE(sender.ReadUntil(Type::Error, &err)) << c.bytes << "\n" << server->Output();
        EXPECT_NE(Text(err, "error").find("The message is too long"), std::string::npos) << Text(err, "error");
        // The next line the partner gets is the one sent after.
        ASSERT_TRUE(sender.Write(Say(room, "after")));
        ASSERT_TRUE(Until([&] { return partner.Count(RoomEventType::PublicMessage) > before; })) << c.bytes;
        EXPECT_EQ(partner.Last(RoomEventType::PublicMessage)->message, "after") << c.bytes;
        // Had the refused message been forwarded, it would have come before this one and the count
        // would have risen by two.
        EXPECT_EQ(partner.Count(RoomEventType::PublicMessage), before + 1);
    }
    EXPECT_EQ(server->Wait(0), -1) << server->Output();
}

// Each reply quotes a text of the longest size a client may send.
TEST_F(LimitsTest, RepliesThatQuoteAClientStayWithinTheTextLimit) {
    const std::string longest(MaxTextBytes, 'z');
    RawLink raw(server->port(), server->caFile().string());
    struct Case {
        std::string request;
        Type reply;
        const char* starts;
    } cases[] = {
        {Login("Quoter", longest), Type::LoginError, "The zone \"zzz"},
        {Login("Quoter"), Type::LoginOk, nullptr},
        {Encode({Type::JoinRoom, Object().PutText("room", longest)}), Type::RoomJoinError, "The room \"zzz"},
        {Encode({Type::Extension, Object().PutText("cmd", longest)}), Type::Error, "Unknown command \"zzz"},
    };
    // The cases share one connection, so their order matters. The login refused for its zone must
    // leave the link open for the second login, and the last two requests need that login to get
    // past the server's login check.
    for (auto& c : cases) {
        ASSERT_TRUE(raw.Write(c.request));
        Object reply;
        ASSERT_TRUE(raw.ReadUntil(c.reply, &reply)) << static_cast<int>(c.reply) << "\n" << server->Output();
        // The successful login has no error text to examine; it is only there for the cases after
        // it.
        if (!c.starts) continue;
        std::string text = Text(reply, "error");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(text.rfind(c.starts, 0), 0u) << text;
        // The request carried MaxTextBytes letters, so a reply this short must have cut the
        // quotation.
        EXPECT_LT(text.size(), 200u) << text;
    }
    EXPECT_EQ(server->Wait(0), -1) << server->Output();
}

TEST_F(LimitsTest, TheFiftiethRefusedFrameGetsTheByeInsteadOfAnError) {
    RawLink raw(server->port(), server->caFile().string());
    // Runs for i from 1 to 49. Reading each error before the next write ties the answer to its
    // frame, so a failure names the frame that went wrong.
    for (int i = 1; i < 50; ++i) {
        ASSERT_TRUE(raw.Write(RawFrame(1, 99, "")));
        ASSERT_TRUE(raw.ReadUntil(Type::Error)) << "refused frame " << i;
    }
    // The same bytes as the 49 before it, so only the count can explain the different answer.
    ASSERT_TRUE(raw.Write(RawFrame(1, 99, "")));
    Object bye;
    ASSERT_TRUE(raw.ReadUntil(Type::Bye, &bye));
    EXPECT_EQ(Text(bye, "reason"), "Too many unreadable messages.");
    EXPECT_TRUE(raw.Closed());
}

// Past 16 MiB the announced bytes are not read past: the client hears why, on either transport.
TEST_F(LimitsTest, AFrameTooLargeToReadPastGetsAByeWithTheReason) {
    // Read as a big-endian length this is 2147483647, far past 16 MiB. No body follows, so the
    // server has to decide from the four bytes alone.
    const std::string huge("\x7f\xff\xff\xff", 4);
    RawLink raw(server->port(), server->caFile().string());
    ASSERT_TRUE(raw.Write(huge));
    Object bye;
    ASSERT_TRUE(raw.ReadUntil(Type::Bye, &bye));
    EXPECT_NE(Text(bye, "reason").find("too large to read past"), std::string::npos) << Text(bye, "reason");
    EXPECT_TRUE(raw.Closed());

    // Sends one HTTP request on a connection of its own and returns what follows the blank line,
    // or an empty string when the reply has no complete head. The session id in the target is what
    // links the separate requests.
    auto request = [&](const std::string& method, const std::string& target, const std::string& body) {
        std::string reply = HttpsRaw(server->httpPort(), server->caFile().string(),
                                     method + " " + target + " HTTP/1.1\r\nHost: localhost\r\nContent-Length: " +
                                         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        auto at = reply.find("\r\n\r\n");
        return at == std::string::npos ? std::string() : reply.substr(at + 4);
    };
    // The body of the reply is the session id itself, 32 characters, and goes unchanged into the
    // next two targets.
    std::string sid = request("POST", "/tunnel/open", "");
    ASSERT_EQ(sid.size(), 32u);
    // The reply to the send is ignored, because the reason is expected among the frames that the
    // poll returns.
    request("POST", "/tunnel/send?sid=" + sid, huge);
    std::string polled = request("GET", "/tunnel/poll?sid=" + sid, "");
    DecodeResult r;
    // One poll can carry several frames back to back. Each round decodes the front one and drops
    // the bytes it consumed; the break leaves r holding the Bye for the checks below. The view
    // points into polled, which must stay alive and unchanged meanwhile.
    for (std::string_view rest = polled; (r = engine::room::Decode(rest)).status == DecodeResult::Frame; rest.remove_prefix(r.consumed))
        if (r.message.type == Type::Bye) break;
    ASSERT_EQ(r.message.type, Type::Bye) << polled.size();
    EXPECT_NE(Text(r.message.body, "reason").find("too large to read past"), std::string::npos);
    std::string out = server->Output();
    std::size_t drops = 0;
    // Stepping one past each match keeps find from returning the same one again. Two are expected:
    // one for the direct link and one for the tunnel session.
    for (std::size_t at = 0; (at = out.find("\"event\":\"drop\"", at)) != std::string::npos; ++at) ++drops;
    EXPECT_EQ(drops, 2u) << out;
}

TEST_F(LimitsTest, ParametersHoldOnlyTextIntAndBoolInMessagesAndExtensionsAlike) {
    RawLink raw(server->port(), server->caFile().string());
    int room = RawInRoom(raw, "Flat", "Flat room");
    // One level of nesting in each shape, an object and a list, is enough to break the flat rule.
    // Both are sent as a message and as an extension, whose errors differ in the first word.
    Object nested = Object().PutObject("inner", Object().PutInt("n", 1));
    Object listed = Object().PutList("items", {Object()});
    struct Case {
        const char* what;
        std::string request;
        const char* error;
    } cases[] = {
        {"message, object", Say(room, "x", nested), "Message parameters must be text, int or bool."},
        {"message, list", Say(room, "x", listed), "Message parameters must be text, int or bool."},
        {"extension, object", Encode({Type::Extension, Object().PutText("cmd", "getroomname").PutObject("params", nested)}),
         "Extension parameters must be text, int or bool."},
        {"extension, list", Encode({Type::Extension, Object().PutText("cmd", "CreateCustomRoom").PutObject("params", listed)}),
         "Extension parameters must be text, int or bool."},
    };
    for (auto& c : cases) {
        // A refusal must not end the connection, since the next case and the valid message at the
        // end use the same link.
        ASSERT_TRUE(raw.Write(c.request)) << c.what;
        Object err;
        ASSERT_TRUE(raw.ReadUntil(Type::Error, &err)) << c.what;
        EXPECT_EQ(Text(err, "error"), c.error) << c.what;
    }
    // Holds one value of each permitted kind.
    Object flat = Object().PutText("t", "a").PutInt("i", 2).PutBool("b", true);
    ASSERT_TRUE(raw.Write(Say(room, "flat", flat)));
    Object out;
    ASSERT_TRUE(raw.ReadUntil(Type::PublicMessageOut, &out));
    ASSERT_TRUE(out.Child("params"));
    // Compares the whole object, so a parameter that was lost, added or changed its type on the
    // way fails here.
    EXPECT_EQ(*out.Child("params"), flat);
}

TEST_F(LimitsTest, LoginAlwaysSendsTheRoomListEvenAnEmptyOne) {
    // The number of rooms in the frame right after LoginOk; -1 when that frame is not a list.
    auto listed = [&](RawLink& raw, const std::string& name) {
        EXPECT_TRUE(raw.Write(Login(name)));
        EXPECT_TRUE(raw.ReadUntil(Type::LoginOk));
        // Reads exactly one frame. ReadUntil would skip whatever came in between and hide a list
        // that is late.
        DecodeResult next = raw.Read();
        if (next.status != DecodeResult::Frame || next.message.type != Type::RoomList || !next.message.body.Items("rooms"))
            return -1;
        return static_cast<int>(next.message.body.Items("rooms")->size());
    };
    RawLink first(server->port(), server->caFile().string());
    // Zero means that a list came and was empty; a login that sent no list would give -1.
    EXPECT_EQ(listed(first, "First"), 0);
    ASSERT_TRUE(first.Write(CreateRoom("Listed")));
    ASSERT_TRUE(first.ReadUntil(Type::RoomJoined));
    // The first link is still open and in its room here, so the room has a user when the second
    // client asks for the list.
    RawLink second(server->port(), server->caFile().string());
    EXPECT_EQ(listed(second, "Second"), 1);
}

// Beast reads the tunnel's heads: two lengths that disagree are refused, not settled by the last.
TEST_F(LimitsTest, TunnelRequestHeadsAreReadStrictly) {
    // Each head already ends its last line, so the added line break makes the blank line that
    // closes it. The status starts after the 9 characters of "HTTP/1.1 ", and atoi stops at the
    // space behind it: "HTTP/1.1 413 ..." gives 413. A reply with any other start gives 0, which
    // matches no case.
    auto status = [&](const std::string& head, const std::string& body = "") {
        std::string reply = HttpsRaw(server->httpPort(), server->caFile().string(), head + "\r\n" + body, 3);
        return reply.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(reply.c_str() + 9) : 0;
    };
    const std::string open = "POST /tunnel/open HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n";
    // 1048577 is one byte over 1024 * 1024. Only five body bytes are sent with it, so the refusal
    // must rest on the announced length. Repeating the same length is accepted; only lengths that
    // differ are an error.
    struct Case {
        const char* what;
        std::string head;
        int status;
    } cases[] = {
        {"plain", open + "Content-Length: 0\r\n", 200},
        {"same length twice", open + "Content-Length: 0\r\nContent-Length: 0\r\n", 200},
        {"lengths that differ", open + "Content-Length: 0\r\nContent-Length: 5\r\n", 400},
        {"length not a number", open + "Content-Length: 5x\r\n", 400},
        {"chunked", open + "Transfer-Encoding: chunked\r\n", 411},
        {"body over 1 MiB", open + "Content-Length: 1048577\r\n", 413},
        {"head over 8 KiB", open + "X-Pad: " + std::string(9000, 'p') + "\r\n", 431},
        {"not HTTP", "HELLO\r\n", 400},
    };
    // The accepted cases announce length 0 and so send no body. The others send five bytes, which
    // agrees with the second of the two differing lengths: a server that let the last one win
    // would accept that request.
    for (auto& c : cases) EXPECT_EQ(status(c.head, c.status == 200 ? "" : "12345"), c.status) << c.what;
    std::string health;
    EXPECT_EQ(HttpsGet("localhost", server->httpPort(), server->caFile().string(), "/healthz", &health), 200);
}

}  // namespace
}  // namespace wardtest
