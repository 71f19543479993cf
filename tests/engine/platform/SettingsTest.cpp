/*
 * Loads settings from a temporary directory and checks how the built-in defaults, settings.json
 * and the WARDSIM_ environment variables are layered, with the environment last. A value that
 * fails its check is logged as an error and the layer below it stays in force. The field key is
 * the exception: a wrong one is kept as given, reported as unusable by Describe, and its text must
 * stay out of the log.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/platform/Settings.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using engine::Settings;

namespace {
// Sets a variable for the length of a scope. It must exist before Settings::Load runs, and the
// destructor removes it so that later tests do not see it.
struct EnvVar {
    std::string name;
    EnvVar(std::string n, const char* v) : name(std::move(n)) { setenv(name.c_str(), v, 1); }
    ~EnvVar() { unsetenv(name.c_str()); }
};
}  // namespace

TEST(Settings, FileThenEnvironmentOverDefaults) {
    wardtest::TempDir dir;
    wardtest::LogCapture log;
    dir.Write("settings.json", R"({"coursewareUrl": "https://cw.example.edu/ward", "roomPort": 9191,
        "reportUrl": "ftp://nope", "requestTimeout": 12})");
    EnvVar host("WARDSIM_ROOM_HOST", "rooms.example.edu");
    // Above 65535, the highest port number, so it must not replace the file's valid 9191.
    EnvVar port("WARDSIM_ROOM_PORT", "70000");
    Settings s = Settings::Load(dir.path());
    EXPECT_EQ(s.coursewareUrl, "https://cw.example.edu/ward/");  // the slash is added
    EXPECT_EQ(s.roomHost, "rooms.example.edu");
    EXPECT_EQ(s.roomPort, 9191);  // 70000 from the environment is rejected
    EXPECT_EQ(s.roomHttpPort, 8080);
    // The ftp address is refused, so the default remains although the file names another.
    EXPECT_EQ(s.reportUrl, Settings{}.reportUrl);
    EXPECT_EQ(s.requestTimeoutSeconds, 12);
    EXPECT_TRUE(log.Contains("WARDSIM_ROOM_PORT", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("reportUrl", engine::LogLevel::Error));
}

TEST(Settings, DescribeNeverShowsTheFieldKey) {
    wardtest::TempDir dir;
    EnvVar key("WARDSIM_FIELD_KEY", "ABCDEFGHIJKLMNOP");
    Settings s = Settings::Load(dir.path());
    EXPECT_EQ(s.fieldKey, "ABCDEFGHIJKLMNOP");
    std::string text = s.Describe().dump();
    EXPECT_EQ(text.find("ABCDEFGHIJKLMNOP"), std::string::npos);
    // Describe says that a key is present without giving its text.
    EXPECT_EQ(s.Describe()["fieldKey"], "set");
}

// A configured field key that is wrong is kept as given (so nothing is sent with it) and never
// logged; only an unset key falls back to the default.
TEST(Settings, AWrongFieldKeyIsNeverReplacedByTheDefault) {
    struct Case {
        const char* file;  // settings.json, or null
        const char* env;   // WARDSIM_FIELD_KEY, or null
        // The expected stored key, the text Describe gives for it, and a part of the expected
        // error; an empty logged means that no message is looked for. The length is counted in
        // bytes: the key with three accented letters has 16 characters but 13 + 3 * 2 = 19 bytes
        // in UTF-8. In the fourth case the environment supplies a good key, yet the file's bad one
        // is still reported.
        std::string key, describe, logged;
    } cases[] = {
        {nullptr, "shortkey", "shortkey", "not 16 bytes: nothing is sent", "WARDSIM_FIELD_KEY: fieldKey is 8 bytes"},
        {R"({"fieldKey": "sixteen charsééé"})", nullptr, "sixteen charsééé", "not 16 bytes: nothing is sent", "fieldKey is 19 bytes"},
        {R"({"fieldKey": ""})", nullptr, "", "not 16 bytes: nothing is sent", "fieldKey is 0 bytes"},
        {R"({"fieldKey": "shortkey"})", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", "set", "fieldKey is 8 bytes"},
        {nullptr, nullptr, Settings{}.fieldKey, "set", ""},
    };
    for (const Case& c : cases) {
        wardtest::TempDir dir;
        wardtest::LogCapture log;
        if (c.file) dir.Write("settings.json", c.file);
        std::optional<EnvVar> env;
        // Built in place, since a temporary's destructor would unset the variable before Load
        // reads it.
        if (c.env) env.emplace("WARDSIM_FIELD_KEY", c.env);
        Settings s = Settings::Load(dir.path());
        EXPECT_EQ(s.fieldKey, c.key) << c.key;
        EXPECT_EQ(s.Describe()["fieldKey"], c.describe) << c.key;
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error)) << c.logged;
        }
        // Looks through the whole log for pieces of the wrong keys, because a message may give the
        // length but not the text.
        for (auto& line : log.Lines()) {
            EXPECT_EQ(line.find("shortkey"), std::string::npos) << line;
            EXPECT_EQ(line.find("sixteen"), std::string::npos) << line;
        }
    }
}

TEST(Settings, MalformedFileKeepsDefaults) {
    wardtest::TempDir dir;
    wardtest::LogCapture log;
    // An array that is never closed, so it is neither valid JSON nor an object.
    dir.Write("settings.json", "[1,2");
    Settings s = Settings::Load(dir.path());
    EXPECT_EQ(s.coursewareUrl, Settings{}.coursewareUrl);
    EXPECT_TRUE(log.Contains("settings.json is not a JSON object", engine::LogLevel::Error));
}
