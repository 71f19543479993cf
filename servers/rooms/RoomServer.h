#pragma once
// The rooms themselves: zone, room groups, rooms, room and user variables, public messages and
// the two extension commands, with the checks a server must make of what a client asks. Knows
// nothing of sockets: the network layer hands it decoded messages per connection and it answers
// through Peer. Single-threaded: everything runs on the network layer's one thread.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/RoomProtocol.h"
#include "servers/common/JsonLog.h"

namespace rooms {

using engine::room::Message;
using engine::room::Object;
using Frame = std::shared_ptr<const std::string>;

class Peer {
public:
    virtual ~Peer() = default;
    // `lobby`: news of other rooms, which may wait a moment to leave with more of its kind.
    virtual void Deliver(const Frame& frame, bool lobby) = 0;
    // Sends what is queued, then closes. The server forgets the peer at this call.
    virtual void Close() = 0;
    virtual std::string Remote() const = 0;
};

class RoomServer {
public:
    struct Options {
        std::string zone = "kelvra";
        std::vector<std::string> groups{"NS5A", "NS5B"};
        double idleSeconds = 30;   // a connection that sends nothing for this long is dropped
        int maxVariables = 16;     // per room and per user
        int maxBadFrames = 50;     // per connection, then it is closed
        bool log = true;           // JSON lines on standard output
    };
    struct Stats {
        std::size_t connections = 0, users = 0, rooms = 0;
        std::uint64_t framesIn = 0, framesOut = 0, badFrames = 0;
        std::uint64_t logins = 0, loginErrors = 0, errors = 0, drops = 0;
        std::uint64_t tooLong = 0;        // public messages refused: too long once the sender is added
        std::uint64_t framesRefused = 0;  // frames the server would have made over the limits (a fault)
        std::uint64_t handlerErrors = 0;  // handlers that threw (a fault)
    };

    explicit RoomServer(Options options);
    ~RoomServer();

    int Attach(Peer* peer, double now);
    // Never throws: a handler's fault is logged and the sender gets an Error.
    void Receive(int conn, const Message& m, double now);
    // A refused frame: an Error, or the Bye once the connection has sent too many. `fatal`:
    // the stream cannot go on (a frame too large to read past), so the Bye comes now.
    void BadFrame(int conn, const std::string& error, double now, bool fatal = false);
    // Bye with `reason`, then the peer is closed and forgotten.
    void Drop(int conn, const std::string& reason);
    // The connection is gone (the peer must not be used any more).
    void Detach(int conn);
    // Drops idle connections.
    void Tick(double now);
    // Says goodbye to everyone (shutdown).
    void CloseAll(const std::string& reason);
    Stats stats() const;

private:
    struct Room;
    struct User {
        int id = 0;
        std::string name;
        int conn = 0;
        Room* room = nullptr;
        Object vars;
    };
    struct Room {
        int id = 0;
        std::string name, group;
        int maxUsers = 2;
        Object vars;
        std::vector<User*> users;
        std::string record;  // its lobby record, encoded; empty once it changes
    };
    struct Conn {
        int id = 0;
        Peer* peer = nullptr;
        std::unique_ptr<User> user;
        double lastActive = 0;
        int badFrames = 0;
    };

    void Send(Conn& c, const Message& m);
    void Send(Conn& c, const Frame& f, bool lobby = false);
    // To everyone logged in: lobby news, except for the users of `room`, for whom it is news of
    // their own room.
    void ToAllUsers(const Frame& f, const Room* room = nullptr);
    void ToRoom(const Room& r, const Frame& f);
    void Error(Conn& c, const std::string& text);
    void Handle(int conn, const Message& m, double now);

    void Login(Conn& c, const Object& b);
    void Join(Conn& c, Room& r);
    void JoinByName(Conn& c, const Object& b);
    void Leave(User& u);
    void SetRoomVars(Conn& c, const Object& b);
    void SetUserVars(Conn& c, const Object& b);
    void PublicMessage(Conn& c, const Object& b);
    void Extension(Conn& c, const Object& b);
    void CreateCustomRoom(Conn& c, const Object& params);
    std::string FreshRoomName();
    // A variable update: names valid, values text/int/bool, the total within the limit.
    bool CheckVars(Conn& c, const Object* vars, const Object& existing);
    static bool FlatParams(const Object& params);
    static constexpr std::size_t kVarsBudget = (engine::room::MaxFrameBytes - 1024) / 3;

    Object RoomRecord(const Room& r, bool withUsers) const;
    static Object UserRecord(const User& u);
    Room* FindRoom(int id);
    Room* FindRoom(const std::string& name);
    void Log(const servers::JsonLine& line) const;
    // Logs and returns null (sent to no one) instead of throwing when a frame breaks the limits.
    Frame Make(const Message& m) const;

    Options o_;
    std::map<int, Conn> conns_;
    std::unordered_map<std::string, User*> byName_;
    std::map<int, std::unique_ptr<Room>> rooms_;
    std::unordered_map<std::string, Room*> roomsByName_;
    std::set<std::string> proposed_;  // names handed out by "getroomname", kept a while
    std::vector<std::string> proposedOrder_;
    int nextConn_ = 1, nextUser_ = 1, nextRoom_ = 1;
    std::mt19937 rng_{std::random_device{}()};
    mutable Stats stats_;
};

}  // namespace rooms
