// Scenario selection of the two-player scenarios with the real room-server client and the real
// lobby, against wardsim-rooms on loopback: a refused login, a server that cannot be reached,
// the lobby once the login succeeds, and a menu left while the answer is still on its way.
#include <gtest/gtest.h>

#include "Devices.h"
#include "RoomsProcess.h"
#include "game/menu/MenuFixture.h"
#include "game/multiplayer/Menu_SelectRoom.h"
#include "support/TempDir.h"

namespace {

using M = ward::Enums::NetworkMsg;
using wardtest::PumpUntil;

class MenuRooms : public wardtest::MenuTest {
protected:
    wardtest::TempDir roomsDir;
    std::unique_ptr<wardtest::RoomsProcess> rooms;
    ward::NetworkManager* client = nullptr;  // the menu's, as the app has it

    void SetUp() override {
        MenuTest::SetUp();
        rooms = std::make_unique<wardtest::RoomsProcess>(roomsDir.path());
        std::string out;
        ASSERT_TRUE(rooms->Start(&out)) << out;
        wardtest::UseRooms(engine, *rooms);
        engine.Service<ward::MenuHooks>() = lobbyHooks;
        auto real = std::make_unique<ward::NetworkManager>();
        client = real.get();
        net = nullptr;
        ward::ManagerCenter::Install(std::move(real));
        engine.scenes().Register("NS1A", wardtest::SceneWithUI);
    }
    // Frames in real time; the game manager's physics step delivers the room events.
    bool Run(const std::function<bool()>& done, double seconds = 20) {
        return PumpUntil([&] { engine.Tick(1.0f / 60.0f); }, done, seconds);
    }
    // The menu up to the scenario selection, with `name` entered as a student would.
    void ToSelection(const std::string& name) {
        StartMenu(false);
        control->ShowLogin();
        driver.Frames(1);
        Type(std::string(kEnterName) + "/Window/NameInput", name);
        Tap("Submit", true);
        ASSERT_EQ(ShownPanels(), std::vector<std::string>{"Panel_SelectGame"});
    }
    void Next(const char* game) {
        Tap(std::string(kSelect) + "/Window/Games/Game_" + game);
        Tap(std::string(kSelect) + "/Window/NextButton");
        ASSERT_TRUE(Shown(kLoading));
    }
    std::size_t MenuListeners() { return client->OnLoginEvent.Count() + client->OnConnectionEvent.Count(); }
};

TEST_F(MenuRooms, RefusedLoginThenTheLobbyOfTheChosenScenario) {
    // Another device holds the name: the server refuses this one.
    ward::NetworkManager other;
    wardtest::Device partner(other);
    other.loginName = "Ann";
    other.Initialize();
    other.ConnectToServer();
    ASSERT_TRUE(PumpUntil([&] { other.ProcessEvent(); }, [&] { return !partner.login.empty(); }));
    ASSERT_EQ(partner.login.back(), M::LoginSuccess);

    ToSelection("Ann");
    EXPECT_EQ(client->loginName, "Ann");
    Next("5B");
    ASSERT_TRUE(Run([&] { return !Shown(kLoading); }));
    EXPECT_EQ(Text(kPopUpText), "Failed to login");
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Panel_SelectGame"});
    EXPECT_EQ(MenuListeners(), 0u);
    EXPECT_EQ(engine.scenes().ActiveScene().name(), "Menu");
    Tap("OK", true);

    // The name is free again: Next once more reaches the lobby, which shows scenario 5B.
    other.DisconnectFromServer();
    Next("5B");
    ASSERT_TRUE(Run([&] { return Shown("UIRoot/Panel_Multiplayer"); }));
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Panel_Multiplayer"});
    EXPECT_FALSE(Shown(kPopUp));
    EXPECT_EQ(MenuListeners(), 0u);
    auto* lobby = driver.FindPath("UIRoot/Panel_Multiplayer")->GetComponent<ward::Menu_SelectRoom>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->selectedScene, ward::Enums::Scene::NS5B);
    EXPECT_EQ(Text("UIRoot/Panel_Multiplayer/RoomList/SceneName"), "NS5B");
    ASSERT_NE(client->GetMySelf(), nullptr);
    EXPECT_EQ(client->GetMySelf()->name, "Ann");

    // Back leaves the room server (once the lobby has its proposed room name).
    ASSERT_TRUE(Run([&] { return !Shown("UIRoot/Panel_Multiplayer/Loading"); }));
    // The list is labelled and says it is empty; Join with nothing chosen says why not.
    EXPECT_EQ(Text("UIRoot/Panel_Multiplayer/RoomList/RoomListTitle"), "Open rooms");
    EXPECT_TRUE(Shown("UIRoot/Panel_Multiplayer/RoomList/RoomListBackground/EmptyList"));
    Tap("Join Room", true);
    EXPECT_EQ(Text(kPopUpText), ward::Menu_SelectRoom::kJoinNothing);
    Tap("OK", true);
    Tap("UIRoot/Panel_Multiplayer/BackButton");
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Panel_SelectGame"});
    EXPECT_FALSE(client->client()->IsConnected());
}

TEST_F(MenuRooms, UnreachableServerShowsTheClientsTextAndNextWorksAgain) {
    wardtest::UseRooms(engine, *rooms, wardtest::ClosedPort(), wardtest::ClosedPort());
    ToSelection("Ben");
    Next("5A");
    ASSERT_TRUE(Run([&] { return !Shown(kLoading); }));
    EXPECT_TRUE(Shown(kPopUp));
    EXPECT_NE(Text(kPopUpText).find("not successful"), std::string::npos) << Text(kPopUpText);
    EXPECT_EQ(MenuListeners(), 0u);
    Tap("OK", true);

    wardtest::UseRooms(engine, *rooms);
    Next("5A");
    ASSERT_TRUE(Run([&] { return Shown("UIRoot/Panel_Multiplayer"); }));
    EXPECT_EQ(Text("UIRoot/Panel_Multiplayer/RoomList/SceneName"), "NS5A");
}

TEST_F(MenuRooms, AnswerAfterTheMenuIsGoneReachesNoMenuHandler) {
    ToSelection("Cai");
    Next("5A");
    engine.scenes().LoadScene("NS1A");  // before the first room event is delivered
    ASSERT_TRUE(Run([&] { return client->GetMySelf() != nullptr; }));  // the login came and was raised
    driver.Frames(2);
    EXPECT_EQ(engine.scenes().ActiveScene().name(), "NS1A");
    EXPECT_EQ(MenuListeners(), 0u);
    EXPECT_EQ(driver.FindPath("UIRoot/Panel_Multiplayer"), nullptr);
}

}  // namespace
