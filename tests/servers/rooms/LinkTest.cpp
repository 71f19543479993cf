// The room client against the real server: login, the extension commands, rooms known to every
// client, variables and messages to the right users, leaving, the server's checks, the tunnel,
// idle clients and shutdown.
#include <signal.h>

#include <fstream>
#include <sstream>

#include "RoomsTest.h"
#include "servers/courseware/DevCertificates.h"

namespace wardtest {
namespace {

using engine::RoomEventType;
using engine::RoomVariable;
using engine::room::Object;

// Drives room clients through a live server process and checks what their recorded events and
// their own view of rooms and users say afterwards. A test logs recorders in, sends requests
// through a recorder's c and waits with Until for the event or state that answers them, since
// replies arrive later. A recorder connected by hand instead of through LogIn must be put in
// clients first. Checks that something did not happen come after a wait for some other, permitted
// result, so a stray event had time to show up. Where a false request is needed, tests build the
// messages themselves with Send or over a RawLink. IdleTest differs in the arguments its server
// starts with.
class LinkTest : public RoomsTest {};

TEST_F(LinkTest, LoginRefusesTakenNamesAndOtherZones) {
    Recorder a, b, c;
    LogIn(a, "Alice");
    clients.push_back(&b);
    clients.push_back(&c);
    b.c.Connect(server->Options());
    c.c.Connect(server->Options());
    // Both links must be up before Login is called. Waiting for the two together also keeps the
    // refusals below independent of which one connects first.
    ASSERT_TRUE(Until([&] { return b.c.IsConnected() && c.c.IsConnected(); }));
    b.c.Login("Alice", "", "kelvra");
    c.c.Login("Bob", "", "elsewhere");
    // The two refusals have different causes: b asks for a name in use in the right zone, c for a
    // free name in a zone the server does not have.
    ASSERT_TRUE(Until([&] { return b.Count(RoomEventType::LoginError) && c.Count(RoomEventType::LoginError); }));
    EXPECT_EQ(b.Last(RoomEventType::LoginError)->errorMessage, "The user name \"Alice\" is already logged in.");
    EXPECT_EQ(c.Last(RoomEventType::LoginError)->errorMessage, "The zone \"elsewhere\" does not exist.");
    // The name is free again once its owner has gone.
    a.c.Disconnect();
    // The disconnect and the new login travel on different connections, so the server may see the
    // login first and refuse it again. The condition therefore sends the login anew on each pass
    // until MySelf is set. b starts with one refusal, and no more logins are sent once three have
    // come back.
    ASSERT_TRUE(Until([&] {
        if (b.c.MySelf()) return true;
        if (b.Count(RoomEventType::LoginError) < 3) b.c.Login("Alice", "", "kelvra");
        return false;
    }, 5));
}

// User names count characters, not bytes, so a name in any script gets the same 32; a refusal
// says why.
TEST_F(LinkTest, UserNamesAreCountedInCharacters) {
    // Each character here takes three bytes in UTF-8, so the accepted name of 32 characters is 96
    // bytes long. A limit counted in bytes would refuse it.
    std::string cjk32, cjk33 = "\xE6\x9D\x8E";
    for (int i = 0; i < 32; ++i) cjk32 += "\xE6\x9D\x8E";
    // One character plus the 32 just built gives 33, one over the limit. The ASCII case below is
    // also 33 long, so both must give the same number in the error text.
    cjk33 += cjk32;
    Recorder ok;
    LogIn(ok, cjk32);
    EXPECT_EQ(ok.c.MySelf()->name, cjk32);
    struct Case {
        std::string name, error;
    } cases[] = {
        {cjk33, "The user name is 33 characters long; at most 32 are allowed."},
        {std::string(33, 'a'), "The user name is 33 characters long; at most 32 are allowed."},
        {"", "The user name is empty."},
        {"Ann\tLee", "The user name holds control characters."},
    };
    // Each refused name gets its own connection, so an error left over from one case cannot
    // satisfy the wait of the next.
    for (const Case& c : cases) {
        Recorder r;
        clients.push_back(&r);
        r.c.Connect(server->Options());
        ASSERT_TRUE(Until([&] { return r.c.IsConnected(); }));
        r.c.Login(c.name, "", "kelvra");
        ASSERT_TRUE(Until([&] { return r.Count(RoomEventType::LoginError) > 0; })) << c.error;
        EXPECT_EQ(r.Last(RoomEventType::LoginError)->errorMessage, c.error);
        // r is destroyed at the end of this pass, so its pointer has to leave the list before
        // then. It was the last one added, which is why pop_back removes the right entry.
        clients.pop_back();
    }
}

// Follows two rooms in different groups through the views of three clients: one made the first
// room, one logged in after it existed, and one sits in the other room throughout.
TEST_F(LinkTest, RoomsOfBothGroupsAreKnownToEveryClientWithCurrentCounts) {
    Recorder a, b, c;
    LogIn(a, "Alice");
    a.c.SendExtension("getroomname", {});
    ASSERT_TRUE(Until([&] { return a.Count(RoomEventType::ExtensionResponse) > 0; }));
    auto* reply = a.Last(RoomEventType::ExtensionResponse);
    EXPECT_EQ(reply->cmd, "getroomname");
    // The name is copied out and then used for a real room, so the server's suggestion must pass
    // its own check for new rooms as well as ValidName.
    std::string name = reply->params.Text("room_name").value_or("");
    EXPECT_TRUE(engine::room::ValidName(name)) << name;
    Create(a, name, "NS5A");
    LogIn(b, "Bob");  // logs in after the room was made: learns it from the list
    LogIn(c, "Carol");
    Create(c, "Other room", "NS5B");
    ASSERT_TRUE(Until([&] { return b.c.GetRoomListFromGroup("NS5B").size() == 1; }));
    // The size is asserted, not just expected, because the next lines index element 0 of the list.
    ASSERT_EQ(b.c.GetRoomListFromGroup("NS5A").size(), 1u);
    EXPECT_EQ(b.c.GetRoomListFromGroup("NS5A")[0]->name, name);
    EXPECT_EQ(b.c.GetRoomListFromGroup("NS5A")[0]->userCount, 1);
    Join(b, name);
    ASSERT_TRUE(Until([&] {
        // Carol is in another room and still has to see the count go from 1 to 2. Each client
        // learns of it separately, so her view and Alice's are both waited for.
        return c.c.GetRoomByName(name) && c.c.GetRoomByName(name)->userCount == 2 && a.c.JoinedRoom()->userCount == 2;
    }));
    // Both users are in the joined room's list, in the order they came.
    ASSERT_EQ(b.c.JoinedRoom()->userList.size(), 2u);
    EXPECT_EQ(b.c.JoinedRoom()->userList[0]->name, "Alice");
    EXPECT_TRUE(b.c.JoinedRoom()->userList[1]->isItMe);
    // Alice's user list is waited for on its own: that her userCount has reached 2 does not prove
    // that Bob's entry is already in the list.
    ASSERT_TRUE(Until([&] { return a.c.JoinedRoom()->userList.size() == 2; }));

    // The full room refuses a third; an empty room goes away.
    c.c.JoinRoom(name);
    // Carol tries this while still in "Other room". The refusal must not cost her that place,
    // which the LeaveRoom below depends on.
    ASSERT_TRUE(Until([&] { return c.Count(RoomEventType::RoomJoinError) > 0; }));
    EXPECT_EQ(c.Last(RoomEventType::RoomJoinError)->errorMessage, "The room \"" + name + "\" is full.");
    c.c.LeaveRoom();
    // Carol was alone in "Other room", so the group becomes empty only if her refused join left
    // her there and her leaving then removed the room.
    ASSERT_TRUE(Until([&] { return a.c.GetRoomListFromGroup("NS5B").empty(); }));
    EXPECT_GE(a.Count(RoomEventType::RoomRemove), 1);
}

// Sends the extension command directly with one bad field at a time and expects the matching text,
// then checks that none of the attempts made a room or moved Alice.
TEST_F(LinkTest, CreateCustomRoomRefusesWhatTheLobbyNeverAsksFor) {
    Recorder a;
    LogIn(a, "Alice");
    Create(a, "Taken");
    struct Case {
        // Each case spoils one field and keeps the others valid, so the error text shows which
        // check refused it. An absent MaxUser is answered like a wrong one, and a RoomName sent as
        // a number like an empty one.
        Object params;
        const char* error;
    } cases[] = {
        {Object().PutText("RoomName", "R1").PutInt("MaxUser", 2).PutText("GroupId", "NS1A"),
         "Rooms can only be made in the groups NS5A and NS5B."},
        {Object().PutText("RoomName", "R2").PutInt("MaxUser", 3).PutText("GroupId", "NS5A"), "A room is for exactly 2 users."},
        {Object().PutText("RoomName", "R3").PutText("GroupId", "NS5B"), "A room is for exactly 2 users."},
        {Object().PutText("RoomName", "Taken").PutInt("MaxUser", 2).PutText("GroupId", "NS5B"),
         "A room named \"Taken\" already exists."},
        {Object().PutText("RoomName", "").PutInt("MaxUser", 2).PutText("GroupId", "NS5B"),
         "The room name must be 1 to 32 characters without control characters."},
        {Object().PutInt("RoomName", 5).PutInt("MaxUser", 2).PutText("GroupId", "NS5B"),
         "The room name must be 1 to 32 characters without control characters."},
    };
    for (auto& k : cases) {
        // Errors add up in the recorder over the cases. Comparing with the count from before the
        // request keeps an earlier refusal from passing for the answer to this one.
        int before = a.Count(RoomEventType::RoomCreationError);
        a.c.SendExtension("CreateCustomRoom", k.params);
        ASSERT_TRUE(Until([&] { return a.Count(RoomEventType::RoomCreationError) > before; })) << k.error;
        EXPECT_EQ(a.Last(RoomEventType::RoomCreationError)->errorMessage, k.error);
    }
    // Six refused requests must leave the room count at 1, with Alice still in the room she made
    // first.
    EXPECT_EQ(a.c.RoomCount(), 1u);
    EXPECT_EQ(a.c.JoinedRoom()->name, "Taken");
}

// Uses a pair in one room and an outsider in another to separate what stays inside a room from
// what is announced to everybody.
TEST_F(LinkTest, VariablesAndMessagesReachTheRightUsers) {
    Recorder a, b, outsider;
    LogIn(a, "Alice");
    LogIn(b, "Bob");
    LogIn(outsider, "Olga");
    Create(a, "Ward 1");
    Join(b, "Ward 1");
    Create(outsider, "Ward 2");

    a.c.SetUserVariables({RoomVariable{"Status", {std::int32_t{3}}}});
    // The writer hears of its own change too, so both sides are waited for. The same update must
    // then name Alice on both, with isItMe false for Bob and true for her.
    ASSERT_TRUE(Until([&] { return b.Count(RoomEventType::UserVariablesUpdate) > 0 && a.Count(RoomEventType::UserVariablesUpdate) > 0; }));
    auto* seen = b.Last(RoomEventType::UserVariablesUpdate);
    EXPECT_EQ(seen->user->name, "Alice");
    EXPECT_FALSE(seen->user->isItMe);
    EXPECT_EQ(seen->changedVars, std::vector<std::string>{"Status"});
    EXPECT_EQ(seen->user->GetVariable("Status")->GetIntValue(), 3);
    EXPECT_TRUE(a.Last(RoomEventType::UserVariablesUpdate)->user->isItMe);  // the writer included

    a.c.SetRoomVariables(a.c.JoinedRoom(), {RoomVariable{"GameStarted", {true}}});
    Object params;
    params.PutBool("AddUserName", true);
    b.c.SendPublicMessage("hello", b.c.JoinedRoom(), params);
    // The variable and the line come from different connections, so their order is open and all
    // three arrivals are awaited together.
    ASSERT_TRUE(Until([&] { return a.Count(RoomEventType::PublicMessage) && b.Count(RoomEventType::PublicMessage) &&
                                   outsider.Count(RoomEventType::RoomVariablesUpdate); }));
    auto* msg = a.Last(RoomEventType::PublicMessage);
    EXPECT_EQ(msg->message, "hello");
    EXPECT_EQ(msg->user->name, "Bob");
    EXPECT_EQ(msg->params.Bool("AddUserName"), true);
    EXPECT_TRUE(b.Last(RoomEventType::PublicMessage)->user->isItMe);  // the sender gets its echo
    // Room variables of a public room reach everyone; user variables and lines only the room.
    EXPECT_TRUE(outsider.c.GetRoomByName("Ward 1")->GetVariable("GameStarted")->GetBoolValue());
    // Alice wrote Status before GameStarted, and both members had already seen it. The outsider
    // has GameStarted by now, so a wrongly spread Status update would have had time to reach it.
    EXPECT_EQ(outsider.Count(RoomEventType::UserVariablesUpdate), 0);
    EXPECT_EQ(outsider.Count(RoomEventType::PublicMessage), 0);

    // Leaving: the other one sees the count drop and no longer gets the leaver's writes.
    b.c.LeaveRoom();
    // There is no wait here: the client forgets its joined room as soon as LeaveRoom is called,
    // while LastJoinedRoom goes on naming it.
    EXPECT_EQ(b.c.JoinedRoom(), nullptr);
    EXPECT_EQ(b.c.LastJoinedRoom()->name, "Ward 1");
    ASSERT_TRUE(Until([&] { return a.c.JoinedRoom()->userCount == 1; }));
    EXPECT_EQ(a.c.JoinedRoom()->userList.size(), 1u);
    EXPECT_EQ(a.Last(RoomEventType::UserCountChange)->room->name, "Ward 1");
    int before = a.Count(RoomEventType::UserVariablesUpdate);
    b.c.SetUserVariables({RoomVariable{"Status", {std::int32_t{9}}}});
    // Bob is in no room now but still gets the update for his own write, which proves the server
    // has handled it. Until then his last such event is Alice's with Status 3, so the condition
    // has a value to read and turns true only at 9.
    ASSERT_TRUE(Until([&] { return b.Last(RoomEventType::UserVariablesUpdate)->user->GetVariable("Status")->GetIntValue() == 9; }));
    EXPECT_EQ(a.Count(RoomEventType::UserVariablesUpdate), before);
}

// Sends messages whose fields claim another user or a room the sender is not in, and checks that
// the server goes by the connection they came in on.
TEST_F(LinkTest, ServerTrustsOnlyTheConnectionForWhoIsAsking) {
    Recorder a, b, c;
    LogIn(a, "Alice");
    LogIn(b, "Bob");
    LogIn(c, "Carol");
    Create(a, "Ward 1");
    Join(b, "Ward 1");
    Create(c, "Ward 2");
    // Rooms are announced to every client, so Carol holds a valid object and id for a room she
    // never entered. Knowing the id must not be enough to write there.
    auto ward1 = c.c.GetRoomByName("Ward 1");
    ASSERT_TRUE(ward1);
    int aliceId = a.c.MySelf()->id;

    // Carol writes into a room she is not in, and as Alice; and claims to be Alice in a line.
    c.c.SetRoomVariables(ward1, {RoomVariable{"GameResult", {std::string("ResultPass")}}});
    // The extra "user" field names Alice. If the server heeded it, Status 7 would turn up on
    // Alice, which is checked at the end.
    c.c.Send(engine::room::Type::SetUserVariables,
             Object().PutInt("user", aliceId).PutObject("vars", Object().PutInt("Status", 7)));
    c.c.Send(engine::room::Type::PublicMessage,
             Object().PutInt("room", ward1->id).PutText("text", "from Alice").PutInt("sender", aliceId));
    // Bob really is in the room, so his line must go through, but with the false sender and name
    // ignored. It also gives Alice one line to wait for.
    b.c.Send(engine::room::Type::PublicMessage,
             Object().PutInt("room", ward1->id).PutText("text", "mine").PutInt("sender", aliceId).PutText("name", "Alice"));
    ASSERT_TRUE(Until([&] { return a.Count(RoomEventType::PublicMessage) > 0; }));
    auto* msg = a.Last(RoomEventType::PublicMessage);
    EXPECT_EQ(msg->message, "mine");
    EXPECT_EQ(msg->user->name, "Bob");  // the server stamps the sender
    // Nothing Carol asked for happened.
    a.c.SetUserVariables({RoomVariable{"empty", {std::string()}}});
    // One more write from Alice that has to reach Bob gives any late effect of Carol's requests
    // time to show before the checks below.
    ASSERT_TRUE(Until([&] { return b.Count(RoomEventType::UserVariablesUpdate) > 0; }));
    EXPECT_EQ(a.Count(RoomEventType::PublicMessage), 1);
    EXPECT_FALSE(a.c.JoinedRoom()->ContainsVariable("GameResult"));
    EXPECT_FALSE(a.c.MySelf()->ContainsVariable("Status"));
    std::string out = server->Output();
    // A wait of zero only asks for the state: -1 means the server has not exited, so the false
    // messages did not bring it down.
    EXPECT_EQ(server->Wait(0), -1) << out;
}

// A write aimed at another room must land nowhere: not in that room, not in the writer's own,
// and no update for either reaches anyone; the writer is told why.
TEST_F(LinkTest, RoomVariablesForAnotherRoomAreRefusedAndLandNowhere) {
    Recorder a, b, lobby;
    LogIn(a, "Alice");
    LogIn(b, "Bob");
    LogIn(lobby, "Lobby");  // in no room: hears every room's news
    Create(a, "Ward 1");
    Join(b, "Ward 1");
    const int ward1 = a.c.JoinedRoom()->id;
    // Carol speaks the wire protocol by hand, so her write goes out exactly as built and the
    // server's answers can be read one message at a time.
    RawLink carol(server->port(), server->caFile().string());
    ASSERT_TRUE(carol.Write(engine::room::Encode({engine::room::Type::Login, Object().PutText("zone", "kelvra").PutText("user", "Carol")})));
    ASSERT_TRUE(carol.ReadUntil(engine::room::Type::LoginOk));
    ASSERT_TRUE(carol.Write(engine::room::Encode({engine::room::Type::Extension, Object().PutText("cmd", "CreateCustomRoom").PutObject(
        "params", Object().PutText("RoomName", "Ward 2").PutInt("MaxUser", 2).PutText("GroupId", "NS5A"))})));
    Object joined;
    // Making a room also puts its maker in it, so RoomJoined arrives without a join request. It
    // carries the id needed for the permitted write later.
    ASSERT_TRUE(carol.ReadUntil(engine::room::Type::RoomJoined, &joined));
    const int ward2 = joined.Child("room")->Int("id").value_or(0);
    ASSERT_TRUE(Until([&] { return lobby.c.GetRoomByName("Ward 2") != nullptr; }));
    std::vector<Recorder*> everyone{&a, &b, &lobby};
    std::vector<int> updates;
    // The counts are taken before Carol writes, so the later checks measure only what her two
    // writes caused.
    for (auto* r : everyone) updates.push_back(r->Count(RoomEventType::RoomVariablesUpdate));

    auto setVars = [&](int room, Object vars) {
        return carol.Write(engine::room::Encode(
            {engine::room::Type::SetRoomVariables, Object().PutInt("room", room).PutObject("vars", std::move(vars))}));
    };
    // Carol is in Ward 2, so this write to Ward 1 must be answered with an error instead of an
    // update.
    ASSERT_TRUE(setVars(ward1, Object().PutText("GameResult", "ResultPass")));
    Object err;
    ASSERT_TRUE(carol.ReadUntil(engine::room::Type::Error, &err)) << server->Output();
    EXPECT_EQ(err.Text("error"), "You may only change the variables of the room you are in.");
    // A write to her own room afterwards is the first and only update anyone gets.
    ASSERT_TRUE(setVars(ward2, Object().PutInt("Marker", 1)));
    Object own;
    // Both writes use one link, the refused one first. Had it landed in Ward 2, its update would
    // be read here ahead of Marker, so the exact comparison of room and vars below would fail.
    ASSERT_TRUE(carol.ReadUntil(engine::room::Type::RoomVariables, &own));
    EXPECT_EQ(own.Int("room"), ward2);
    EXPECT_EQ(*own.Child("vars"), Object().PutInt("Marker", 1));
    // Waits for at least one new update for each recorder. The exact number is checked only after
    // the pause that follows, since a second update could still be on its way.
    ASSERT_TRUE(Until([&] {
        for (std::size_t i = 0; i < everyone.size(); ++i)
            if (everyone[i]->Count(RoomEventType::RoomVariablesUpdate) <= updates[i]) return false;
        return true;
    }));
    Until([] { return false; }, 0.3);  // anything else in flight arrives meanwhile
    for (std::size_t i = 0; i < everyone.size(); ++i) {
        // Exactly one more than before: a recorder that stood at 0 must now be at 1, and its last
        // event must be Marker in Ward 2.
        EXPECT_EQ(everyone[i]->Count(RoomEventType::RoomVariablesUpdate), updates[i] + 1) << i;
        auto* e = everyone[i]->Last(RoomEventType::RoomVariablesUpdate);
        EXPECT_EQ(e->room->name, "Ward 2") << i;
        EXPECT_EQ(e->changedVars, std::vector<std::string>{"Marker"}) << i;
    }
    EXPECT_FALSE(a.c.JoinedRoom()->ContainsVariable("GameResult"));
    EXPECT_FALSE(lobby.c.GetRoomByName("Ward 1")->ContainsVariable("GameResult"));
    EXPECT_FALSE(lobby.c.GetRoomByName("Ward 2")->ContainsVariable("GameResult"));
    // As the server keeps them: a newcomer's room list.
    Recorder late;
    // Late was not there for any update, so what it knows about the rooms comes from the server's
    // own state and not from events a client might have missed. Marker shows that variables are
    // part of that list.
    LogIn(late, "Late");
    ASSERT_TRUE(late.c.GetRoomByName("Ward 1") && late.c.GetRoomByName("Ward 2"));
    EXPECT_FALSE(late.c.GetRoomByName("Ward 1")->ContainsVariable("GameResult"));
    EXPECT_FALSE(late.c.GetRoomByName("Ward 2")->ContainsVariable("GameResult"));
    EXPECT_TRUE(late.c.GetRoomByName("Ward 2")->ContainsVariable("Marker"));
}

TEST_F(LinkTest, TunnelAloneCarriesTheSameConversation) {
    auto o = server->Options();
    // With nothing answering on the direct port, the client has to fall back to the tunnel, which
    // must be tried exactly once.
    o.port = ClosedPort();
    Recorder a, b;
    LogIn(a, "Alice", o);
    EXPECT_TRUE(a.c.UsingTunnel());
    EXPECT_EQ(a.Count(RoomEventType::ConnectionAttemptHttp), 1);
    LogIn(b, "Bob");  // direct
    EXPECT_FALSE(b.c.UsingTunnel());
    Create(a, "Tunnel room");
    Join(b, "Tunnel room");
    b.c.SetUserVariables({RoomVariable{"Status", {std::int32_t{1}}}});
    a.c.SendPublicMessage("over http", a.c.JoinedRoom(), {});
    // One write goes from the direct client to the tunnelled one and one the other way, so both
    // directions across the two transports are covered.
    ASSERT_TRUE(Until([&] { return a.Count(RoomEventType::UserVariablesUpdate) && b.Count(RoomEventType::PublicMessage); }));
    EXPECT_EQ(b.Last(RoomEventType::PublicMessage)->message, "over http");
    std::string health;
    ASSERT_EQ(HttpsGet("localhost", server->httpPort(), server->caFile().string(), "/healthz", &health), 200);
    // The server counts the tunnelled user like the direct one, which makes two.
    EXPECT_NE(health.find("\"users\":2"), std::string::npos) << health;
}

// --dev on both servers with one data directory: the courseware's --dev code finds the room
// server's CA and certificate and keeps them, so the app's one CA file serves both.
TEST_F(LinkTest, DevCertificatesAreTheCoursewaresOwn) {
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    // Both files are read before Ensure runs, so the comparison afterwards shows whether it
    // replaced them.
    std::string ca = read(server->caFile()), cert = read(SharedDataDir() / "dev-server.pem");
    // A file that cannot be opened reads as an empty string, and two empty strings would compare
    // equal, so the CA must have content for the check to mean anything.
    ASSERT_FALSE(ca.empty());
    auto d = courseware::DevCertificates::Ensure(SharedDataDir());
    EXPECT_EQ(d.caFile, server->caFile());
    EXPECT_EQ(read(d.caFile), ca);
    EXPECT_EQ(read(d.certFile), cert);
    Recorder a;
    LogIn(a, "Alice");  // still trusted with that CA file
}

// Runs three failing connects on one client: first with both ports closed, then twice without a CA
// file. Each must end in a Connection event with success false and a text naming the kind of
// failure.
TEST_F(LinkTest, ConnectFailsWithATextWhenNeitherPortAnswers) {
    auto o = server->Options();
    o.port = ClosedPort();
    o.httpPort = ClosedPort();
    Recorder a;
    clients.push_back(&a);
    a.c.Connect(o);
    ASSERT_TRUE(Until([&] { return a.Count(RoomEventType::Connection) > 0; }));
    EXPECT_FALSE(a.Last(RoomEventType::Connection)->success);
    EXPECT_NE(a.Last(RoomEventType::Connection)->errorMessage.find("not successful"), std::string::npos);
    // A client that does not trust the server's CA does not get through either, on the direct
    // port or over the tunnel alone.
    for (bool tunnel : {false, true}) {
        o = server->Options();
        o.caFile.clear();
        o.useHttpTunnel = tunnel;
        // Closing the direct port makes the second pass depend on the tunnel, so its TLS error has
        // to come from there.
        if (tunnel) o.port = ClosedPort();
        // The failure of the previous attempt is still recorded. Without clearing it the wait
        // would end at once and the checks would read the old event.
        a.events.clear();
        a.c.Connect(o);
        ASSERT_TRUE(Until([&] { return a.Count(RoomEventType::Connection) > 0; })) << tunnel;
        EXPECT_FALSE(a.Last(RoomEventType::Connection)->success) << tunnel;
        EXPECT_NE(a.Last(RoomEventType::Connection)->errorMessage.find("TLS"), std::string::npos)
            << a.Last(RoomEventType::Connection)->errorMessage;
    }
}

// Has its own fixture because the idle limit is given when the server starts, so it cannot be
// changed from inside a test.
class IdleTest : public RoomsTest {
protected:
    void SetUp() override { StartServer({"--idle-timeout", "2"}); }
};

TEST_F(IdleTest, SilentClientIsDroppedOneThatWritesStays) {
    Recorder quiet, chatty;
    LogIn(quiet, "Quiet");
    LogIn(chatty, "Chatty");
    auto start = std::chrono::steady_clock::now();
    auto last = start;
    // The condition also does work: while waiting for Quiet to be dropped it makes Chatty write
    // whenever more than 700 ms have passed. That gap has to stay well below the idle limit, or
    // Chatty would be dropped too.
    ASSERT_TRUE(Until([&] {
        if (std::chrono::steady_clock::now() - last > std::chrono::milliseconds(700)) {
            chatty.c.SetUserVariables({RoomVariable{"empty", {std::string()}}});
            last = std::chrono::steady_clock::now();
        }
        return quiet.Count(RoomEventType::ConnectionLost) > 0;
    }, 8));
    EXPECT_NE(quiet.Last(RoomEventType::ConnectionLost)->errorMessage.find("Nothing was heard from you"), std::string::npos);
    // Chatty logged in just after Quiet, so only its writes can explain why it is still connected
    // once Quiet has been dropped for silence.
    EXPECT_TRUE(chatty.c.IsConnected());
    EXPECT_EQ(chatty.Count(RoomEventType::ConnectionLost), 0);
}

TEST_F(LinkTest, SigtermSaysGoodbyeToEveryClientAndExitsCleanly) {
    auto o = server->Options();
    // The closed direct port forces the second client onto the tunnel, so the goodbye is checked
    // on both transports.
    o.port = ClosedPort();
    Recorder direct, tunnel;
    LogIn(direct, "Direct");
    LogIn(tunnel, "Tunnel", o);
    server->Signal(SIGTERM);
    ASSERT_TRUE(Until([&] { return direct.Count(RoomEventType::ConnectionLost) && tunnel.Count(RoomEventType::ConnectionLost); }));
    // The text must be the server's own reason. A client that merely noticed a broken connection
    // could not report it.
    EXPECT_EQ(direct.Last(RoomEventType::ConnectionLost)->errorMessage, "The room server is shutting down.");
    EXPECT_EQ(tunnel.Last(RoomEventType::ConnectionLost)->errorMessage, "The room server is shutting down.");
    // Allows up to ten seconds for the exit and requires code 0. The output is searched only
    // afterwards, when the line about stopping must have been written.
    EXPECT_EQ(server->Wait(10), 0) << server->Output();
    EXPECT_NE(server->Output().find("\"event\":\"stopped\""), std::string::npos);
}

}  // namespace
}  // namespace wardtest
