// Two-player play end to end: this device is the real app (the lobby panel, the partner-message
// window, the flow manager and a graph, tapped through the driver), the partner device a second
// NetworkManager with its own connection, both on the real room server over loopback.
#include <signal.h>

#include "Devices.h"
#include "RoomsTest.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "game/GameFixture.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/multiplayer/Menu_SelectRoom.h"
#include "game/multiplayer/MultiPlayMsgControl.h"

namespace wardtest {
namespace {

using M = ward::Enums::NetworkMsg;

// Moves to a state named after each event it gets.
const char* kPartnerGraph = R"(<scxml version="1" initial="Idle">
  <state id="Idle"/>
  <transition event="NextAction" target="NextAction"/>
  <transition event="CorrectAnswer" target="CorrectAnswer"/>
  <transition event="WrongAnswer" target="WrongAnswer"/>
  <transition event="MultiPlayerMsg" target="MultiPlayerMsg"/>
  <transition event="Scenario A" target="ScenarioA"/>
  <transition event="Scenario B" target="ScenarioB"/>
  <transition event="Reset" target="Idle"/>
  <state id="NextAction"/><state id="CorrectAnswer"/><state id="WrongAnswer"/><state id="MultiPlayerMsg"/>
  <state id="ScenarioA"/><state id="ScenarioB"/>
</scxml>)";

constexpr const char* kPopUp = "UIRoot/Panel_PopMsg";
constexpr const char* kPopUpText = "UIRoot/Panel_PopMsg/Window/MsgLabel";
constexpr const char* kPopUpOK = "UIRoot/Panel_PopMsg/Window/OKButton";

class TwoPlayerTest : public GameTest {
protected:
    std::unique_ptr<RoomsProcess> server;
    ward::NetworkManager* na = nullptr;
    ward::NetworkManager nb, nc, nd;
    std::unique_ptr<Device> a;
    Device b{nb}, c{nc}, d{nd};

    void SetUp() override {
        GameTest::SetUp();
        // A tunnel client that stops polling is gone after 3 s (10 by default).
        server = std::make_unique<RoomsProcess>(SharedDataDir(), std::vector<std::string>{"--tunnel-timeout", "3"});
        std::string out;
        ASSERT_TRUE(server->Start(&out)) << out;
        UseRooms(engine, *server);
        auto real = std::make_unique<ward::NetworkManager>();
        na = real.get();
        ward::ManagerCenter::Install(std::move(real));
        a = std::make_unique<Device>(*na);
        ASSERT_NE(ward::ManagerCenter::gameManager(), nullptr);  // its physics step pumps this device
        for (const char* s : {"NS5A", "NS5B", "Menu"}) engine.scenes().Register(s, SceneWithUI);
    }

    // Frames for this device (its game manager pumps it), the pump for the others.
    bool Run(const std::function<bool()>& done, double seconds = 10) {
        return PumpUntil([&] { engine.Tick(1.0f / 60.0f); nb.ProcessEvent(); nc.ProcessEvent(); nd.ProcessEvent(); }, done, seconds);
    }
    void Settle(double seconds = 0.3) { Run([] { return false; }, seconds); }
    // Every device from here on reaches the server over the HTTP tunnel alone.
    bool tunnel = false;
    void TunnelOnly() {
        UseRooms(engine, *server, ClosedPort());
        tunnel = true;
    }
    void Connect(Device& d, const std::string& name) {
        d->loginName = name;
        d->usingNetwork = true;
        d->Initialize();
        d->ConnectToServer();
        ASSERT_TRUE(Run([&] { return !d.login.empty(); })) << name;
        ASSERT_EQ(d.login.back(), M::LoginSuccess) << d->errorMessage[M::LoginFail];
        ASSERT_EQ(d->client()->UsingTunnel(), tunnel) << name;
    }
    void Enter(Device& d, const std::string& room) {
        std::size_t before = d.room.size();
        d->JoinRoom(room);
        ASSERT_TRUE(Run([&] { return d.room.size() > before; }));
        ASSERT_EQ(d.room.back(), M::JoinRoomSuccess);
    }
    void Make(Device& d, const std::string& room, const std::string& group) {
        std::size_t before = d.room.size();
        d->CreateRoom(room, 2, group);
        ASSERT_TRUE(Run([&] { return d.room.size() > before; }));
        ASSERT_EQ(d.room.back(), M::JoinRoomSuccess);
    }
    ward::Menu_SelectRoom* ShowLobby(ward::Enums::Scene scene) {
        engine::GameObject* panel = engine.Instantiate("Prefabs/Menu_Panel_Lobby", &uiRoot->gameObject());
        panel->SetName("Lobby");
        panel->SetActive(false);
        auto* lobby = panel->GetComponent<ward::Menu_SelectRoom>();
        lobby->selectedScene = scene;
        panel->SetActive(true);
        return lobby;
    }
    std::string Label(const std::string& path) { return Text("UIRoot/Lobby/" + path); }
    float Alpha(const std::string& path) {
        auto* o = driver.FindPath("UIRoot/Lobby/" + path);
        auto* s = o ? o->GetComponent<engine::Sprite>() : nullptr;
        return s ? s->alpha() : -1;
    }
    int GlobalPlayerNum() { return Global("playerNum"); }
    std::string SceneName() { return engine.scenes().ActiveScene().name(); }
};

// The lobby over the direct port, and over the HTTP tunnel alone.
class LobbyTest : public TwoPlayerTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TwoPlayerTest::SetUp();
        if (GetParam()) TunnelOnly();
    }
};
INSTANTIATE_TEST_SUITE_P(BothTransports, LobbyTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Tunnel" : "Direct"); });

TEST_P(LobbyTest, CreatorMakesARoomPartnerComesGoesAndTheGameStartsOnBoth) {
    Connect(*a, "Ann");
    auto* lobby = ShowLobby(ward::Enums::Scene::NS5A);
    EXPECT_EQ(Label("RoomList/SceneName"), "NS5A");
    EXPECT_EQ(Label("RoomList/GameName"), "NS 5A - Perioperative and Emergency Care");
    ASSERT_TRUE(Run([&] { return !Label("RoomList/RoomNameBox/RoomName").empty(); }));  // the server's proposal
    Settle(1.0);  // each showing asks once; over the tunnel the last answer may come a poll later
    std::string room = Label("RoomList/RoomNameBox/RoomName");
    EXPECT_EQ(room, a->roomNames.back());
    ASSERT_TRUE(Shown("UIRoot/Lobby/RoomList/CreateButton"));
    Tap("UIRoot/Lobby/RoomList/CreateButton");
    ASSERT_TRUE(Run([&] { return lobby->InsideRoom(); }));
    EXPECT_TRUE(Shown("UIRoot/Lobby/InRoom"));
    EXPECT_FALSE(Shown("UIRoot/Lobby/RoomList"));
    EXPECT_FALSE(Shown("UIRoot/Lobby/Loading"));
    EXPECT_EQ(Label("InRoom/InRoomName"), room);
    EXPECT_EQ(Label("InRoom/Player1/name"), "Ann");
    EXPECT_FALSE(Shown("UIRoot/Lobby/InRoom/StartButton"));
    EXPECT_EQ(Label("InRoom/Hint"), ward::Menu_SelectRoom::kHostHint);

    // The partner finds the room in its list and joins: the start button appears here only.
    Connect(b, "Ben");
    ASSERT_TRUE(Run([&] { return nb.GetRoom(room) != nullptr; }));
    Enter(b, room);
    ASSERT_TRUE(Run([&] { return Label("InRoom/Player2/name") == "Ben"; }));
    EXPECT_EQ(Label("InRoom/Player2/status"), "Ready");
    EXPECT_FLOAT_EQ(Alpha("InRoom/Player2/player"), 0.4f);
    EXPECT_TRUE(Shown("UIRoot/Lobby/InRoom/StartButton"));
    EXPECT_EQ(Label("InRoom/Hint"), ward::Menu_SelectRoom::kPartnerHere);
    EXPECT_EQ(nb.GetAnotherUserName(), "Ann");

    b->LeaveRoom();
    ASSERT_TRUE(Run([&] { return Label("InRoom/Player2/status") == "Waiting"; }));
    EXPECT_EQ(Label("InRoom/Player2/name"), "");
    EXPECT_FLOAT_EQ(Alpha("InRoom/Player2/player"), 0.1f);
    EXPECT_FALSE(Shown("UIRoot/Lobby/InRoom/StartButton"));
    EXPECT_EQ(lobby->PlayerNum(), 1);

    Enter(b, room);
    ASSERT_TRUE(Run([&] { return Shown("UIRoot/Lobby/InRoom/StartButton"); }));
    b.inRoom.clear();
    Tap("UIRoot/Lobby/InRoom/StartButton");
    ASSERT_TRUE(Run([&] { return SceneName() == "NS5A" && !b.inRoom.empty(); }));
    EXPECT_EQ(GlobalPlayerNum(), 1);
    EXPECT_EQ(b.inRoom.back(), M::RoomVariableUpdate);  // the partner's lobby starts too
    // The started room stays joined and is hidden from every lobby's list.
    EXPECT_TRUE(nb.GetRoom(room)->GetVariable("GameStarted")->GetBoolValue());
    EXPECT_EQ(na->curJoinedRoom->name, room);
}

TEST_P(LobbyTest, JoinerPicksFromTheListBecomesPlayerOneWhenTheCreatorLeaves) {
    Connect(b, "Ben");
    Connect(c, "Cy");
    Make(b, "Ward B", "NS5B");
    Make(c, "Started", "NS5B");
    c->UpdateGameStart(true);
    Connect(*a, "Ann");
    auto* lobby = ShowLobby(ward::Enums::Scene::NS5B);
    Settle(0.1);  // the overlay goes a moment after the lobby shows
    EXPECT_EQ(Label("RoomList/GameName"), "NS 5B - Cardiogenic & Anaphylactic Shock");
    // Nothing picked yet: no join, no overlay, and a pop-up says why.
    Tap("UIRoot/Lobby/RoomList/JoinButton");
    Settle(0.2);
    EXPECT_FALSE(Shown("UIRoot/Lobby/Loading"));
    EXPECT_FALSE(lobby->InsideRoom());
    EXPECT_EQ(driver.ReadLabel("UIRoot/Panel_PopMsg/Window/MsgLabel", false).value_or(""), ward::Menu_SelectRoom::kJoinNothing);
    Tap("OK", true);

    ASSERT_TRUE(Run([&] { return lobby->ScrollView() && driver.FindText("Ward B"); }));
    EXPECT_EQ(driver.FindText("Started"), nullptr);
    EXPECT_FLOAT_EQ(driver.FindText("Ward B")->parent()->Find("player2")->GetComponent<engine::Sprite>()->alpha(), 0.3f);
    Tap("Ward B", true);
    EXPECT_EQ(lobby->SelectedRoom(), "Ward B");
    // The pick survives the refreshes while the room is listed.
    Settle(1.0);
    Run([&] { return false; }, 0.5);
    ASSERT_NE(driver.FindText("Ward B"), nullptr);
    EXPECT_EQ(lobby->SelectedRoom(), "Ward B");
    Tap("UIRoot/Lobby/RoomList/JoinButton");
    ASSERT_TRUE(Run([&] { return lobby->InsideRoom(); }));
    EXPECT_EQ(lobby->PlayerNum(), 2);
    EXPECT_EQ(Label("InRoom/InRoomName"), "Ward B");
    EXPECT_EQ(Label("InRoom/Player1/name"), "Ben");
    EXPECT_EQ(Label("InRoom/Player2/name"), "Ann");
    EXPECT_EQ(Label("InRoom/Player2/status"), "Ready");
    EXPECT_EQ(Label("InRoom/Hint"), ward::Menu_SelectRoom::kGuestHint);
    EXPECT_FALSE(Shown("UIRoot/Lobby/InRoom/StartButton"));

    // The creator goes: this device holds the room as player 1, and starts with a new partner.
    b->LeaveRoom();
    ASSERT_TRUE(Run([&] { return lobby->PlayerNum() == 1; }));
    EXPECT_EQ(Label("InRoom/Player1/name"), "Ann");
    EXPECT_EQ(Label("InRoom/Player2/status"), "Waiting");
    Connect(d, "Dee");
    Enter(d, "Ward B");
    ASSERT_TRUE(Run([&] { return Shown("UIRoot/Lobby/InRoom/StartButton"); }));
    Tap("UIRoot/Lobby/InRoom/StartButton");
    ASSERT_TRUE(Run([&] { return SceneName() == "NS5B"; }));
    EXPECT_EQ(GlobalPlayerNum(), 1);
    ASSERT_TRUE(Run([&] { return !d.inRoom.empty() && d.inRoom.back() == M::RoomVariableUpdate; }));
}

// This device cannot open the scenario: it says so, stays in the lobby's list and leaves the
// room, so the partner hears that its partner has gone.
TEST_F(TwoPlayerTest, AGameWhoseSceneCannotLoadLeavesTheRoomAndThePartnerHearsIt) {
    engine.Service<ward::SceneGraphs>().byScene["NS5A"] = "graphs/NoSuchGraph";
    std::string before = SceneName();
    Connect(*a, "Ann");
    auto* lobby = ShowLobby(ward::Enums::Scene::NS5A);
    ASSERT_TRUE(Run([&] { return !Label("RoomList/RoomNameBox/RoomName").empty(); }));
    Settle(0.5);
    Tap("UIRoot/Lobby/RoomList/CreateButton");
    ASSERT_TRUE(Run([&] { return lobby->InsideRoom(); }));
    std::string room = na->curJoinedRoom->name;
    Connect(b, "Ben");
    ASSERT_TRUE(Run([&] { return nb.GetRoom(room) != nullptr; }));
    Enter(b, room);
    ASSERT_TRUE(Run([&] { return Shown("UIRoot/Lobby/InRoom/StartButton"); }));
    b.inRoom.clear();
    log.Clear();
    Tap("UIRoot/Lobby/InRoom/StartButton");
    ASSERT_TRUE(Run([&] { return Shown(kPopUp); }));
    EXPECT_EQ(Text(kPopUpText), "This scenario could not be opened.");
    EXPECT_TRUE(log.Contains("scenario NS5A could not be opened: its graph graphs/NoSuchGraph does not load", engine::LogLevel::Error));
    EXPECT_EQ(SceneName(), before);
    EXPECT_TRUE(Shown("UIRoot/Lobby/RoomList"));
    EXPECT_FALSE(Shown("UIRoot/Lobby/InRoom"));
    EXPECT_FALSE(Shown("UIRoot/Lobby/Loading"));
    ASSERT_TRUE(Run([&] { return !b.inRoom.empty() && b.inRoom.back() == M::UserExitRoom; }));
    EXPECT_FALSE(nb.partnerFinished);  // gone before the game's end: the partner's game stops
    EXPECT_EQ(na->client()->JoinedRoom(), nullptr);
}

// A partner who leaves while this device's scene is still loading is heard by no listener; the
// partner-message control finds it out when it starts.
TEST_F(TwoPlayerTest, APartnerGoneBeforeTheSceneStartedIsReported) {
    Connect(*a, "Ann");
    Connect(b, "Ben");
    Make(*a, "Ward", "NS5A");
    Enter(b, "Ward");
    ASSERT_TRUE(Run([&] { return na->curJoinedRoom->userList.size() == 2; }));
    b->LeaveRoom();
    ASSERT_TRUE(Run([&] { return na->PartnerGone(); }));
    engine.Instantiate("Prefabs/MultiPlayMsg", &uiRoot->gameObject());
    engine.Tick(1.0f / 60.0f);
    ASSERT_TRUE(Shown(kPopUp));
    EXPECT_EQ(Text(kPopUpText), "Connection Lost \nReason : Your partner has left the game.");
}

TEST_F(TwoPlayerTest, LobbyKeepsOneSubscriptionAndDropsThemWhenHidden) {
    Connect(*a, "Ann");
    auto* lobby = ShowLobby(ward::Enums::Scene::NS5A);
    for (int i = 0; i < 3; ++i) {
        lobby->gameObject().SetActive(false);
        EXPECT_EQ(na->OnRoomEvent.Count(), 1u);  // the recorder's own only
        lobby->gameObject().SetActive(true);
    }
    EXPECT_EQ(na->OnRoomEvent.Count(), 2u);
    EXPECT_EQ(na->OnInRoomEvent.Count(), 2u);
    EXPECT_EQ(na->OnGetRoomName.Count(), 2u);
    engine.Destroy(&lobby->gameObject());
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(na->OnRoomEvent.Count(), 1u);
}

// This device is player 1 (it made the room) or 2; both devices over the direct port, or both
// over the HTTP tunnel alone (the direct port closed).
class PartnerTest : public TwoPlayerTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    ward::MultiPlayMsgControl* msg = nullptr;
    engine::StateMachine* graph = nullptr;

    int Player() const { return std::get<0>(GetParam()); }
    bool Tunnel() const { return std::get<1>(GetParam()); }
    void Play() {
        if (Tunnel()) TunnelOnly();
        Connect(*a, "Ann");
        Connect(b, "Ben");
        if (Player() == 1) {
            Make(*a, "Ward", "NS5A");
            Enter(b, "Ward");
        } else {
            Make(b, "Ward", "NS5A");
            Enter(*a, "Ward");
        }
        ASSERT_TRUE(Run([&] { return na->curJoinedRoom->userList.size() == 2 && nb.curJoinedRoom->userList.size() == 2; }));
        engine.Service<engine::GlobalVariables>().Find("playerNum")->Set(engine::Value(Player()));
        engine::GameObject* init = engine.CreateObject("Initializer");
        init->SetTag("SceneInitializer");
        graph = init->AddComponent<engine::StateMachine>();
        engine::GraphLoader loader(&engine.Service<engine::GlobalVariables>());
        graph->SetGraph(loader.Parse(kPartnerGraph, "partner.xml"));
        ward::ManagerCenter::flowManager()->SetRunningFSM(init);
        engine::GameObject* window = engine.Instantiate("Prefabs/MultiPlayMsg", &uiRoot->gameObject());
        msg = window->GetComponent<ward::MultiPlayMsgControl>();
        engine.Tick(1.0f / 60.0f);
    }
    std::string State() { return std::string(graph->CurrentState()); }
    void Reset() {
        graph->SendEvent("Reset");
        engine.Tick(1.0f / 60.0f);
    }
};

TEST_P(PartnerTest, TurnsLinesSharedResultAndCriticalQuestion) {
    Play();
    const bool first = Player() == 1;
    // Turn taking: player 1 goes on once the partner has caught up, player 2 once it is ahead.
    if (first) {
        msg->SendMultiMsg("I checked the airway.");
        ASSERT_TRUE(Run([&] { return !nb.publicMsg.empty(); }));
        EXPECT_EQ(nb.publicMsg.front(), "Ann I checked the airway.");
        nb.publicMsg.clear();
        Settle();
        EXPECT_EQ(State(), "Idle");  // our own announcement does not move us
        nb.UpdateMuitiMsg(1);
        ASSERT_TRUE(Run([&] { return State() == "MultiPlayerMsg"; }));
    } else {
        nb.UpdateMuitiMsg(1);
        ASSERT_TRUE(Run([&] { return State() == "MultiPlayerMsg"; }));
        Reset();
        msg->UpdateMultiMsg();
        Settle();
        EXPECT_EQ(State(), "Idle");
    }
    EXPECT_EQ(na->partnerSce, 1);
    EXPECT_NE(Text("UIRoot/MultiPlayMsg/DebugLabel").find("Received,  Mine : 1Partner : 1\n"), std::string::npos)
        << Text("UIRoot/MultiPlayMsg/DebugLabel");

    // Two lines at once: the first is typed, the second waits for the tick.
    Reset();
    nb.SendPublicMsg("Pulse is 120.", false);
    nb.SendPublicMsg("BP low\\nCall the doctor", true);
    ASSERT_TRUE(Run([&] { return Shown("UIRoot/MultiPlayMsg/MsgWindow/TickButton"); }));
    EXPECT_EQ(Text("UIRoot/MultiPlayMsg/MsgWindow/Text"), "Pulse is 120.");
    EXPECT_TRUE(Shown("UIRoot/MultiPlayMsg/CameraCollider"));
    {
        // Readable as the dialog box is: light text on the dark dialog panel, the tick drawn.
        auto* window = driver.FindPath("UIRoot/MultiPlayMsg/MsgWindow")->GetComponent<engine::Sprite>();
        auto* text = driver.FindPath("UIRoot/MultiPlayMsg/MsgWindow/Text")->GetComponent<engine::Label>();
        engine::GameObject* icon = driver.FindPath("UIRoot/MultiPlayMsg/MsgWindow/TickButton/TickIcon");
        EXPECT_EQ(window->spriteName(), "panel_dialog");
        const engine::Color ink = text->color();
        EXPECT_GT(0.2126f * ink.r + 0.7152f * ink.g + 0.0722f * ink.b, 0.8f);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(Shown("UIRoot/MultiPlayMsg/MsgWindow/TickButton/TickIcon"));
        EXPECT_EQ(icon->GetComponent<engine::Sprite>()->spriteName(), "icon_tick");
    }
    ASSERT_TRUE(Run([&] { return na->publicMsg.size() == 1; }));
    Tap("UIRoot/MultiPlayMsg/MsgWindow/TickButton");
    ASSERT_TRUE(Run([&] { return Shown("UIRoot/MultiPlayMsg/MsgWindow/TickButton"); }));
    EXPECT_EQ(Text("UIRoot/MultiPlayMsg/MsgWindow/Text"), "Ben BP low\nCall the doctor");
    EXPECT_EQ(State(), "Idle");
    Tap("UIRoot/MultiPlayMsg/MsgWindow/TickButton");
    EXPECT_EQ(State(), "NextAction");
    EXPECT_FALSE(Shown("UIRoot/MultiPlayMsg/MsgWindow"));
    EXPECT_FALSE(Shown("UIRoot/MultiPlayMsg/CameraCollider"));

    // Lines this device makes up itself, with the partner's name.
    Reset();
    msg->AddMultiPlayMsgWithTeamNameReplace("replaceplayer asks replaceplayer");
    EXPECT_EQ(Text("UIRoot/MultiPlayMsg/MsgWindow/Text").size(), 1u);  // typing has begun
    ASSERT_TRUE(Run([&] { return Shown("UIRoot/MultiPlayMsg/MsgWindow/TickButton"); }));
    EXPECT_EQ(Text("UIRoot/MultiPlayMsg/MsgWindow/Text"), "Ben asks Ben");
    Tap("UIRoot/MultiPlayMsg/MsgWindow/TickButton");

    // The shared result, set by either, reaches both graphs.
    Reset();
    (first ? nb : *na).UpdateGameResult("ResultPass");
    ASSERT_TRUE(Run([&] { return State() == "CorrectAnswer"; }));
    msg->SendGameResult(false);
    ASSERT_TRUE(Run([&] { return State() == "WrongAnswer"; }));
    EXPECT_NE(Text("UIRoot/MultiPlayMsg/DebugLabel").find("Send Out Game Result : False\nReceived GR : \nGame Result : Fail \n"),
              std::string::npos);

    // Both right: "Scenario A"; one wrong: "Scenario B", on both.
    msg->UpdateCriticalResult(1);
    nb.UpdateCriticalQuestion(1);
    ASSERT_TRUE(Run([&] { return State() == "ScenarioA"; }));
    nb.UpdateCriticalQuestion(0);
    ASSERT_TRUE(Run([&] { return State() == "ScenarioB"; }));
}

INSTANTIATE_TEST_SUITE_P(BothPlayersBothTransports, PartnerTest, ::testing::Combine(::testing::Values(1, 2), ::testing::Bool()),
                         [](const auto& info) {
                             return "Player" + std::to_string(std::get<0>(info.param)) + (std::get<1>(info.param) ? "Tunnel" : "Direct");
                         });

TEST_P(PartnerTest, PartnerCutOffDuringPlayEndsTheGameHere) {
    Play();
    nb.client()->Disconnect();  // the partner's device drops out without a word
    // Over the tunnel the server sees it when the partner's polls stop: a held poll (up to 5 s)
    // answers, then no poll follows for the tunnel timeout.
    ASSERT_TRUE(Run([&] { return Shown(kPopUp); }, 20));
    EXPECT_EQ(Text(kPopUpText), "Connection Lost \nReason : Your partner has left the game.");
    Tap(kPopUpOK);
    ASSERT_TRUE(Run([&] { return SceneName() == "Menu"; }));
}

// The partner finishes first and leaves: no pop-up here, where the game goes on, and the
// partner's name stays readable after this device leaves in turn, until the next room.
TEST_P(PartnerTest, TwoPlayersFinishingAtDifferentTimes) {
    Play();
    nb.AnnounceFinished();  // what the partner's RemoveAllEvent does
    nb.LeaveRoom();
    ASSERT_TRUE(Run([&] { return na->PartnerGone(); }));
    Settle(0.5);
    EXPECT_FALSE(Shown(kPopUp));
    EXPECT_EQ(na->GetAnotherUserName(), "Ben");

    msg->RemoveAllEvent();  // this device reaches its end too
    EXPECT_EQ(na->GetAnotherUserName(), "Ben");
    msg->AddMultiPlayMsgWithTeamName("did well.");
    ASSERT_FALSE(na->publicMsg.empty());
    EXPECT_EQ(na->publicMsg.back(), "Ben did well.");
    Settle();
    EXPECT_FALSE(Shown(kPopUp));

    // The next room starts with no partner name.
    Make(*a, "Ward 2", "NS5A");
    EXPECT_EQ(na->GetAnotherUserName(), "");
}

// Leaving before the game's end (no announcement) is the partner dropping out.
TEST_P(PartnerTest, APartnerWhoLeavesEarlyEndsTheGameHere) {
    Play();
    nb.LeaveRoom();
    ASSERT_TRUE(Run([&] { return Shown(kPopUp); }));
    EXPECT_EQ(Text(kPopUpText), "Connection Lost \nReason : Your partner has left the game.");
}

TEST_P(PartnerTest, OwnConnectionLostShowsTheReasonAndGoesBackToTheMenu) {
    Play();
    msg->RemoveAllEvent();  // the graph is done with the link: leaving raises nothing here
    // The partner learns that this device finished before it left.
    ASSERT_TRUE(Run([&] { return !b.inRoom.empty() && b.inRoom.back() == M::UserExitRoom; }));
    EXPECT_TRUE(nb.partnerFinished);
    EXPECT_EQ(nb.GetAnotherUserName(), "Ann");
    Settle();
    EXPECT_FALSE(Shown(kPopUp));
    auto m = engine.Instantiate("Prefabs/MultiPlayMsg", &uiRoot->gameObject());
    m->SetName("Second");
    engine.Tick(1.0f / 60.0f);
    server->Signal(SIGKILL);
    ASSERT_TRUE(Run([&] { return Shown(kPopUp); }));
    EXPECT_EQ(Text(kPopUpText), "Connection Lost \nReason : The connection to the room server was lost.");
    EXPECT_EQ(na->GetErrorMsg(M::ConnectionLost), "The connection to the room server was lost.");
    Tap(kPopUpOK);
    ASSERT_TRUE(Run([&] { return SceneName() == "Menu"; }));
}

}  // namespace
}  // namespace wardtest
