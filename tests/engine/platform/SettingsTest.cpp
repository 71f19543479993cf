#include <gtest/gtest.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Settings.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using engine::Settings;

namespace {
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
    EnvVar port("WARDSIM_ROOM_PORT", "70000");
    Settings s = Settings::Load(dir.path());
    EXPECT_EQ(s.coursewareUrl, "https://cw.example.edu/ward/");  // the slash is added
    EXPECT_EQ(s.roomHost, "rooms.example.edu");
    EXPECT_EQ(s.roomPort, 9191);  // 70000 from the environment is rejected
    EXPECT_EQ(s.roomHttpPort, 8080);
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
    EXPECT_EQ(s.Describe()["fieldKey"], "set");
}

TEST(Settings, MalformedFileKeepsDefaults) {
    wardtest::TempDir dir;
    wardtest::LogCapture log;
    dir.Write("settings.json", "[1,2");
    Settings s = Settings::Load(dir.path());
    EXPECT_EQ(s.coursewareUrl, Settings{}.coursewareUrl);
    EXPECT_TRUE(log.Contains("settings.json is not a JSON object", engine::LogLevel::Error));
}
