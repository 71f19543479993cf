// NetworkManager's handler table against the real server: two managers in one process, each
// with its own connection, pumped by the test as the physics step would.
#include <signal.h>

#include "Devices.h"
#include "RoomsTest.h"
#include "support/EngineFixture.h"

namespace wardtest {
namespace {

using M = ward::Enums::NetworkMsg;

class NetworkManagerTest : public RoomsTest {
protected:
    engine::Engine engine;  // the settings NetworkManager reads
    LogCapture log;
    ward::NetworkManager na, nb, nc;
    Device a{na}, b{nb}, c{nc};

    void SetUp() override {
        RoomsTest::SetUp();
        UseRooms(engine, *server);
    }
    bool Run(const std::function<bool()>& done, double seconds = 10) {
        return PumpUntil([&] { na.ProcessEvent(); nb.ProcessEvent(); nc.ProcessEvent(); }, done, seconds);
    }
    void Connect(Device& d, const std::string& name) {
        d->loginName = name;
        d->Initialize();
        d->ConnectToServer();
        ASSERT_TRUE(Run([&] { return !d.login.empty(); })) << name;
        ASSERT_EQ(d.login.back(), M::LoginSuccess) << d->errorMessage[M::LoginFail];
    }
    // Alice creates "Ward" in NS5A and Bob joins it.
    void Pair() {
        Connect(a, "Alice");
        Connect(b, "Bob");
        a->CreateRoom("Ward", 2, "NS5A");
        ASSERT_TRUE(Run([&] { return !a.room.empty(); }));
        ASSERT_TRUE(Run([&] { return nb.GetRoom("Ward") != nullptr; }));
        b->JoinRoom("Ward");
        ASSERT_TRUE(Run([&] { return !b.room.empty() && !a.inRoom.empty(); }));
        ASSERT_EQ(b.room.back(), M::JoinRoomSuccess);
        ASSERT_TRUE(Run([&] { return na.curJoinedRoom->userList.size() == 2 && !b.inRoom.empty(); }));
    }
    void Settle(double seconds = 0.3) {
        Run([] { return false; }, seconds);
    }
};

TEST_F(NetworkManagerTest, LoginConnectedAgainAndFailuresWithTheirTextsTakenOnce) {
    Connect(a, "Alice");
    // Connected: the login answer comes at once and nothing goes to the server.
    a.login.clear();
    a->ConnectToServer();
    ASSERT_EQ(a.login, std::vector<M>{M::LoginSuccess});

    b->loginName = "Alice";
    b->Initialize();
    b->ConnectToServer();
    ASSERT_TRUE(Run([&] { return !b.login.empty(); }));
    EXPECT_EQ(b.login.back(), M::LoginFail);
    EXPECT_EQ(b->GetErrorMsg(M::LoginFail), "The user name \"Alice\" is already logged in.");
    EXPECT_EQ(b->GetErrorMsg(M::LoginFail), "");

    UseRooms(engine, *server, ClosedPort(), ClosedPort());
    c->Initialize();
    c->ConnectToServer();
    ASSERT_TRUE(Run([&] { return !c.connection.empty(); }));
    EXPECT_EQ(c.connection.back(), M::ConnectServerFail);
    EXPECT_NE(c->GetErrorMsg(M::ConnectServerFail).find("not successful"), std::string::npos);
    // Nothing to do while not connected: no crash, handlers stay, a later connect works.
    c->DisconnectFromServer();
    c->KeepClientOnline();
    EXPECT_EQ(c->GetAnotherUserName(), "");
    c->SimulatePublicMsg("x");
    EXPECT_TRUE(c->publicMsg.empty());
    EXPECT_TRUE(nc.client()->HasListener(engine::RoomEventType::Connection));
    UseRooms(engine, *server);
    c->loginName = "Carol";
    c->ConnectToServer();
    ASSERT_TRUE(Run([&] { return !c.login.empty(); }));
    EXPECT_EQ(c.login.back(), M::LoginSuccess);
}

TEST_F(NetworkManagerTest, LobbyEventsRoomNamesAndCreationErrors) {
    Connect(a, "Alice");
    a->GetRoomNameRequest();
    ASSERT_TRUE(Run([&] { return !a.roomNames.empty(); }));
    EXPECT_FALSE(a.roomNames[0].empty());
    a->CreateRoom(a.roomNames[0], 2, "NS5B");
    ASSERT_TRUE(Run([&] { return !a.room.empty(); }));
    EXPECT_EQ(a.room.back(), M::JoinRoomSuccess);
    EXPECT_EQ(na.curJoinedRoom->name, a.roomNames[0]);
    EXPECT_EQ(na.GetRoomList("NS5B").size(), 1u);
    EXPECT_TRUE(na.GetRoomList("NS5A").empty());
    EXPECT_EQ(a->GetAnotherUserName(), "");  // alone in the room

    a->CreateRoom(a.roomNames[0], 2, "NS5B");
    ASSERT_TRUE(Run([&] { return a.room.size() == 2; }));
    EXPECT_EQ(a.room.back(), M::CreateRoomFail);
    EXPECT_EQ(a->GetErrorMsg(M::CreateRoomFail), "A room named \"" + a.roomNames[0] + "\" already exists.");
    a->JoinRoom("No such room");
    ASSERT_TRUE(Run([&] { return a.room.size() == 3; }));
    EXPECT_EQ(a.room.back(), M::JoinRoomFail);
    EXPECT_EQ(a->GetErrorMsg(M::JoinRoomFail), "The room \"No such room\" does not exist.");
}

TEST_F(NetworkManagerTest, PartnerArrivesAndLeavesOnlyForTheRoomWeAreStillIn) {
    Pair();
    // The creator's own arrival counts 1 (partner away), the joiner's 2 on both.
    EXPECT_EQ(a.inRoom, (std::vector<M>{M::UserExitRoom, M::UserEnterRoom}));
    EXPECT_EQ(b.inRoom, std::vector<M>{M::UserEnterRoom});
    a.inRoom.clear();
    b.inRoom.clear();
    EXPECT_EQ(a->GetAnotherUserName(), "Bob");
    EXPECT_EQ(b->GetAnotherUserName(), "Alice");
    // A count change in another room raises nothing here.
    Connect(c, "Carol");
    c->CreateRoom("Elsewhere", 2, "NS5A");
    ASSERT_TRUE(Run([&] { return na.GetRoom("Elsewhere") != nullptr; }));
    Settle();
    EXPECT_TRUE(a.inRoom.empty());

    b->LeaveRoom();
    ASSERT_TRUE(Run([&] { return !a.inRoom.empty(); }));
    EXPECT_EQ(a.inRoom, std::vector<M>{M::UserExitRoom});
    // Bob has left: the pair that stays in the room no longer reaches him, though his
    // curJoinedRoom still names it.
    EXPECT_EQ(nb.curJoinedRoom->name, "Ward");
    c->LeaveRoom();
    c->JoinRoom("Ward");
    // Carol writes once she knows she is in (before that she would write to her old room).
    ASSERT_TRUE(Run([&] { return a.inRoom.size() == 2 && nc.curJoinedRoom && nc.curJoinedRoom->name == "Ward"; }));
    EXPECT_EQ(a.inRoom.back(), M::UserEnterRoom);
    a->UpdateGameStart(true);
    c->UpdateGameResult("ResultPass");
    ASSERT_TRUE(Run([&] { return nb.GetRoom("Ward") && nb.GetRoom("Ward")->ContainsVariable("GameResult"); }));
    EXPECT_TRUE(b.inRoom.empty());
    EXPECT_TRUE(b.results.empty());
    EXPECT_EQ(a.inRoom.back(), M::RoomVariableUpdate);
    EXPECT_EQ(a.results, std::vector<std::string>{"ResultPass"});
}

TEST_F(NetworkManagerTest, RoomVariableSteps) {
    Pair();
    a.inRoom.clear();
    b.inRoom.clear();
    // "GameStarted" false still counts; with "GameResult" in the same update only it runs.
    a->UpdateGameStart(false);
    ASSERT_TRUE(Run([&] { return b.inRoom.size() == 1 && a.inRoom.size() == 1; }));
    EXPECT_EQ(b.inRoom.back(), M::RoomVariableUpdate);
    na.client()->SetRoomVariables(na.client()->LastJoinedRoom(),
                                  {engine::RoomVariable{"GameStarted", {true}}, engine::RoomVariable{"GameResult", {std::string("ResultFail")}}});
    ASSERT_TRUE(Run([&] { return b.inRoom.size() == 2; }));
    EXPECT_TRUE(b.results.empty());
    b->UpdateGameResult("ResultFail");
    ASSERT_TRUE(Run([&] { return a.results.size() == 1 && b.results.size() == 1; }));
    EXPECT_EQ(a.results[0], "ResultFail");
    // Another pair's result does not reach us.
    Connect(c, "Carol");
    c->CreateRoom("Other", 2, "NS5A");
    ASSERT_TRUE(Run([&] { return !c.room.empty(); }));
    c->UpdateGameResult("ResultPass");
    ASSERT_TRUE(Run([&] { return na.GetRoom("Other") && na.GetRoom("Other")->ContainsVariable("GameResult"); }));
    EXPECT_EQ(a.results.size(), 1u);
}

TEST_F(NetworkManagerTest, PublicMessagesEchoSimulationAndNamePrefix) {
    Connect(c, "Carol");
    c->CreateRoom("Solo", 2, "NS5A");
    ASSERT_TRUE(Run([&] { return !c.room.empty(); }));
    c->SendPublicMsg("alone", true);
    c->SimulatePublicMsg("injected");
    ASSERT_EQ(c.publicMsgs, 1);  // handed straight to the handler
    Pair();
    a->SendPublicMsg("hello", true);
    a->SendPublicMsg("plain", false);
    ASSERT_TRUE(Run([&] { return b.publicMsgs == 2; }));
    EXPECT_EQ(std::vector<std::string>(nb.publicMsg.begin(), nb.publicMsg.end()),
              (std::vector<std::string>{"Alice hello", "plain"}));
    // Our own lines come back from the server and are dropped.
    Settle();
    EXPECT_TRUE(na.publicMsg.empty());
    EXPECT_EQ(std::vector<std::string>(nc.publicMsg.begin(), nc.publicMsg.end()), std::vector<std::string>{"injected"});
    // One user in the room: no prefix.
    nb.publicMsg.clear();
    b->LeaveRoom();
    ASSERT_TRUE(Run([&] { return na.curJoinedRoom->userList.size() == 1; }));
    na.client()->Send(engine::room::Type::PublicMessage, engine::room::Object()
                                                             .PutInt("room", na.curJoinedRoom->id)
                                                             .PutText("text", "x")
                                                             .PutObject("params", engine::room::Object().PutBool("AddUserName", true)));
    Settle();
    EXPECT_TRUE(na.publicMsg.empty());  // still our own
}

TEST_F(NetworkManagerTest, StatusAndCriticalQuestion) {
    Pair();
    b->UpdateMuitiMsg(1);
    ASSERT_TRUE(Run([&] { return !a.actions.empty() && !b.actions.empty(); }));
    EXPECT_EQ(na.partnerSce, 1);
    EXPECT_EQ(a.actions.back(), 1);
    EXPECT_EQ(b.actions.back(), 0);  // own change: the partner's unchanged value
    a->UpdateMuitiMsg(1);
    ASSERT_TRUE(Run([&] { return a.actions.size() == 2 && b.actions.size() == 2; }));
    EXPECT_EQ(a.actions.back(), 1);
    EXPECT_EQ(b.actions.back(), 1);

    struct Case {
        int alice, bob, expected;
    } cases[] = {{1, 1, 1}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}};
    a->UpdateCriticalQuestion(cases[0].alice);  // one answer alone: nothing yet
    ASSERT_TRUE(Run([&] { return nb.curJoinedRoom->userList[0]->ContainsVariable("CriticalQuesResult"); }));
    EXPECT_TRUE(a.critical.empty());
    EXPECT_TRUE(b.critical.empty());
    for (auto& k : cases) {
        a->UpdateCriticalQuestion(k.alice);
        Settle();  // loopback: long enough for the write and its echoes
        a.critical.clear();
        b.critical.clear();
        b->UpdateCriticalQuestion(k.bob);
        ASSERT_TRUE(Run([&] { return a.critical.size() == 1 && b.critical.size() == 1; }));
        EXPECT_EQ(a.critical.back(), k.expected) << k.alice << k.bob;
        EXPECT_EQ(b.critical.back(), k.expected) << k.alice << k.bob;
    }
}

TEST_F(NetworkManagerTest, ConnectionLostCarriesTheReason) {
    Pair();
    server->Signal(SIGTERM);
    ASSERT_TRUE(Run([&] { return !a.lost.empty() && !b.lost.empty(); }));
    EXPECT_EQ(a.lost[0], "The room server is shutting down.");
    EXPECT_EQ(a->GetErrorMsg(M::ConnectionLost), "The room server is shutting down.");
    a->KeepClientOnline();  // logged out: nothing sent, nothing breaks
    a->DisconnectFromServer();
}

}  // namespace
}  // namespace wardtest
