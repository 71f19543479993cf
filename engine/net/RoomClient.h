#pragma once
// The room-server client: keeps the connection (RoomTransport), a local model of the rooms,
// users and variables, and a queue of the server's events. The transport's thread only queues;
// ProcessEvents() applies what arrived to the model and calls the listeners, on the caller's
// (main) thread, so the model and the listeners need no locks.
//   RoomClient c;  c.AddEventListener(RoomEventType::Login, fn);  c.Connect(options);
//   each physics step: c.ProcessEvents();
// Requests sent while not connected are dropped.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/RoomProtocol.h"
#include "engine/net/RoomTransport.h"

namespace engine {

struct RoomVariable {
    std::string name;
    room::Value value;
    bool IsBool() const { return std::holds_alternative<bool>(value.v); }
    bool IsInt() const { return std::holds_alternative<std::int32_t>(value.v); }
    bool IsText() const { return std::holds_alternative<std::string>(value.v); }
    bool GetBoolValue() const;      // false for another type
    std::int32_t GetIntValue() const;  // 0 for another type
    std::string GetStringValue() const;  // "" for another type
};

struct RoomUser {
    int id = 0;
    std::string name;
    bool isItMe = false;
    std::vector<RoomVariable> variables;

    bool ContainsVariable(std::string_view name) const { return GetVariable(name) != nullptr; }
    const RoomVariable* GetVariable(std::string_view name) const;
    void SetVariable(RoomVariable v);
};

struct RoomInfo {
    int id = 0;
    std::string name;
    std::string groupId;
    int maxUsers = 0;
    int userCount = 0;
    std::vector<RoomVariable> variables;
    // Known for the room this client is in; empty for the others.
    std::vector<std::shared_ptr<RoomUser>> userList;

    bool ContainsVariable(std::string_view name) const { return GetVariable(name) != nullptr; }
    const RoomVariable* GetVariable(std::string_view name) const;
    void SetVariable(RoomVariable v);
    std::shared_ptr<RoomUser> GetUserById(int id) const;
};

// The sixteen events a client raises.
enum class RoomEventType {
    Connection, ConnectionLost, ConnectionAttemptHttp, Login, LoginError, Logout, RoomJoin, RoomJoinError,
    RoomAdd, RoomRemove, RoomCreationError, UserCountChange, RoomVariablesUpdate, PublicMessage,
    UserVariablesUpdate, ExtensionResponse
};
inline constexpr int RoomEventTypeCount = 16;
const char* RoomEventName(RoomEventType t);

struct RoomEvent {
    RoomEvent() = default;
    RoomEvent(RoomEventType t, bool ok = false) : type(t), success(ok) {}
    RoomEventType type{};
    bool success = false;              // Connection
    std::string errorMessage;          // Connection (failed), *Error, ConnectionLost (the reason)
    std::shared_ptr<RoomInfo> room;    // room events, PublicMessage, UserVariablesUpdate (the joined room)
    std::shared_ptr<RoomUser> user;    // Login (me), UserVariablesUpdate, PublicMessage (the sender)
    int userCount = 0;                 // UserCountChange
    std::vector<std::string> changedVars;
    std::string message;               // PublicMessage
    std::string cmd;                   // ExtensionResponse
    room::Object params;               // PublicMessage, ExtensionResponse
};

struct RoomConnectOptions : room::TransportOptions {
    std::string zone;
};

class RoomClient : private room::TransportEvents {
public:
    using Listener = std::function<void(const RoomEvent&)>;

    RoomClient();
    ~RoomClient() override;
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    void AddEventListener(RoomEventType type, Listener listener);
    void RemoveEventListener(RoomEventType type);
    void RemoveAllEventListeners();
    bool HasListener(RoomEventType type) const;

    // Starts connecting; the outcome comes as a Connection event.
    void Connect(const RoomConnectOptions& options);
    bool IsConnected() const { return connected_; }
    bool IsConnecting() const { return transport_ && !connected_; }
    bool UsingTunnel() const { return tunnel_; }
    // Closes at once; no event follows, and what was queued is forgotten.
    void Disconnect();

    // Delivers every event that arrived since the last call.
    void ProcessEvents();
    // Hands an event straight to its listener, as if the server had sent it.
    void Dispatch(const RoomEvent& e);
    // Reads `bytes` as if the server had sent them (for tools and the fuzz target); what is
    // whole is queued for the next ProcessEvents.
    void Feed(std::string_view bytes);

    // Requests.
    void Login(const std::string& user, const std::string& password, const std::string& zone);
    void JoinRoom(const std::string& roomName);
    void LeaveRoom();  // the room joined last
    void SetRoomVariables(const std::shared_ptr<RoomInfo>& room, const std::vector<RoomVariable>& vars);
    void SetUserVariables(const std::vector<RoomVariable>& vars);
    void SendPublicMessage(const std::string& text, const std::shared_ptr<RoomInfo>& room, const room::Object& params);
    void SendExtension(const std::string& cmd, const room::Object& params);
    void Send(room::Type type, const room::Object& body);  // any request, for tests and tools

    // The local model.
    std::shared_ptr<RoomUser> MySelf() const { return me_; }
    std::shared_ptr<RoomInfo> LastJoinedRoom() const { return lastJoined_; }
    // The room this client is in now; null after leaving it.
    std::shared_ptr<RoomInfo> JoinedRoom() const { return joined_; }
    std::vector<std::shared_ptr<RoomInfo>> GetRoomListFromGroup(const std::string& groupId) const;
    std::shared_ptr<RoomInfo> GetRoomByName(const std::string& name) const;
    std::shared_ptr<RoomInfo> GetRoomById(int id) const;
    std::size_t RoomCount() const { return rooms_.size(); }
    // Frames the server sent that could not be read (they are logged and dropped).
    int BadFrames() const { return badFrames_; }

private:
    struct Incoming {
        enum Kind { Connected, ConnectFailed, TunnelAttempt, Frame, Bad, Closed } kind;
        bool tunnel = false;
        std::string text;
        room::Message message;
    };
    void OnConnected(bool tunnel) override;
    void OnConnectFailed(const std::string& error) override;
    void OnTunnelAttempt() override;
    void OnFrame(room::Message message) override;
    void OnBadFrame(const std::string& error) override;
    void OnClosed(const std::string& reason) override;
    void Push(Incoming in);

    void Apply(Incoming& in, std::vector<RoomEvent>& out);
    void ApplyFrame(const room::Message& m, std::vector<RoomEvent>& out);
    std::shared_ptr<RoomInfo> ReadRoom(const room::Object& o, bool withUsers);
    std::shared_ptr<RoomUser> ReadUser(const room::Object& o);
    void ForgetModel();

    std::unique_ptr<room::Transport> transport_;
    std::string zone_;
    bool connected_ = false, tunnel_ = false;
    std::mutex mutex_;
    std::deque<Incoming> queue_;
    std::string byeReason_;  // what the server said before closing
    std::map<RoomEventType, Listener> listeners_;

    std::shared_ptr<RoomUser> me_;
    std::map<int, std::shared_ptr<RoomInfo>> rooms_;  // by id, in the order the server made them
    std::shared_ptr<RoomInfo> joined_, lastJoined_;
    int badFrames_ = 0;
};

}  // namespace engine
