// The menu through the driver: the panel choice, name entry, scenario selection (alone and for
// two players, with a recording room client), data clearing, the version replies and an
// unreachable courseware server. The sign-in and the version check against the real server
// are in tests/servers/menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "MenuFixture.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/RoomProtocol.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Utf8.h"
#include "game/records/CommonFunction.h"
#include "game/core/LevelManager.h"
#include "game/menu/ClearData.h"
#include "game/menu/DottedVersion.h"
#include "game/menu/Menu_EnterName.h"
#include "game/menu/Menu_Login.h"
#include "game/records/GameRecord.h"
#include "game/records/GameRecordNetwork.h"

using namespace ward;
using wardtest::MenuTest;

namespace {

// A version that runs out of components first is the lower one: 1.6 is below 1.6.0, which is below
// 1.6.0.0. Components compare as numbers, so 1.10.0 beats 1.6.0 at the second one (10 against 6),
// and 01 equals 1.
TEST(DottedVersion, ComparesComponentsAsNumbersAndMissingOnesAsLowest) {
    struct Case {
        const char *a, *b;
        int order;
    } cases[] = {
        {"1.6.1", "1.6.0", 1},  {"1.10.0", "1.6.0", 1},  {"1.6.0", "1.6.0", 0}, {"1.6", "1.6.0", -1},
        {"1.6.0.0", "1.6.0", 1}, {"2.0", "1.99.99.99", 1}, {"1.5.9", "1.6.0", -1}, {"01.6.0", "1.6.0", 0},
    };
    for (const Case& c : cases) {
        auto a = DottedVersion::Parse(c.a), b = DottedVersion::Parse(c.b);
        // Parse gives an empty result for text it refuses, so this stops the test before either
        // result is dereferenced.
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        // Compared for equality, not by sign, so Compare has to return exactly -1, 0 or 1.
        EXPECT_EQ(a->Compare(*b), c.order) << c.a << " vs " << c.b;
    }
    // Together with the table above this fixes the accepted form: two to four parts of plain
    // digits, with no sign, space, prefix or trailing word. A part too large for a 32-bit integer
    // is refused, not wrapped round.
    for (const char* bad : {"", "1", "1.6.0 beta", "1.6.0.0.0", "1.-6.0", "1..0", "1.6.", "v1.6", " 1.6", "1.6.99999999999", "+1.6"})
        EXPECT_FALSE(DottedVersion::Parse(bad)) << '"' << bad << '"';
}

// Plays ShowTheAppropriatePanel over the two inputs it depends on: the stored "unlocked"
// preference and the loginDone global.
TEST_F(MenuTest, ThePanelShownFollowsTheSignInFlagThenTheNameEnteredThisRun) {
    StartMenu(false);
    EXPECT_EQ(Text("UIRoot/Background/Version"), "v1.6.0");
    EXPECT_TRUE(ShownPanels().empty());  // nothing until the version check lets the student on

    // loginDone wins over the preference: set, it leads to the selection even with nothing stored.
    // Otherwise only the exact spelling "Unlocked" gets as far as the name entry.
    struct Case {
        const char* unlocked;  // nullptr: no such preference
        bool loginDone;
        const char* shown;
    } cases[] = {
        {nullptr, false, "Panel_Login"},        {"Locked", false, "Panel_Login"},
        {"Unlocked", false, "Panel_EnterName"}, {"unlocked", false, "Panel_Login"},
        {"Unlocked", true, "Panel_SelectGame"}, {nullptr, true, "Panel_SelectGame"},
    };
    for (const Case& c : cases) {
        // Each case starts without preferences, so a case with none stored does not inherit the
        // value of the case before.
        Prefs().DeleteAll();
        if (c.unlocked) Prefs().SetString("unlocked", c.unlocked);
        // loginDone is a global variable and not a preference, so DeleteAll does not reset it and
        // each case sets it.
        engine.Service<engine::GlobalVariables>().Find("loginDone")->Set(engine::Value(c.loginDone));
        control->ShowTheAppropriatePanel();
        driver.Frames(1);
        // Comparing the whole list also checks that the panel of the previous case was hidden.
        EXPECT_EQ(ShownPanels(), std::vector<std::string>{c.shown}) << (c.unlocked ? c.unlocked : "none") << " " << c.loginDone;
    }
}

// Covers the whole name entry: refused input, the stored name entered again, and a different name.
// What separates the last two is whether the trimmed text equals the stored playerName.
TEST_F(MenuTest, NameEntryStoresTheTrimmedNameAndANewNameStartsTheDeviceAfresh) {
    // Stored before the menu loads, as on a device where a student has signed in and saved. With
    // loginDone not yet set, "Unlocked" leads to the name entry.
    Prefs().SetString("unlocked", "Unlocked");
    Prefs().SetString("playerName", "Ana Lim");
    Prefs().SetString("studentID", "S123");
    Prefs().SetInt("NS1A_CurrentScenario", 4);
    StartMenu(false);
    control->ShowTheAppropriatePanel();
    Wait(kEnterName);
    driver.Frames(1);
    const std::string input = std::string(kEnterName) + "/Window/NameInput";
    EXPECT_EQ(Text(input), "Ana Lim");  // the stored name is offered

    // Empty, or only spaces: ignored, and the student is told why.
    for (const char* nothing : {"", "   "}) {
        // SetValue replaces the whole text, so nothing of the name offered before is left in the
        // field.
        driver.FindPath(input)->GetComponent<engine::InputField>()->SetValue(nothing);
        Tap("Submit", true);
        EXPECT_TRUE(Shown(kEnterName)) << '"' << nothing << '"';
        EXPECT_FALSE(GlobalBool("loginDone"));
        // Compared with the constant the page itself uses, so a new wording needs no change here.
        EXPECT_EQ(Text(kPopUpText), ward::Menu_EnterName::kNoName);
        Tap("OK", true);
    }

    // The same name after trimming keeps every preference.
    driver.FindPath(input)->GetComponent<engine::InputField>()->SetValue("");
    // The spaces at both ends are dropped before the comparison, so this counts as the stored name
    // and the studentID below survives.
    Type(input, "  Ana Lim ");
    Tap("Submit", true);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Panel_SelectGame"});
    EXPECT_TRUE(GlobalBool("loginDone"));
    // One submit hands the trimmed name to several readers: the global variable, the studentName
    // preference and the room client's loginName.
    EXPECT_EQ(GlobalText("playerName"), "Ana Lim");
    EXPECT_EQ(Prefs().GetString("studentName"), "Ana Lim");
    EXPECT_EQ(Prefs().GetString("studentID"), "S123");
    EXPECT_EQ(Prefs().GetString("unlocked"), "Unlocked");
    EXPECT_EQ(net->loginName, "Ana Lim");
    EXPECT_EQ(net->disconnects, 1);  // showing the selection leaves the room server

    // Another name wipes them all, the sign-in and the quick saves too; the name is on disk.
    control->ShowLogin();
    // ShowLogin brings up the name entry; the sign-in panel is the one ShowUnlockPanel shows.
    driver.FindPath(input)->GetComponent<engine::InputField>()->SetValue("");
    Type(input, "Bo Tan");
    Tap("Submit", true);
    // With this key gone, the next start of the app asks for the sign-in again, as the panel cases
    // above show.
    EXPECT_FALSE(Prefs().HasKey("unlocked"));
    EXPECT_FALSE(Prefs().HasKey("studentID"));
    EXPECT_FALSE(Prefs().HasKey("NS1A_CurrentScenario"));
    // A second Preferences object on the same file sees only what was written out, so these checks
    // fail if the new name or the wipe stayed in memory.
    engine::Preferences onDisk(Prefs().File());
    EXPECT_EQ(onDisk.GetString("playerName"), "Bo Tan");
    EXPECT_EQ(onDisk.GetString("studentName"), "Bo Tan");
    EXPECT_FALSE(onDisk.HasKey("unlocked"));
}

// Follows one choice from the first tap to the loaded scene. The selected index, the selected
// scene, the button looks and the Next button have to change together.
TEST_F(MenuTest, SelectionMarksOneScenarioAndNextLoadsItAFrameAfterTheLoadingIndicator) {
    engine.scenes().Register("NS2B", wardtest::SceneWithUI);  // a stand-in for the scenario's scene
    StartMenu(false);
    control->ShowSelectGame();
    driver.Frames(1);
    Menu_SelectGame* select = SelectGame();
    ASSERT_NE(select, nullptr);
    const std::string next = std::string(kSelect) + "/Window/NextButton";
    EXPECT_FALSE(Shown(next));
    // An index of -1 means no scenario is chosen, and Next stays hidden as long as that holds.
    EXPECT_EQ(select->selectedIndex, -1);

    Tap(std::string(kSelect) + "/Window/Games/Game_1B");
    Tap(std::string(kSelect) + "/Window/Games/Game_2B");
    Tap(std::string(kSelect) + "/Window/Games/Game_2B");  // twice: still selected
    EXPECT_EQ(select->selectedScene, Enums::Scene::NS2B);
    EXPECT_EQ(select->selectedIndex, 5);
    // Goes through every button, so it also catches a mark left behind on Game_1B, which was
    // tapped first.
    for (int i = 0; i < Menu_SelectGame::kGameCount; ++i) {
        bool chosen = i == 5;
        EXPECT_EQ(select->gameButtonSprite[static_cast<std::size_t>(i)]->normalSprite(), chosen ? "panel_option_selected" : "panel_option");
        // The pressed sprite follows the normal one; otherwise the chosen button would show the
        // unselected look while held down.
        EXPECT_EQ(select->gameButtonSprite[static_cast<std::size_t>(i)]->pressedSprite, chosen ? "panel_option_selected" : "panel_option");
        engine::Color c = select->gameTitleLabel[static_cast<std::size_t>(i)]->color();
        // Green alone tells the two title colours apart: 77/255 is 0.3019608 for the chosen title
        // and 173/255 is 0.6784314 for the others.
        EXPECT_FLOAT_EQ(c.g, chosen ? 0.3019608f : 0.6784314f) << i;
    }
    EXPECT_TRUE(Shown(next));

    // Reopening forgets the choice.
    control->ShowScoreLog();
    control->ShowSelectGame();
    driver.Frames(1);
    EXPECT_FALSE(Shown(next));
    // Scene::Menu is the value of selectedScene when nothing is chosen.
    EXPECT_EQ(select->selectedScene, Enums::Scene::Menu);

    Tap(std::string(kSelect) + "/Window/Games/Game_2B");
    Tap(next);
    EXPECT_TRUE(Shown(kLoading));
    // The tap itself must not switch scenes: the indicator needs a frame on screen before the load
    // begins.
    EXPECT_EQ(engine.scenes().ActiveScene().name(), "Menu");
    driver.Frames(3);
    EXPECT_EQ(engine.scenes().ActiveScene().name(), "NS2B");
    EXPECT_EQ(ManagerCenter::levelManager().currentScene(), Enums::Scene::NS2B);
    // A scenario for one player opens without asking the room client for a connection.
    EXPECT_EQ(net->connects, 0);
}

// A scenario this build cannot open keeps the student on the menu, says so, and logs why.
TEST_F(MenuTest, AScenarioThatCannotBeOpenedIsRefusedWithAPopUp) {
    // NS1B and NS3B get a scene so that opening them reaches the graph check; this test registers
    // none for NS2B. That gives one case each for a missing scene, a graph that does not exist and
    // a file that is not a graph.
    engine.scenes().Register("NS1B", wardtest::SceneWithUI);
    engine.scenes().Register("NS3B", wardtest::SceneWithUI);
    engine.Service<SceneGraphs>().byScene["NS1B"] = "graphs/NoSuchGraph";
    engine.Service<SceneGraphs>().byScene["NS3B"] = "graphs/globals";  // not a graph
    StartMenu(false);
    control->ShowSelectGame();
    driver.Frames(1);
    struct Case {
        const char *button, *logged;
    } cases[] = {
        {"Game_2B", "scenario NS2B could not be opened: this build has no scene NS2B"},
        {"Game_1B", "scenario NS1B could not be opened: its graph graphs/NoSuchGraph does not load"},
        {"Game_3B", "scenario NS3B could not be opened: its graph graphs/globals does not load"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so a line logged by an earlier case cannot satisfy the check
        // below.
        log.Clear();
        Tap(std::string(kSelect) + "/Window/Games/" + c.button);
        Tap(std::string(kSelect) + "/Window/NextButton");
        // As many frames as a successful load is given in the test before, so still being on the
        // menu means the load was refused, not that it is late.
        driver.Frames(3);
        EXPECT_TRUE(Shown(kPopUp)) << c.button;
        EXPECT_EQ(Text(kPopUpText), "This scenario could not be opened.") << c.button;
        // The student sees one general sentence for all three causes; the log line is where they
        // can be told apart.
        EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error)) << c.button;
        EXPECT_FALSE(Shown(kLoading)) << c.button;
        EXPECT_EQ(engine.scenes().ActiveScene().name(), "Menu") << c.button;
        EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Panel_SelectGame"}) << c.button;
        // The pop-up has to be gone before the next case, or its check that a pop-up shows would
        // pass on this one.
        Tap("OK", true);
        EXPECT_FALSE(Shown(kPopUp)) << c.button;
    }
}

// The name entry takes as many characters as the room server's login allows, in any script.
TEST_F(MenuTest, TheNameInputHasTheRoomServersLimitInCharacters) {
    StartMenu(false);
    control->ShowLogin();
    driver.Frames(1);
    std::string name;
    for (int i = 0; i < 40; ++i) name += "\xE6\x9D\x8E";  // one CJK character, three bytes
    // 40 characters are typed, 120 bytes in all. The room server's limit has to stay below 40 for
    // this to show any cutting.
    Type(std::string(kEnterName) + "/Window/NameInput", name);
    Tap("Submit", true);
    EXPECT_EQ(engine::utf8::Count(net->loginName), engine::room::MaxUserNameChars);
    // The cut falls between characters: each takes three bytes, so the expected name is the first
    // three times the limit in bytes. A limit counted in bytes would keep a third as many
    // characters.
    EXPECT_EQ(net->loginName, name.substr(0, 3 * engine::room::MaxUserNameChars));
    // An empty text from UserNameProblem means the name is acceptable, so what the input lets
    // through also passes the room protocol's own check.
    EXPECT_EQ(engine::room::UserNameProblem(net->loginName), "");
}

// Plays every way out of the wait for the room server: login refused, no connection, the panel
// left, and success. Each has to remove the handlers on both events, or a later answer would act
// on a page that has moved on.
TEST_F(MenuTest, TwoPlayerScenariosWaitForTheRoomServerLoginAndListenOnlyWhileAsking) {
    StartMenu(false);
    control->ShowSelectGame();
    driver.Frames(1);
    const std::string games = std::string(kSelect) + "/Window/Games/";
    auto next = [&] { Tap(std::string(kSelect) + "/Window/NextButton"); };
    // Taken as a baseline, since starting the menu and showing the selection may already have
    // initialized the client.
    int initializesAtStart = net->initializes;

    // Login refused: a message, the indicator goes, nothing stays subscribed.
    Tap(games + "Game_5A");
    next();
    EXPECT_EQ(net->connects, 1);
    EXPECT_EQ(net->initializes, initializesAtStart + 1);
    EXPECT_TRUE(net->usingNetwork);
    EXPECT_TRUE(Shown(kLoading));
    // Ten frames are well past the three in which a scenario for one player loads, so a direct
    // load would show by now.
    driver.Frames(10);
    EXPECT_EQ(engine.scenes().ActiveScene().name(), "Menu");  // never loaded directly
    EXPECT_EQ(net->OnLoginEvent.Count(), 1u);
    // The recording client does nothing by itself; the test raises the event in place of the
    // server's answer.
    net->OnLoginEvent.Raise(Enums::NetworkMsg::LoginFail);
    driver.Frames(1);
    EXPECT_FALSE(Shown(kLoading));
    EXPECT_EQ(Text(kPopUpText), "Failed to login");
    EXPECT_EQ(net->OnLoginEvent.Count(), 0u);
    // Only the login event was raised, yet the connection handler has to go as well.
    EXPECT_EQ(net->OnConnectionEvent.Count(), 0u);
    Tap("OK", true);

    // No connection: the client's own text, and the client is reset for another try.
    next();
    SelectGame()->OnClick_Next();  // a second press (under the indicator) still subscribes once
    // One connect from the refused login and two from the presses just now. The scenario was not
    // tapped again, so the choice outlives a failure. Each press asks anew, but replaces the
    // handlers instead of adding to them, so both counts below are 1.
    EXPECT_EQ(net->connects, 3);
    EXPECT_EQ(net->OnLoginEvent.Count(), 1u);
    EXPECT_EQ(net->OnConnectionEvent.Count(), 1u);
    net->errorMessage[Enums::NetworkMsg::ConnectServerFail] = "Connection refused by rooms.example.edu";
    // Read after the presses, because each press initializes the client too; the one added below
    // belongs to the failure alone.
    int before = net->initializes;
    net->OnConnectionEvent.Raise(Enums::NetworkMsg::ConnectServerFail);
    driver.Frames(1);
    EXPECT_EQ(Text(kPopUpText), "Connection refused by rooms.example.edu");
    EXPECT_EQ(net->initializes, before + 1);
    EXPECT_FALSE(Shown(kLoading));
    EXPECT_EQ(net->OnConnectionEvent.Count(), 0u);
    Tap("OK", true);

    // Leaving the panel while asking drops the handlers and the indicator: a late success
    // opens nothing.
    next();
    control->ShowScoreLog();
    // Hiding the selection unsubscribes at once, without a frame in between.
    EXPECT_EQ(net->OnLoginEvent.Count(), 0u);
    EXPECT_FALSE(Shown(kLoading));
    net->OnLoginEvent.Raise(Enums::NetworkMsg::LoginSuccess);
    EXPECT_TRUE(lobbyScenes.empty());

    // Success: the lobby opens with the chosen scenario.
    control->ShowSelectGame();
    driver.Frames(1);
    Tap(games + "Game_5B");
    next();
    net->OnLoginEvent.Raise(Enums::NetworkMsg::LoginSuccess);
    driver.Frames(1);
    // The list is filled by the hand-over hook the fixture installs. A single entry means one
    // hand-over, carrying the scenario tapped last and not the earlier Game_5A.
    EXPECT_EQ(lobbyScenes, std::vector<Enums::Scene>{Enums::Scene::NS5B});
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Panel_Multiplayer"});
    EXPECT_EQ(net->OnLoginEvent.Count(), 0u);
    // The lobby is a page within the menu scene, so success shows a panel and loads no scene.
    EXPECT_EQ(engine.scenes().ActiveScene().name(), "Menu");

    // Back from the lobby leaves the room server.
    int disconnects = net->disconnects;
    Tap("UIRoot/Panel_Multiplayer/BackButton");
    // Showing the selection disconnects by itself, so going back must come to exactly one
    // disconnect, not two.
    EXPECT_EQ(net->disconnects, disconnects + 1);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Panel_SelectGame"});
}

// The link takes its address from the platform settings, and the application records what it was
// asked to open. Comparing the whole list also shows that one tap opens one page.
TEST_F(MenuTest, ReportLinkOpensTheReportPageSetting) {
    engine.Service<engine::Platform>().mutableSettings().reportUrl = "https://security.example.edu/report";
    StartMenu(false);
    control->ShowSelectGame();
    driver.Frames(1);
    Tap("Report a vulnerability", true);
    EXPECT_EQ(engine.application().OpenedURLs(), std::vector<std::string>{"https://security.example.edu/report"});
}

// Clearing touches two stores, the preferences and the record file. The preferences go whatever
// name is typed, except a sign-in of "Unlocked"; records go only where the name matches.
TEST_F(MenuTest, ClearingDataAsksFirstKeepsTheSignInAndRemovesOnlyThatStudentsRecords) {
    StartMenu(false);
    GameRecord& records = ManagerCenter::gameManager()->gameRecord();
    // The records all carry the same first value, "S1", so it is the student's name that decides
    // which are removed.
    auto record = [](const char* name, const char* game) {
        return GameRecordInfo("S1", name, GameRecordInfo::Now(), "2.2", "T01", game, 100, 140, false);
    };
    records.Add(record("Ana Lim", "NS1A"));
    records.Add(record("Bo Tan", "NS1B"));
    records.Add(record("Ana Lim", "NS2A"));
    const std::string input = std::string(kSelect) + "/Window/ClearData/ClearDataInput";
    const std::string button = std::string(kSelect) + "/Window/ClearData/ClearDataButton";

    // Only the exact value "Unlocked" survives the clearing; "Locked" is removed with the rest,
    // and the empty entry stands for no stored value.
    for (const char* unlocked : {"Unlocked", "Locked", ""}) {
        Prefs().DeleteAll();
        if (*unlocked) Prefs().SetString("unlocked", unlocked);
        Prefs().SetString("playerName", "Ana Lim");
        Prefs().SetInt("studentYear", 2);
        // Written to disk first, so a key missing from the file later was removed and not merely
        // left unwritten.
        ASSERT_TRUE(Prefs().Flush());
        control->ShowSelectGame();
        driver.Frames(1);
        Type(input, "Nobody");
        // With the file deleted beforehand, finding it again after the clearing proves that it was
        // written anew.
        std::filesystem::remove(records.recordDataPath);
        Tap(button);
        EXPECT_EQ(Text(kConfirmText), "Clear the data of Nobody? Nobody has no records on this device; only the settings will be cleared.");
        EXPECT_TRUE(Prefs().HasKey("playerName")) << "nothing is cleared before OK";
        Tap(std::string(kConfirm) + "/Window/OKButton");
        EXPECT_EQ(Text(kPopUpText), "The settings were cleared. Nobody had no records on this device.");
        Tap(std::string(kPopUp) + "/Window/OKButton");
        EXPECT_TRUE(std::filesystem::exists(records.recordDataPath)) << "rewritten when nothing matches";
        EXPECT_EQ(records.recordList().size(), 3u);
        engine::Preferences onDisk(Prefs().File());
        EXPECT_EQ(onDisk.HasKey("unlocked"), std::string(unlocked) == "Unlocked") << unlocked;
        EXPECT_FALSE(onDisk.HasKey("playerName"));
        EXPECT_FALSE(onDisk.HasKey("studentYear"));
        EXPECT_EQ(Text(input), "");  // emptied
    }

    // Cancel keeps everything; an empty name says what is missing.
    Type(input, "Ana Lim");
    Tap(button);
    // The count is worked out before anything is deleted, so the student knows what OK will
    // remove: two of the three records here.
    EXPECT_EQ(Text(kConfirmText), "Clear the data of Ana Lim? 2 records will be deleted.");
    Tap(std::string(kConfirm) + "/Window/CancelButton");
    EXPECT_EQ(records.recordList().size(), 3u);
    // Cancel leaves the typed name in place, whereas a completed clearing empties the field.
    EXPECT_EQ(Text(input), "Ana Lim");
    Type(input, "");  // focus; then Ctrl+A and Backspace empty it
    driver.Key(engine::Key::SelectAll);
    driver.Key(engine::Key::Backspace);
    ASSERT_EQ(Text(input), "");
    Tap(button);
    EXPECT_FALSE(driver.IsVisible(driver.FindPath(kConfirm)));
    EXPECT_EQ(Text(kPopUpText), ward::ClearData::kNoName);
    Tap(std::string(kPopUp) + "/Window/OKButton");

    Type(input, "Ana Lim");
    Tap(button);
    Tap(std::string(kConfirm) + "/Window/OKButton");
    EXPECT_EQ(Text(kPopUpText), "The data of Ana Lim was cleared: 2 records deleted.");
    // A second GameRecord on the same directory reads the file back, which shows the deletion
    // reached the disk and not only the list in memory.
    GameRecord reread(engine.Service<engine::Platform>().dataDirectory());
    // Asserted, because the next line reads the first element.
    ASSERT_EQ(reread.recordList().size(), 1u);
    EXPECT_EQ(reread.recordList()[0].studentName, "Bo Tan");
}

// Steps 4 to 7 of the check on replies the real server would not send.
TEST_F(MenuTest, VersionRepliesChooseBetweenUpdatePanelsTheMenuAndTryAgain) {
    // The installed version is 1.6.0, and each reply is judged against it. Optional and Mandatory
    // differ in the buttons offered, GoesOn leads to the panel choice, and TryAgain is for a reply
    // that cannot be used.
    struct Case {
        const char* what;
        std::string body;
        enum { Optional, Mandatory, GoesOn, TryAgain } outcome;
    };
    auto reply = [](const char* ver, const char* force, const char* extra = "") {
        // The iOS values are fixed at a newer, forced version. An Android check that read them by
        // mistake would show the forced panel for each reply built here. The leading bytes are the
        // UTF-8 byte order mark.
        return std::string("\xEF\xBB\xBF<data iosVer=\"9.0.0\" iosForceUpdate=\"true\" iosClient=\"https://apps.example/ios\" androidVer=\"") + ver +
               "\" androidForceUpdate=\"" + force + "\" androidClient=\"https://store.example/app\"" + extra + "/>";
    };
    std::vector<Case> cases = {
        {"newer, optional", reply("1.6.1", "false"), Case::Optional},
        {"newer, forced", reply("1.10.0", "true"), Case::Mandatory},
        {"capital True is not forced", reply("1.7.0", "True"), Case::Optional},
        {"four parts are newer", reply("1.6.0.0", "true"), Case::Mandatory},
        {"equal", reply("1.6.0", "true"), Case::GoesOn},
        {"two parts are older", reply("1.6", "true"), Case::GoesOn},
        {"older", reply("1.5.9", "false"), Case::GoesOn},
        {"a word after the numbers", reply("1.6.0 beta", "false"), Case::TryAgain},
        {"missing attribute", "\xEF\xBB\xBF<data androidVer=\"1.7.0\" androidForceUpdate=\"false\" androidClient=\"x\"/>", Case::TryAgain},
        {"no data element", "\xEF\xBB\xBF<version/>", Case::TryAgain},
        {"not XML", "\xEF\xBB\xBFOops", Case::TryAgain},
    };
    StartMenu(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control->ShowUnlockPanel();
        for (auto* p : {kUpdate, kPopUp})
            if (engine::GameObject* g = driver.FindPath(p)) g->SetActive(false);
        // Set by hand, so the platform the tests run on does not decide which attributes are read.
        check->device = "Android";
        PageReply r;
        // A fresh PageReply counts as a failed request, so a reply that did arrive has to say so.
        r.failed = false;
        r.xml = CommonFunction::StringDataToXml(c.body);
        control->ShowScoreLog();  // so that going on is seen
        // Called directly, which skips the waiting second and the request and leaves only the
        // judging of the reply.
        check->OnVersionReply(r);
        driver.Frames(1);
        bool update = c.outcome == Case::Optional || c.outcome == Case::Mandatory;
        EXPECT_EQ(Shown(kUpdate), update);
        if (update) {
            bool forced = c.outcome == Case::Mandatory;
            // The optional panel offers a choice of now or later; the forced one has a single
            // button of its own and no way to put the update off.
            EXPECT_EQ(Shown(std::string(kUpdate) + "/Window/UpdateNowButton"), !forced);
            EXPECT_EQ(Shown(std::string(kUpdate) + "/Window/UpdateLaterButton"), !forced);
            EXPECT_EQ(Shown(std::string(kUpdate) + "/Window/UpdateNowButton2"), forced);
            EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Panel_ScoreLog"});
        }
        // Checked both ways: going on replaces the score log with the sign-in panel, and every
        // other outcome must not.
        EXPECT_EQ(ShownPanels() == std::vector<std::string>{"Panel_Login"}, c.outcome == Case::GoesOn);
        EXPECT_EQ(Shown(kPopUp), c.outcome == Case::TryAgain);
        if (c.outcome == Case::TryAgain) {
            EXPECT_EQ(Text(kPopUpText), "The connection to Orvanel is not successful. Please try again.");
            EXPECT_EQ(Text(kPopUpCaption), "Try Again");
        }
    }
    // The iOS build reads the iOS values: 9.0.0, forced.
    Tap("Try Again", true);  // the last case's pop-up; it starts a check, which is stopped
    // Left running, that check would send its own request and could put its result over the reply
    // played below.
    check->StopRoutine(check->cor);
    check->device = "IOS";
    PageReply r;
    r.failed = false;
    // The Android version here equals the installed one and would go on to the menu, so the forced
    // panel can only come from the iOS values.
    r.xml = CommonFunction::StringDataToXml(reply("1.6.0", "false"));
    check->OnVersionReply(r);
    driver.Frames(1);
    EXPECT_TRUE(Shown(std::string(kUpdate) + "/Window/UpdateNowButton2"));
    Tap(std::string(kUpdate) + "/Window/UpdateNowButton2");
    EXPECT_EQ(engine.application().OpenedURLs(), std::vector<std::string>{"https://apps.example/ios"});
}

// Checks what Update Now does with the address in the reply, which comes from outside the app:
// only the https scheme may be opened.
TEST_F(MenuTest, UpdateNowOpensOnlyAnHttpsStoreAddressAndLaterGoesOn) {
    StartMenu(false);
    for (const char* url : {"market://details?id=edu.ward", "javascript:alert(1)", "http://store.example/app", "https://store.example/app"}) {
        // Takes the recorded addresses away, so the count below belongs to this address alone.
        engine.application().TakeOpenedURLs();
        PageReply r;
        r.failed = false;
        // 2.0 is above the installed 1.6.0 and not forced, so each pass shows the panel that has
        // both Update Now and Later.
        r.xml = CommonFunction::StringDataToXml(std::string("\xEF\xBB\xBF<data iosVer=\"1.0\" iosForceUpdate=\"false\" iosClient=\"\" "
                                                            "androidVer=\"2.0\" androidForceUpdate=\"false\" androidClient=\"") + url + "\"/>");
        check->device = "Android";
        check->OnVersionReply(r);
        driver.Frames(1);
        Tap("Update Now", true);
        // rfind from position 0 tests for a prefix. The colon belongs to it, and "http:" fails
        // because it lacks the s.
        bool https = std::string(url).rfind("https:", 0) == 0;
        EXPECT_EQ(engine.application().OpenedURLs().size(), https ? 1u : 0u) << url;
        EXPECT_TRUE(Shown(kUpdate));  // opening the store leaves the app on the panel
    }
    Tap("Later", true);
    EXPECT_FALSE(Shown(kUpdate));
    // Later continues as if there were no update; with no sign-in stored, that is the sign-in
    // panel.
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Panel_Login"});
}

// Runs the real check routine against an address where nothing listens. The times matter: each
// check waits a second before it asks, and Try Again has to restart that wait instead of adding a
// second check.
TEST_F(MenuTest, UnreachableServerOffersTryAgainAndANewCheckStopsTheOldOne) {
    StartMenu(true);
    auto& http = engine.Service<engine::HttpClient>();
    // Try Again pressed within the first check's waiting second replaces it: one request, a
    // second after the press (the pop-up is put up here as a failed request would).
    driver.Seconds(0.5f);
    // A default PageReply stands for a failed request.
    check->OnVersionReply(PageReply{});
    ASSERT_TRUE(Shown(kPopUp));
    Tap("Try Again", true);
    // Now 1.2 seconds after the start: the first check would have asked at 1.0, while the one
    // started by the press at 0.5 is due at 1.5.
    driver.Seconds(0.7f);
    EXPECT_EQ(http.Active(), 0u) << "the first check must not have asked";
    EXPECT_FALSE(Shown(kPopUp)) << "nor failed";
    driver.Seconds(0.4f);
    // Now 1.1 seconds after the press, so the new check has asked. A refused connection can fail
    // at once, hence either a request under way or the pop-up already back.
    EXPECT_TRUE(http.Active() == 1u || Shown(kPopUp));
    Wait(kPopUp);
    EXPECT_EQ(Text(kPopUpText), "The connection to Orvanel is not successful. Please try again.");
    EXPECT_EQ(Text(kPopUpCaption), "Try Again");
    EXPECT_TRUE(ShownPanels().empty());  // the menu does not go on

    Tap("Try Again", true);
    EXPECT_FALSE(Shown(kPopUp));
    driver.Frames(30);
    EXPECT_EQ(http.Active(), 0u);  // waiting its second again
    Wait(kPopUp);
    EXPECT_TRUE(ShownPanels().empty());

    // The menu's own messages say OK, not the check's Try Again.
    control->ShowUnlockPanel();
    check->StopRoutine(check->cor);
    Tap("Try Again", true);
    // The tap closed the pop-up but also started a new check, which would otherwise put its own
    // message over the one tested next.
    check->StopRoutine(check->cor);
    driver.Frames(1);
    Tap("Sign In", true);
    EXPECT_EQ(Text(kPopUpText), "Please fill in email and password");
    // The check and the menu share one pop-up, so an ordinary message has to set the caption back.
    EXPECT_EQ(Text(kPopUpCaption), "OK");
}

// Follows the sign-in as far as it gets without a server: both fields are required, and a lost
// connection leaves the student where they were.
TEST_F(MenuTest, SignInAsksForBothFieldsMasksThePasswordAndReportsNoConnection) {
    StartMenu(false);
    control->ShowUnlockPanel();
    driver.Frames(1);
    const std::string email = std::string(kLogin) + "/Window/EmailInput", password = std::string(kLogin) + "/Window/PasswordInput";
    Tap("Sign In", true);
    EXPECT_EQ(Text(kPopUpText), "Please fill in email and password");
    Tap("OK", true);
    Type(email, "mei.tan@example.edu");
    Tap("Sign In", true);
    EXPECT_EQ(Text(kPopUpText), "Please fill in email and password");
    Tap("OK", true);
    Type(password, "s3cret");
    // One asterisk for each of the six characters. Only the label is masked; the field's value
    // keeps the real text, as the check after the failure shows.
    EXPECT_EQ(Text(password + "/Text"), "******");
    Tap("Sign In", true);
    EXPECT_TRUE(Shown(kLoading));
    // The request really goes out, to the address the fixture sets where nothing listens, so the
    // pop-up arrives some frames later.
    Wait(kPopUp);
    EXPECT_FALSE(Shown(kLoading));
    EXPECT_EQ(Text(kPopUpText), "The connection to Orvanel VPN is not successful. Please try again.");
    // A failure keeps what was typed.
    EXPECT_EQ(driver.FindPath(email)->GetComponent<engine::InputField>()->value(), "mei.tan@example.edu");
    EXPECT_EQ(driver.FindPath(password)->GetComponent<engine::InputField>()->value(), "s3cret");
    EXPECT_FALSE(Prefs().HasKey("unlocked"));
}

}  // namespace

namespace {

// Every page of the menu's own fits the screen and its smallest text stays readable, in
// landscape and on a portrait phone (the lobby, score log and top ten are their layers').
TEST_F(MenuTest, EveryPageFitsTheScreenWithReadableTextInLandscapeAndPortrait) {
    // Sizes are in real pixels; minTextPixels is the smallest text accepted on that screen and is
    // lower for the portrait phones.
    struct Screen {
        int w, h;
        float minTextPixels;
    } screens[] = {{1280, 720, 20}, {1920, 1080, 20}, {1080, 2340, 14}, {720, 1280, 10}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        engine.application().SetScreenSize(s.w, s.h);
        // The menu is loaded again for each screen, after the size is set. That replaces the
        // control, the check and the root, so the root is looked up again below.
        StartMenu(false);
        auto* root = engine.scenes().Find("UIRoot")->GetComponent<engine::UIRoot>();
        PageReply update;
        update.failed = false;
        update.xml = CommonFunction::StringDataToXml("\xEF\xBB\xBF<data iosVer=\"1.0\" iosForceUpdate=\"false\" iosClient=\"\" androidVer=\"2.0\" "
                                                     "androidForceUpdate=\"false\" androidClient=\"https://s.example/\"/>");
        // The pages capture by reference, so they use the control and check of the menu just
        // loaded. The last one plays an optional update, which brings up the update panel.
        std::vector<std::function<void()>> pages = {
            [&] { control->ShowUnlockPanel(); },
            [&] { control->ShowLogin(); },
            [&] { control->ShowSelectGame(); },
            [&] { check->device = "Android"; check->OnVersionReply(update); },
        };
        for (std::size_t i = 0; i < pages.size(); ++i) {
            pages[i]();
            driver.Frames(2);
            engine::Rect screen = root->screenRect();
            float unitsPerPixel = root->pixelSizeAdjustment();
            int widgets = 0;
            for (const auto& e : root->entries()) {
                // Entries whose widget is gone or hidden are skipped, as their rectangles say
                // nothing about the page on screen.
                if (!e.Alive() || !e.Visible()) continue;
                ++widgets;
                // One unit of slack on each side allows for rounding in the layout.
                EXPECT_GE(e.rect.xMin, screen.xMin - 1) << e.object->Path() << " page " << i;
                EXPECT_LE(e.rect.xMax, screen.xMax + 1) << e.object->Path() << " page " << i;
                EXPECT_GE(e.rect.yMin, screen.yMin - 1) << e.object->Path() << " page " << i;
                EXPECT_LE(e.rect.yMax, screen.yMax + 1) << e.object->Path() << " page " << i;
                if (auto* l = dynamic_cast<engine::Label*>(e.widget); l && !l->text().empty()) {
                    // Font sizes are in layout units, so dividing by the units per pixel gives
                    // real pixels: 30 units at 1.5 units per pixel are 20 pixels, just enough for
                    // 1280x720.
                    EXPECT_GE(static_cast<float>(l->finalFontSize()) / unitsPerPixel, s.minTextPixels) << e.object->Path();
                }
            }
            // Without this, a page that showed nothing would pass every check above.
            EXPECT_GT(widgets, 3) << "page " << i;
        }
    }
}

}  // namespace

namespace {

// Sign-in replies the real server does not send: an error wins over a family name, a reply
// with neither (or that does not read) changes nothing, an error status is a lost connection.
TEST_F(MenuTest, SignInRepliesAreReadErrorFirst) {
    struct Case {
        const char* what;
        long status;
        std::string body;
        const char* popUp;  // nullptr: none
        bool signedIn;
    } cases[] = {
        {"error and family name", 200, "\xEF\xBB\xBF<user_result><data Error=\"Account locked\" FamilyName=\"Tan\"/></user_result>",
         "Account locked", false},
        {"family name", 200, "\xEF\xBB\xBF<user_result><data FamilyName=\"Tan\"/></user_result>", nullptr, true},
        {"neither", 200, "\xEF\xBB\xBF<user_result><data/></user_result>", nullptr, false},
        {"not XML", 200, "\xEF\xBB\xBFuser_result", nullptr, false},
        {"error status", 503, "", "The connection to Orvanel VPN is not successful. Please try again.", false},
    };
    StartMenu(false);
    auto* login = driver.FindPath(kLogin)->GetComponent<Menu_Login>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the sign-in that an earlier case may have stored, which would hide a reply that
        // wrongly changes nothing.
        Prefs().DeleteAll();
        control->ShowUnlockPanel();
        if (engine::GameObject* pop = driver.FindPath(kPopUp)) pop->SetActive(false);
        driver.Frames(1);
        // Answered makes a request that already has its status and body, so the login routine
        // reads the reply without any network.
        auto reply = engine::HttpRequest::Answered("https://courseware.example/azure_auth.aspx", c.status, c.body);
        login->StartRoutine(login->LoginRequest(reply));
        driver.Frames(2);
        EXPECT_EQ(Shown(kPopUp), c.popUp != nullptr);
        if (c.popUp) {
            EXPECT_EQ(Text(kPopUpText), c.popUp);
        }
        // A missing key reads as empty text, so this also checks that the refused replies stored
        // nothing.
        EXPECT_EQ(Prefs().GetString("unlocked"), c.signedIn ? "Unlocked" : "");
        // Signing in leads to the name entry and not to the selection, since no name has been
        // entered in this run.
        EXPECT_EQ(ShownPanels(), std::vector<std::string>{c.signedIn ? "Panel_EnterName" : "Panel_Login"});
    }
}

}  // namespace
