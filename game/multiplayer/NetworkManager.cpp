/*
 * Owns one RoomClient, passes the game's requests to it and turns its answers into the manager's
 * own events. Initialize makes the client and binds the handlers; ConnectToServer starts an
 * attempt, OnConnection follows it with the login, and OnLogin or OnLoginError reports how that
 * ended. Requests made without a client do nothing, except that ConnectToServer creates one.
 * Failure handlers store their text in errorMessage before they raise an event, so a subscriber
 * can fetch it with GetErrorMsg. Events about a room are checked against curJoinedRoom and the
 * client's current room before they reach the game.
 */
#include "game/multiplayer/NetworkManager.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/Constants.h"
#include "game/core/ManagerCenter.h"

namespace ward {

using engine::Log;
using engine::RoomEvent;
using engine::RoomEventType;
using engine::RoomVariable;
using Msg = Enums::NetworkMsg;
namespace NK = Constants::NetworkKey;

NetworkManager::NetworkManager() = default;
NetworkManager::~NetworkManager() {
    if (client_) {
        // Listeners go first, because they hold a pointer to this object and disconnecting could
        // otherwise call into it during destruction.
        client_->RemoveAllEventListeners();
        client_->Disconnect();
    }
}

void NetworkManager::Initialize() {
    if (client_) {
        // Silences the old client before it is closed, so its disconnect is not reported as a lost
        // connection of the new one.
        client_->RemoveAllEventListeners();
        if (client_->IsConnected()) client_->Disconnect();
        client_.reset();  // also stops an attempt still under way
    }
    // The room belonged to the old client. Queued lines, error texts, the partner's progress and
    // the remembered name are left as they are.
    curJoinedRoom.reset();
    client_ = std::make_unique<engine::RoomClient>();
    // Wraps a member function as a listener. The lambda keeps the raw pointer to this manager,
    // which is why the destructor and Initialize detach listeners before letting a client go.
    auto on = [this](RoomEventType t, void (NetworkManager::*m)(const RoomEvent&)) {
        client_->AddEventListener(t, [this, m](const RoomEvent& e) { (this->*m)(e); });
    };
    on(RoomEventType::Connection, &NetworkManager::OnConnection);
    on(RoomEventType::ConnectionLost, &NetworkManager::OnConnectionLost);
    client_->AddEventListener(RoomEventType::ConnectionAttemptHttp,
                              [](const RoomEvent&) { Log::Info("room server: trying the HTTP tunnel"); });
    on(RoomEventType::Login, &NetworkManager::OnLogin);
    on(RoomEventType::LoginError, &NetworkManager::OnLoginError);
    client_->AddEventListener(RoomEventType::Logout, [](const RoomEvent&) {});
    on(RoomEventType::RoomJoin, &NetworkManager::OnRoomJoin);
    on(RoomEventType::RoomJoinError, &NetworkManager::OnRoomJoinError);
    client_->AddEventListener(RoomEventType::RoomAdd, [](const RoomEvent& e) {
        Log::Info("room server: room \"{}\" added", e.room ? e.room->name : "");
    });
    client_->AddEventListener(RoomEventType::RoomRemove, [](const RoomEvent& e) {
        Log::Info("room server: room \"{}\" removed", e.room ? e.room->name : "");
    });
    on(RoomEventType::RoomCreationError, &NetworkManager::OnRoomCreationError);
    on(RoomEventType::UserCountChange, &NetworkManager::OnUserCountChange);
    on(RoomEventType::RoomVariablesUpdate, &NetworkManager::OnRoomVariablesUpdate);
    on(RoomEventType::PublicMessage, &NetworkManager::OnPublicMessage);
    on(RoomEventType::UserVariablesUpdate, &NetworkManager::OnUserVariablesUpdate);
    on(RoomEventType::ExtensionResponse, &NetworkManager::OnExtensionResponse);
}

void NetworkManager::ConnectToServer() {
    if (!client_) Initialize();
    if (client_->IsConnected()) {
        // Already connected: success is raised at once, without a new login, so subscribers run
        // before this call returns. They must therefore subscribe before calling ConnectToServer.
        OnLoginEvent.Raise(Msg::LoginSuccess);
        return;
    }
    engine::RoomConnectOptions o;
    // With an engine, its platform settings overwrite the stored ports; without one, the ports
    // keep their earlier values and the host stays at the option's default.
    if (engine::Engine* e = ManagerCenter::currentEngine()) {
        const auto& s = e->Service<engine::Platform>().settings();
        o.host = s.roomHost;
        port = s.roomPort;
        httpPort = s.roomHttpPort;
        o.caFile = s.caFile;
    }
    o.port = port;
    o.httpPort = httpPort;
    o.zone = zoneName;
    o.useHttpTunnel = true;
    o.pollIntervalMs = 500;
    // The outcome is not known here; it arrives later in OnConnection, during ProcessEvent.
    client_->Connect(o);
}

void NetworkManager::LoginToServer(const std::string& id, const std::string& pss) {
    if (client_) client_->Login(id, pss, zoneName);
}

void NetworkManager::ProcessEvent() {
    // A partner who leaves is gone from the list before any event tells of it.
    RememberPartner();
    if (client_) client_->ProcessEvents();
}

void NetworkManager::KeepClientOnline() {
    // MySelf is checked as well as the connection, since a connected client may not have logged in
    // yet.
    if (!client_ || !client_->IsConnected() || !client_->MySelf()) {
        Log::Debug("room server: no keep-alive, not logged in");
        return;
    }
    // Writing this user variable is the keep-alive itself: what counts is that a request goes out,
    // not what it holds.
    client_->SetUserVariables({RoomVariable{"empty", {std::string()}}});
}

void NetworkManager::DisconnectFromServer() {
    if (!client_ || !client_->IsConnected()) return;
    // Detached first, so a disconnect the game asked for does not raise OnConnectLost. The client
    // object stays, now without listeners, and ConnectToServer binds none to an existing client,
    // so call Initialize before connecting again.
    client_->RemoveAllEventListeners();
    client_->Disconnect();
}

void NetworkManager::RemoveListener() {
    if (!client_) return;
    // Walks the event types by number, which relies on the enum running from 0 to
    // RoomEventTypeCount - 1 without gaps.
    for (int t = 0; t < engine::RoomEventTypeCount; ++t) client_->RemoveEventListener(static_cast<RoomEventType>(t));
}

std::shared_ptr<engine::RoomUser> NetworkManager::GetMySelf() const { return client_ ? client_->MySelf() : nullptr; }

// Without a client this gives an empty list, which a caller cannot tell from a group that has no
// rooms.
std::vector<std::shared_ptr<engine::RoomInfo>> NetworkManager::GetRoomList(const std::string& groupId) const {
    return client_ ? client_->GetRoomListFromGroup(groupId) : std::vector<std::shared_ptr<engine::RoomInfo>>{};
}
std::shared_ptr<engine::RoomInfo> NetworkManager::GetRoom(const std::string& roomName) const {
    return client_ ? client_->GetRoomByName(roomName) : nullptr;
}

void NetworkManager::CreateRoom(const std::string& roomName, std::int16_t maxUser, const std::string& groupId) {
    if (!client_) return;
    // Room creation goes through a server extension as named parameters, not through a room call
    // of the client. A refusal comes back in OnRoomCreationError.
    engine::room::Object p;
    p.PutText(std::string(NK::RoomName), roomName)
        .PutInt(std::string(NK::RoomUserNum), maxUser)
        .PutText(std::string(NK::RoomGroupId), groupId);
    client_->SendExtension(std::string(NK::CreateRoomRequest), p);
}
void NetworkManager::JoinRoom(const std::string& roomName) {
    if (client_) client_->JoinRoom(roomName);
}
void NetworkManager::LeaveRoom() {
    RememberPartner();  // leaving empties the list; graphs still ask for the name afterwards
    if (client_) client_->LeaveRoom();
}
// The answer comes back under the same command name in OnExtensionResponse, so the two strings
// must stay equal.
void NetworkManager::GetRoomNameRequest() {
    if (client_) client_->SendExtension("getroomname", {});
}

std::string NetworkManager::GetAnotherUserName() const {
    if (!curJoinedRoom) {
        Log::Warn("room server: no partner name, no room joined");
        return "";
    }
    // The live user list takes precedence over the remembered name. The first user who is not this
    // device is taken, which is unambiguous only with two users in the room.
    for (auto& u : curJoinedRoom->userList)
        if (!u->isItMe) return u->name;
    return lastPartnerName_;
}

bool NetworkManager::PartnerGone() const {
    // After this device has left, the list says nothing about the partner, so the answer is false
    // and not "gone".
    if (!InRoom(curJoinedRoom)) return false;
    for (auto& u : curJoinedRoom->userList)
        if (!u->isItMe) return false;
    return true;
}

// Leaves the stored name alone when no partner is in the list; that is how the name survives a
// departure. OnRoomJoin is the place that clears it.
void NetworkManager::RememberPartner() {
    if (!curJoinedRoom) return;
    for (auto& u : curJoinedRoom->userList)
        if (!u->isItMe) {
            lastPartnerName_ = u->name;
            return;
        }
}

void NetworkManager::UpdateGameStart(bool gameStart) {
    if (client_) client_->SetRoomVariables(client_->LastJoinedRoom(), {RoomVariable{std::string(NK::GameStarted), {gameStart}}});
}
void NetworkManager::UpdateGameResult(const std::string& status) {
    if (client_) client_->SetRoomVariables(client_->LastJoinedRoom(), {RoomVariable{std::string(NK::GameResult), {status}}});
}
void NetworkManager::UpdateMuitiMsg(int sceNum) {
    // Arrives at the partner in OnUserVariablesUpdate, which stores it as partnerSce.
    if (client_) client_->SetUserVariables({RoomVariable{std::string(NK::MultiPlayerStatus), {std::int32_t{sceNum}}}});
}
void NetworkManager::AnnounceFinished() {
    if (client_) client_->SetUserVariables({RoomVariable{std::string(NK::GameFinished), {true}}});
}
void NetworkManager::UpdateCriticalQuestion(int result) {
    if (client_) client_->SetUserVariables({RoomVariable{std::string(NK::CriticalQuesResult), {std::int32_t{result}}}});
}
void NetworkManager::SendPublicMsg(const std::string& msg, bool addUserName) {
    if (!client_) return;
    engine::room::Object p;
    // Only the wish for a name prefix is sent; the receiver's OnPublicMessage puts the name in
    // front of the text.
    p.PutBool(std::string(NK::PM_AddUserName), addUserName);
    client_->SendPublicMessage(msg, client_->LastJoinedRoom(), p);
}
void NetworkManager::SendExtension(const std::string& cmd, const engine::room::Object& params) {
    if (client_) client_->SendExtension(cmd, params);
}

// Shows a line on this device as if a partner had sent it, by feeding a made-up event to
// OnPublicMessage; nothing is sent to the server.
void NetworkManager::SimulatePublicMsg(const std::string& msg) {
    auto me = GetMySelf();
    if (!me) {
        Log::Warn("room server: \"{}\" not shown, not logged in", msg);
        return;
    }
    RoomEvent e{RoomEventType::PublicMessage};
    // A new user object is filled instead of changing the client's own. It must say isItMe =
    // false, or OnPublicMessage would drop the line as an echo.
    e.user = std::make_shared<engine::RoomUser>();
    e.user->id = me->id;
    e.user->name = me->name;
    e.user->isItMe = false;
    e.message = msg;
    e.room = curJoinedRoom;
    e.params.PutBool(std::string(NK::PM_AddUserName), false);
    OnPublicMessage(e);
}

std::string NetworkManager::GetErrorMsg(Msg msg) {
    auto it = errorMessage.find(msg);
    if (it == errorMessage.end()) return "";
    // Moved out and then erased, so each text can be read once: after a failed login the first
    // call returns the reason and a second one returns "".
    std::string text = std::move(it->second);
    errorMessage.erase(it);
    return text;
}

// ---- handlers, inside ProcessEvent ----

void NetworkManager::OnConnection(const RoomEvent& e) {
    if (e.success) {
        // Login follows a successful connection by itself, so loginName has to be set before
        // ConnectToServer is called. No connection event is raised for success; subscribers hear
        // of it through OnLoginEvent.
        LoginToServer(loginName, "");
        return;
    }
    errorMessage[Msg::ConnectServerFail] = e.errorMessage;
    OnConnectionEvent.Raise(Msg::ConnectServerFail);
}

void NetworkManager::OnConnectionLost(const RoomEvent& e) {
    errorMessage[Msg::ConnectionLost] = e.errorMessage;
    // The text is both stored and passed along, so a subscriber need not call GetErrorMsg; if none
    // does, the entry stays until the next loss replaces it.
    OnConnectLost.Raise(e.errorMessage);
}

void NetworkManager::OnLogin(const RoomEvent&) { OnLoginEvent.Raise(Msg::LoginSuccess); }

void NetworkManager::OnLoginError(const RoomEvent& e) {
    errorMessage[Msg::LoginFail] = e.errorMessage;
    OnLoginEvent.Raise(Msg::LoginFail);
}

void NetworkManager::OnRoomJoin(const RoomEvent& e) {
    curJoinedRoom = e.room;
    // Cleared before RememberPartner, which keeps an old name when it finds nobody. Joining an
    // empty room thus gives "", and joining one where a partner already sits gives that partner's
    // name.
    lastPartnerName_.clear();
    partnerFinished = false;
    RememberPartner();
    OnRoomEvent.Raise(Msg::JoinRoomSuccess);
}

void NetworkManager::OnRoomJoinError(const RoomEvent& e) {
    errorMessage[Msg::JoinRoomFail] = e.errorMessage;
    OnRoomEvent.Raise(Msg::JoinRoomFail);
}

void NetworkManager::OnRoomCreationError(const RoomEvent& e) {
    errorMessage[Msg::CreateRoomFail] = e.errorMessage;
    OnRoomEvent.Raise(Msg::CreateRoomFail);
}

bool NetworkManager::InRoom(const std::shared_ptr<engine::RoomInfo>& room) const {
    // Compares pointers, not names. curJoinedRoom alone would not do, as it is kept after leaving,
    // so the client must also report the same room as currently joined.
    return room && curJoinedRoom && room == curJoinedRoom && client_ && client_->JoinedRoom() == room;
}

void NetworkManager::OnUserCountChange(const RoomEvent& e) {
    if (!InRoom(e.room)) return;
    RememberPartner();
    // Judged by the resulting count, not by the direction of the change: 1 means the partner left,
    // 2 or more that someone entered.
    OnInRoomEvent.Raise(e.userCount < 2 ? Msg::UserExitRoom : Msg::UserEnterRoom);
}

void NetworkManager::OnRoomVariablesUpdate(const RoomEvent& e) {
    auto changed = [&](std::string_view n) {
        for (auto& c : e.changedVars)
            if (c == n) return true;
        return false;
    };
    if (!e.room) return;
    if (changed(NK::GameStarted)) {
        // The variable must still exist, so its removal raises nothing. The return below holds in
        // either case, so a game result changed in the same event is not looked at.
        if (InRoom(e.room) && e.room->ContainsVariable(NK::GameStarted)) OnInRoomEvent.Raise(Msg::RoomVariableUpdate);
        return;
    }
    // Another pair's result must not steer this device's graph: only the room we are in.
    if (changed(NK::GameResult) && OnGameResultEvent.Count() > 0 && InRoom(e.room)) {
        // The pointer is null when the variable was removed, and then no result is raised.
        if (const RoomVariable* v = e.room->GetVariable(NK::GameResult)) OnGameResultEvent.Raise(v->GetStringValue());
    }
}

void NetworkManager::OnPublicMessage(const RoomEvent& e) {
    if (!e.user) return;
    if (e.user->isItMe) return;  // the server echoes our own lines
    std::string text = e.message;
    // The prefix needs the sender's flag and more than one user in the joined room. For instance,
    // "Hi" from Ann becomes "Ann Hi", and stays "Hi" when the flag is false or absent.
    if (e.params.Bool(NK::PM_AddUserName).value_or(false) && curJoinedRoom && curJoinedRoom->userList.size() > 1)
        text = e.user->name + " " + text;
    // Queued before the event, which carries no text: subscribers take the line from publicMsg.
    publicMsg.push_back(std::move(text));
    OnPublicMsgEvent.Raise();
}

void NetworkManager::OnUserVariablesUpdate(const RoomEvent& e) {
    if (!e.user) return;
    auto changed = [&](std::string_view n) {
        for (auto& c : e.changedVars)
            if (c == n) return true;
        return false;
    };
    // Done for a change of any variable, since each such event is another chance to catch the name
    // while the partner is listed.
    RememberPartner();
    if (changed(NK::GameFinished) && !e.user->isItMe) {
        const RoomVariable* v = e.user->GetVariable(NK::GameFinished);
        // A removed variable counts as not finished.
        partnerFinished = v && v->GetBoolValue();
    }
    if (changed(NK::MultiPlayerStatus)) {
        if (!e.user->isItMe) {
            if (const RoomVariable* v = e.user->GetVariable(NK::MultiPlayerStatus)) partnerSce = v->GetIntValue();
        }
        // Raised for our own updates too, with the partner's unchanged value: if the partner is at
        // 3 and we report 5, subscribers get 3.
        OnActionUpdateEvent.Raise(partnerSce);
        return;
    }
    if (changed(NK::CriticalQuesResult)) {
        auto room = client_ ? client_->LastJoinedRoom() : nullptr;
        // The two answers are read from the first two list entries, so a shorter list must be
        // turned away before indexing.
        if (!room || room->userList.size() < 2) {
            Log::Warn("room server: critical-question answer with fewer than two users in the room");
            return;
        }
        const RoomVariable* a = room->userList[0]->GetVariable(NK::CriticalQuesResult);
        const RoomVariable* b = room->userList[1]->GetVariable(NK::CriticalQuesResult);
        // Until both users have answered, nothing is raised; the second answer brings another
        // event that gets past this point.
        if (!a || !b) return;
        // Both must have answered 1: (1, 1) gives 1, while (1, 0) or (0, 0) gives 0.
        OnCriticalQuestion.Raise(a->GetIntValue() == 1 && b->GetIntValue() == 1 ? 1 : 0);
    }
}

void NetworkManager::OnExtensionResponse(const RoomEvent& e) {
    if (e.cmd != "getroomname") return;
    auto name = e.params.Text("room_name");
    if (!name) {
        Log::Warn("room server: \"getroomname\" answered without a \"room_name\" text");
        return;
    }
    OnGetRoomName.Raise(*name);
}

}  // namespace ward
