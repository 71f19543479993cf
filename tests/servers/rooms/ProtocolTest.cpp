// The room link's wire format: what goes out comes back the same, and every malformed frame is
// refused with a reason instead of being half-read.
#include <gtest/gtest.h>

#include "engine/net/RoomProtocol.h"

namespace {

using namespace engine::room;

// Builds a frame by hand so that tests can send versions, types and bodies that Encode would not
// write. The length is four bytes, high byte first, and counts version, type and body but not
// itself: a two-byte body gives 00 00 00 04.
std::string Frame(std::uint8_t version, std::uint8_t type, const std::string& body) {
    std::string payload = std::string(1, static_cast<char>(version)) + static_cast<char>(type) + body;
    std::string f(4, '\0');
    for (int i = 0; i < 4; ++i) f[static_cast<std::size_t>(i)] = static_cast<char>((payload.size() >> (24 - 8 * i)) & 0xFF);
    return f + payload;
}

TEST(RoomProtocol, RoundTripOfEveryValueKindInOrder) {
    Object inner;
    inner.PutText("name", "Ünïcode ok").PutInt("count", -7);
    Object o;
    o.PutText("text", "hello").PutInt("int", 2147483647).PutBool("yes", true).PutBool("no", false).PutObject("child", inner)
        .PutList("list", {inner, Object()});
    // Two frames back to back, as a stream may deliver them: the first Decode must stop at its own
    // end, and its consumed count is where the second starts.
    std::string bytes = Encode({Type::RoomJoined, o}) + Encode({Type::Error, Object().PutText("error", "x")});
    DecodeResult r = Decode(bytes);
    ASSERT_EQ(r.status, DecodeResult::Frame) << r.error;
    EXPECT_EQ(r.message.type, Type::RoomJoined);
    EXPECT_EQ(r.message.body, o);
    EXPECT_EQ(r.message.body.entries[0].first, "text");  // order kept
    EXPECT_EQ(r.message.body.Int("int"), 2147483647);
    EXPECT_EQ(r.message.body.Child("child")->Int("count"), -7);
    // A value of another type reads as absent; the integer is not turned into text.
    EXPECT_EQ(r.message.body.Text("int"), std::nullopt);  // typed reads check the type
    DecodeResult second = Decode(std::string_view(bytes).substr(r.consumed));
    ASSERT_EQ(second.status, DecodeResult::Frame);
    EXPECT_EQ(second.message.body.Text("error"), "x");
    EXPECT_EQ(second.consumed + r.consumed, bytes.size());
    // Every prefix short of the whole is "need more", never a frame or an error.
    for (std::size_t n = 0; n < r.consumed; ++n) EXPECT_EQ(Decode(std::string_view(bytes).substr(0, n)).status, DecodeResult::NeedMore) << n;
}

// An object holding `levels` objects one inside the other.
std::string Nested(int levels) {
    std::string body = std::string("\x00\x00", 2);
    // Each turn wraps the body in an object with one entry: count 1, key length 1, the key "a",
    // then tag 4 for an object. Nested(1) is 00 01 01 61 04 00 00. The literal is split because
    // \x01a would be read as a single hex escape.
    for (int i = 0; i < levels; ++i) body = std::string("\x00\x01\x01" "a\x04", 5) + body;
    return body;
}

TEST(RoomProtocol, MalformedFramesAreSkippedWithAReason) {
    // The outermost object counts as a level too, so this is the deepest nesting accepted; the
    // "depth" case below adds one more and is refused.
    ASSERT_TRUE(DecodeObject(Nested(MaxDepth - 1)));
    std::string good = EncodeObject(Object().PutText("k", "v"));
    struct Case {
        const char* what;
        std::string frame;
        const char* error;
    } cases[] = {
        {"version", Frame(2, 1, good), "protocol version 2"},
        {"type", Frame(1, 99, good), "unknown message type 99"},
        {"short", std::string("\x00\x00\x00\x01\x01", 5), "frame too short"},
        {"count past end", Frame(1, 1, std::string("\x00\x05", 2)), "truncated"},
        {"tag", Frame(1, 1, std::string("\x00\x01\x01k\x09", 5)), "unknown value tag 9"},
        {"bool", Frame(1, 1, std::string("\x00\x01\x01k\x03\x02", 6)), "bad bool"},
        {"text length", Frame(1, 1, std::string("\x00\x01\x01k\x01\xff\xff", 7)), "text too long"},
        {"utf8", Frame(1, 1, std::string("\x00\x01\x01k\x01\x00\x02\xc3\x28", 9)), "not UTF-8"},
        {"overlong", Frame(1, 1, std::string("\x00\x01\x01k\x01\x00\x03\xe0\x80\xaf", 10)), "not UTF-8"},
        {"surrogate", Frame(1, 1, std::string("\x00\x01\x01k\x01\x00\x03\xed\xa0\x80", 10)), "not UTF-8"},
        {"past U+10FFFF", Frame(1, 1, std::string("\x00\x01\x01k\x01\x00\x04\xf4\x90\x80\x80", 11)), "not UTF-8"},
        {"list length", Frame(1, 1, std::string("\x00\x01\x01k\x05\x10\x01", 7)), "list too long"},
        {"key", Frame(1, 1, std::string("\x00\x01\x00\x03\x01", 5)), "bad key"},
        {"duplicate", Frame(1, 1, std::string("\x00\x02\x01k\x03\x01\x01k\x03\x00", 10)), "duplicate key"},
        {"trailing", Frame(1, 1, good + "x"), "trailing bytes"},
        {"depth", Frame(1, 1, Nested(MaxDepth)), "nested too deep"},
    };
    // Every frame here is complete by its own length, so the answer is Skip and not NeedMore.
    // Lengths inside the body are judged before their bytes are looked for: the text that claims
    // 65535 bytes and the list that claims 4097 items carry none, yet are reported as too long,
    // not truncated.
    for (auto& c : cases) {
        DecodeResult r = Decode(c.frame);
        EXPECT_EQ(r.status, DecodeResult::Skip) << c.what;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
    }
    // A length over the limit is reported before any of it arrives.
    std::string huge("\x00\x10\x00\x01", 4);
    // Only the length prefix is there. frameBytes repeats the announced 0x100001, or 1048577,
    // without the four prefix bytes.
    DecodeResult r = Decode(huge);
    EXPECT_EQ(r.status, DecodeResult::TooLarge);
    EXPECT_EQ(r.frameBytes, 0x100001u);
    // One byte over the text limit: the sender gets an exception instead of a frame that the other
    // side would refuse.
    Message tooLong{Type::PublicMessage, Object().PutText("text", std::string(MaxTextBytes + 1, 'x'))};
    EXPECT_THROW(Encode(tooLong), std::length_error);
}

// Covers both ends of the length rule, a control character, and 0xFF, a byte that occurs nowhere
// in UTF-8.
TEST(RoomProtocol, NamesAreShortPrintableUtf8) {
    EXPECT_TRUE(ValidName("Quiet Heron 7"));
    EXPECT_TRUE(ValidName("Zoë"));
    EXPECT_FALSE(ValidName(""));
    EXPECT_FALSE(ValidName(std::string(33, 'a')));
    EXPECT_FALSE(ValidName("tab\there"));
    EXPECT_FALSE(ValidName("\xff"));
}

}  // namespace
