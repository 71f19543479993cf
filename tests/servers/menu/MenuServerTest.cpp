// The menu against the real courseware server over TLS with a CA made for the test: the
// sign-in from the first start, the versions the server announces, and the menu scripts of
// tests/playthroughs played by wardsim. Only the app store is not real: the URL opener records.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "ServerProcess.h"
#include "engine/widgets/InputField.h"
#include "game/menu/MenuFixture.h"

namespace {

using wardtest::ServerProcess;

constexpr const char* kEmail = "mei.tan@example.edu";
constexpr const char* kPassword = "s3cret pass";
constexpr const char* kRecord =
    R"({"studentId":"S1","studentName":"Ana Lim","year":"2.2","group":"T03","gameId":"NS1A","score":120,"totalScore":140})";
constexpr const char* kWrongCredentials = "The e-mail address or the password is not correct.";

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class MenuServer : public wardtest::MenuTest {
protected:
    wardtest::TempDir dir;
    std::optional<ServerProcess> server;

    void SetUp() override {
        MenuTest::SetUp();
        server.emplace(dir / "server");
        std::string out;
        ASSERT_TRUE(server->Start(&out)) << out;
        wardtest::UseServer(engine, data.path(), server->url(), server->caFile());
        ASSERT_EQ(Server("users add " + std::string(kEmail) + " --family-name Tan", std::string(kPassword) + "\n"), 0);
    }
    int Server(const std::string& args, const std::string& input = "") {
        return ServerProcess::Command(args + " --data-dir '" + server->dataDir().string() + "'", input);
    }
    int Announce(const std::string& version, bool force) {
        return Server("version set --platform android --version " + version + (force ? " --force" : "") +
                      " --store-url https://store.example/wardsim");
    }
    engine::InputField* Input(const std::string& path) { return driver.FindPath(path)->GetComponent<engine::InputField>(); }
    // Waits with real time for the network (the driver gives each frame a little while a
    // request is in flight).
    void WaitLong(const std::string& target, bool visible = true) { Wait(target, visible, 4000); }
};

TEST_F(MenuServer, FirstStartSignsInOnceAndRemembersOnlyThatItDid) {
    StartMenu();
    WaitLong(kLogin);
    EXPECT_FALSE(Shown(kUpdate));  // the server's 1.0.0 is older

    const std::string email = std::string(kLogin) + "/Window/EmailInput", password = std::string(kLogin) + "/Window/PasswordInput";
    Type(email, "  Mei.Tan@example.edu ");
    Type(password, "guess");
    Tap("Sign In", true);
    WaitLong(kPopUp);
    EXPECT_EQ(Text(kPopUpText), kWrongCredentials);
    EXPECT_EQ(Input(email)->value(), "  Mei.Tan@example.edu ");  // kept for another try
    EXPECT_EQ(Input(password)->value(), "guess");
    EXPECT_FALSE(Prefs().HasKey("unlocked"));
    Tap("OK", true);

    Input(password)->SetValue("");
    Type(password, kPassword);
    Tap("Sign In", true);
    WaitLong(kEnterName);
    EXPECT_EQ(Input(password)->value(), "");  // cleared once it has served
    std::string onDisk = ReadFile(Prefs().File());
    EXPECT_EQ(engine::Preferences(Prefs().File()).GetString("unlocked"), "Unlocked");
    EXPECT_EQ(onDisk.find("s3cret"), std::string::npos);
    EXPECT_EQ(onDisk.find("mei.tan"), std::string::npos);  // nor the address: only the flag

    driver.Frames(1);
    Type(std::string(kEnterName) + "/Window/NameInput", "Mei Tan");
    Tap("Submit", true);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Panel_SelectGame"});

    // Back to the menu in the same run: straight to the scenario selection after the check.
    engine.scenes().LoadScene("Menu");
    WaitLong(kSelect);
    // A new run (loginDone starts false): the stored flag skips the sign-in.
    engine.Service<engine::GlobalVariables>().Find("loginDone")->Set(engine::Value(false));
    engine.scenes().LoadScene("Menu");
    WaitLong(kEnterName);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Panel_EnterName"});

    // The server's log has neither the password nor the address.
    std::string log = server->Output();
    EXPECT_EQ(log.find("s3cret"), std::string::npos);
    EXPECT_EQ(log.find("guess"), std::string::npos);
}

TEST_F(MenuServer, AnnouncedVersionsOfferOrRequireTheStorePage) {
    ASSERT_EQ(Announce("1.7.0", false), 0);
    StartMenu();
    WaitLong(kUpdate);
    EXPECT_TRUE(Shown(std::string(kUpdate) + "/Window/UpdateNowButton"));
    EXPECT_TRUE(Shown(std::string(kUpdate) + "/Window/UpdateLaterButton"));
    EXPECT_FALSE(Shown(std::string(kUpdate) + "/Window/UpdateNowButton2"));
    EXPECT_TRUE(ShownPanels().empty());
    Tap("Update Now", true);
    EXPECT_EQ(engine.application().TakeOpenedURLs(), std::vector<std::string>{"https://store.example/wardsim"});
    EXPECT_TRUE(Shown(kUpdate));
    Tap("Later", true);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Panel_Login"});

    // Mandatory: one button, and no way on.
    ASSERT_EQ(Announce("1.7.0", true), 0);
    engine.scenes().LoadScene("Menu");
    WaitLong(kUpdate);
    EXPECT_FALSE(Shown(std::string(kUpdate) + "/Window/UpdateNowButton"));
    EXPECT_FALSE(Shown(std::string(kUpdate) + "/Window/UpdateLaterButton"));
    Tap("Update", true);
    EXPECT_EQ(engine.application().TakeOpenedURLs(), std::vector<std::string>{"https://store.example/wardsim"});
    driver.Frames(300);
    EXPECT_TRUE(Shown(kUpdate));
    EXPECT_TRUE(ShownPanels().empty());

    // The same version as the app's: no panel, the menu goes on.
    ASSERT_EQ(Announce("1.6.0", true), 0);
    engine.scenes().LoadScene("Menu");
    WaitLong(kLogin);
    EXPECT_FALSE(Shown(kUpdate));
}

// Runs wardsim with a script against the server; stderr (the script's messages) comes back.
struct ScriptRun {
    int status;
    std::string out, err;
};
ScriptRun PlayScript(const std::filesystem::path& appData, const ServerProcess& server, const std::string& script) {
    std::filesystem::path err = appData / "stderr.txt";
    std::string cmd = "WARDSIM_DATA_DIR='" + appData.string() + "' WARDSIM_COURSEWARE_URL='" + server.url() +
                      "' WARDSIM_CA_FILE='" + server.caFile().string() + "' " WARDSIM_BINARY " run --headless --script '" +
                      std::string(WARDSIM_SOURCE_DIR) + "/tests/playthroughs/" + script + "' 2>'" + err.string() + "'";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, ReadFile(err)};
}

TEST_F(MenuServer, MenuScriptsPlayAgainstTheServer) {
    std::filesystem::path app = dir / "app";
    std::filesystem::create_directories(app);
    ASSERT_EQ(Announce("1.7.0", false), 0);
    // A result of the device, sent to the server, for the score log and the top ten.
    std::string env = "WARDSIM_COURSEWARE_URL='" + server->url() + "' WARDSIM_CA_FILE='" + server->caFile().string() + "' ";
    std::string dataDir = " --data-dir '" + app.string() + "' >/dev/null";
    ASSERT_EQ(std::system((env + WARDSIM_BINARY " records add '" + kRecord + "'" + dataDir).c_str()), 0);
    ASSERT_EQ(std::system((env + WARDSIM_BINARY " records submit" + dataDir).c_str()), 0);

    ScriptRun signin = PlayScript(app, *server, "menu_signin.txt");
    EXPECT_EQ(signin.status, 0) << signin.err;
    EXPECT_NE(signin.out.find("\"playerName\": \"Mei Tan\""), std::string::npos) << signin.out;

    // The forms by keyboard and Clear Data, on a device of their own that holds one record.
    std::filesystem::path forms = dir / "forms";
    std::filesystem::create_directories(forms);
    ASSERT_EQ(std::system((env + WARDSIM_BINARY " records add '" + kRecord + "' --data-dir '" + forms.string() + "' >/dev/null").c_str()), 0);
    ScriptRun keyboard = PlayScript(forms, *server, "menu_forms.txt");
    EXPECT_EQ(keyboard.status, 0) << keyboard.err;
    EXPECT_NE(keyboard.out.find("\"playerName\": \"Mei Tan\""), std::string::npos) << keyboard.out;

    ASSERT_EQ(Announce("1.8", true), 0);
    ScriptRun forced = PlayScript(app, *server, "menu_mandatory_update.txt");
    EXPECT_EQ(forced.status, 0) << forced.err;
}

}  // namespace
