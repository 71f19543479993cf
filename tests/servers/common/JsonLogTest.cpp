// The servers' log line: whatever a client sent, the line is valid JSON and reads back as the
// text it was, UTF-8 included.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "servers/common/JsonLog.h"

namespace {

TEST(JsonLog, TextsReadBackAsTheyWereAndTheLineStaysValid) {
    struct Case {
        const char* what;
        std::string in, out;  // `out`: what a JSON reader gets back
    } cases[] = {
        {"plain", "127.0.0.1:4711", "127.0.0.1:4711"},
        {"accents", "Zoé Ñandú", "Zoé Ñandú"},
        {"wide", "学生 🙂", "学生 🙂"},
        {"quotes and backslash", R"(say "hi" \ )", R"(say "hi" \ )"},
        {"control", std::string("a\nb\x01", 4), std::string("a\nb\x01", 4)},
        {"not UTF-8", "caf\xe9", "caf\xef\xbf\xbd"},  // U+FFFD
        {"cut sequence", "\xc3", "\xef\xbf\xbd"},
    };
    for (auto& c : cases) {
        std::string line = servers::JsonLine("test").Add("text", c.in).Add("n", 42).Add("ok", true).Text();
        auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << c.what << ": " << line;
        EXPECT_EQ(j["text"], c.out) << c.what;
        EXPECT_EQ(j["n"], 42);
        EXPECT_EQ(j["ok"], true);
        EXPECT_EQ(line.find('\n'), std::string::npos) << c.what;
    }
    // Valid UTF-8 is written as it is, not as escapes.
    EXPECT_EQ(servers::JsonString("é"), "\"é\"");
    // Keys keep their order, the event first.
    EXPECT_EQ(servers::JsonLine("login").Add("user", "A").Add("id", 7).Text(), R"({"event":"login","user":"A","id":7})");
    EXPECT_EQ(servers::JsonLine().Add("x", 0.5).Add("y", 1.0 / 0.0).Text(), R"({"x":0.5,"y":null})");
}

}  // namespace
