#pragma once
// The one place the game talks to the room server through: wraps the room-server client, turns
// its sixteen events into the game's ten own events, and keeps the little two-player state that
// outlives a scene (partner's progress, queued partner lines, last error texts, login name).
// Every handler and every own event runs inside ProcessEvent, on the main thread.
// The connection operations are virtual so that a test can stand in for the server.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/RoomClient.h"
#include "engine/scene/Event.h"
#include "game/core/Enums.h"

namespace ward {

class NetworkManager {
public:
    NetworkManager();
    virtual ~NetworkManager();

    // The partner's latest progress counter (its "Status").
    int partnerSce = 0;
    // The last error text per kind of failure; GetErrorMsg takes it.
    std::map<Enums::NetworkMsg, std::string> errorMessage;
    // Partner lines waiting to be shown, oldest first.
    std::deque<std::string> publicMsg;
    // True once the student has chosen a two-player scenario.
    bool usingNetwork = false;
    std::string loginName;
    // The room of the latest room-joined event; kept after leaving it (in-room events are only
    // raised while the client is still in it).
    std::shared_ptr<engine::RoomInfo> curJoinedRoom;
    // The partner announced the end of its game (AnnounceFinished) before leaving; cleared
    // when a room is joined.
    bool partnerFinished = false;

    engine::Event<Enums::NetworkMsg> OnLoginEvent;
    engine::Event<Enums::NetworkMsg> OnConnectionEvent;
    engine::Event<> OnPublicMsgEvent;
    engine::Event<int> OnCriticalQuestion;
    engine::Event<int> OnActionUpdateEvent;
    engine::Event<std::string> OnGameResultEvent;
    engine::Event<Enums::NetworkMsg> OnRoomEvent;
    engine::Event<Enums::NetworkMsg> OnInRoomEvent;
    engine::Event<std::string> OnGetRoomName;
    engine::Event<std::string> OnConnectLost;

    // Connection.
    virtual void Initialize();
    virtual void ConnectToServer();
    virtual void LoginToServer(const std::string& id, const std::string& pss);
    // Delivers the room server's queued events; every handler runs inside this call.
    virtual void ProcessEvent();
    virtual void KeepClientOnline();
    virtual void DisconnectFromServer();
    void RemoveListener();
    std::shared_ptr<engine::RoomUser> GetMySelf() const;

    // Rooms.
    std::vector<std::shared_ptr<engine::RoomInfo>> GetRoomList(const std::string& groupId) const;
    std::shared_ptr<engine::RoomInfo> GetRoom(const std::string& roomName) const;
    virtual void CreateRoom(const std::string& roomName, std::int16_t maxUser, const std::string& groupId);
    virtual void JoinRoom(const std::string& roomName);
    virtual void LeaveRoom();
    virtual void GetRoomNameRequest();
    // The partner in the room; after the partner or this device left, the last partner's name,
    // until the next room is joined.
    std::string GetAnotherUserName() const;
    // True while this device is still in the room it joined last and no partner is in it.
    bool PartnerGone() const;

    // In-room state and messages.
    void UpdateGameStart(bool gameStart);
    void UpdateGameResult(const std::string& status);
    void UpdateMuitiMsg(int sceNum);
    void UpdateCriticalQuestion(int result);
    void SendPublicMsg(const std::string& msg, bool addUserName);
    // Tells the partner this device reached the end of the game (its user variable
    // "GameFinished"), so that its leaving is not taken for a partner dropping out.
    void AnnounceFinished();
    void SendExtension(const std::string& cmd, const engine::room::Object& params);
    void SimulatePublicMsg(const std::string& msg);
    std::string GetErrorMsg(Enums::NetworkMsg msg);

    // The client itself (null before Initialize), for tests and tools.
    engine::RoomClient* client() const { return client_.get(); }

private:
    void OnConnection(const engine::RoomEvent& e);
    void OnConnectionLost(const engine::RoomEvent& e);
    void OnLogin(const engine::RoomEvent& e);
    void OnLoginError(const engine::RoomEvent& e);
    void OnRoomJoin(const engine::RoomEvent& e);
    void OnRoomJoinError(const engine::RoomEvent& e);
    void OnRoomCreationError(const engine::RoomEvent& e);
    void OnUserCountChange(const engine::RoomEvent& e);
    void OnRoomVariablesUpdate(const engine::RoomEvent& e);
    void OnPublicMessage(const engine::RoomEvent& e);
    void OnUserVariablesUpdate(const engine::RoomEvent& e);
    void OnExtensionResponse(const engine::RoomEvent& e);
    // True while the client is still in `room` (and it is the room joined last).
    bool InRoom(const std::shared_ptr<engine::RoomInfo>& room) const;
    // Keeps the partner's name while it can still be seen in the room's user list.
    void RememberPartner();

    std::string lastPartnerName_;

    // Replaced by Initialize.
    std::unique_ptr<engine::RoomClient> client_;
    int httpPort = 8080;
    std::string zoneName = "kelvra";
    int port = 9090;
};

}  // namespace ward
