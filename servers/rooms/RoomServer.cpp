#include "servers/rooms/RoomServer.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace rooms {

using engine::room::Encode;
using engine::room::List;
using engine::room::Type;
using engine::room::ValidName;
using engine::room::ValidText;
using engine::room::Value;

namespace {

Frame Make(const Message& m) { return std::make_shared<const std::string>(Encode(m)); }

const char* kAdjectives[] = {"Amber", "Brave", "Calm", "Clever", "Bright", "Gentle", "Golden", "Happy", "Jolly", "Kind",
                             "Lucky", "Merry", "Quiet", "Rapid", "Silver", "Steady", "Sunny", "Swift", "Tidy", "Warm"};
const char* kNouns[] = {"Badger", "Cedar", "Comet", "Falcon", "Fern", "Harbor", "Heron", "Lantern", "Maple", "Meadow",
                        "Otter", "Pebble", "Robin", "Sparrow", "Spruce", "Thistle", "Willow", "Wren", "Zephyr", "Orchid"};

bool Primitive(const Value& v) {
    return std::holds_alternative<std::string>(v.v) || std::holds_alternative<std::int32_t>(v.v) ||
           std::holds_alternative<bool>(v.v);
}

}  // namespace

void LogLine(const std::string& json) {
    static std::mutex m;
    std::lock_guard lock(m);
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
        else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else out += static_cast<char>(c);
    }
    return out + "\"";
}

void RoomServer::Log(const std::string& event, const std::string& fields) const {
    if (!o_.log) return;
    LogLine("{\"event\":" + JsonString(event) + (fields.empty() ? "" : "," + fields) + "}");
}

RoomServer::RoomServer(Options options) : o_(std::move(options)) {}
RoomServer::~RoomServer() = default;

int RoomServer::Attach(Peer* peer, double now) {
    int id = nextConn_++;
    Conn& c = conns_[id];
    c.id = id;
    c.peer = peer;
    c.lastActive = now;
    return id;
}

void RoomServer::Send(Conn& c, const Message& m) { Send(c, Make(m)); }
void RoomServer::Send(Conn& c, const Frame& f, bool lobby) {
    if (!c.peer) return;
    ++stats_.framesOut;
    c.peer->Deliver(f, lobby);
}
void RoomServer::ToAllUsers(const Frame& f, const Room* room) {
    for (auto& [id, c] : conns_)
        if (c.user) Send(c, f, !room || c.user->room != room);
}
void RoomServer::ToRoom(const Room& r, const Frame& f) {
    for (User* u : r.users)
        if (auto it = conns_.find(u->conn); it != conns_.end()) Send(it->second, f);
}
void RoomServer::Error(Conn& c, const std::string& text) {
    Send(c, Message{Type::Error, Object().PutText("error", text)});
}

void RoomServer::BadFrame(int conn, const std::string& error, double now) {
    auto it = conns_.find(conn);
    if (it == conns_.end()) return;
    Conn& c = it->second;
    c.lastActive = now;
    ++stats_.badFrames;
    Log("bad_frame", "\"conn\":" + std::to_string(conn) + ",\"remote\":" + JsonString(c.peer->Remote()) +
                         ",\"error\":" + JsonString(error));
    if (++c.badFrames > o_.maxBadFrames) return Drop(conn, "Too many unreadable messages.");
    Error(c, error);
}

void RoomServer::Receive(int conn, const Message& m, double now) {
    auto it = conns_.find(conn);
    if (it == conns_.end()) return;
    Conn& c = it->second;
    c.lastActive = now;
    ++stats_.framesIn;
    const Object& b = m.body;
    if (static_cast<int>(m.type) >= static_cast<int>(Type::LoginOk))
        return BadFrame(conn, "message type " + std::to_string(static_cast<int>(m.type)) + " is sent by servers only", now);
    if (m.type == Type::Login) return Login(c, b);
    if (!c.user) {
        if (m.type == Type::Logout) return Drop(conn, "Logged out.");
        return Error(c, "Log in first.");
    }
    switch (m.type) {
        case Type::JoinRoom: return JoinByName(c, b);
        case Type::LeaveRoom: {
            auto id = b.Int("room");
            if (!c.user->room || (id && *id != c.user->room->id)) return Error(c, "You are not in that room.");
            Send(c, Message{Type::RoomLeft, Object().PutInt("room", c.user->room->id)});
            return Leave(*c.user);
        }
        case Type::SetRoomVariables: return SetRoomVars(c, b);
        case Type::SetUserVariables: return SetUserVars(c, b);
        case Type::PublicMessage: return PublicMessage(c, b);
        case Type::Extension: return Extension(c, b);
        default: return Drop(conn, "Logged out.");  // Logout
    }
}

void RoomServer::Login(Conn& c, const Object& b) {
    auto fail = [&](const std::string& text) { Send(c, Message{Type::LoginError, Object().PutText("error", text)}); };
    if (c.user) return fail("You are already logged in.");
    auto zone = b.Text("zone");
    auto name = b.Text("user");
    if (!zone || *zone != o_.zone) return fail("The zone \"" + zone.value_or("") + "\" does not exist.");
    if (!name) return fail("The user name is empty.");
    if (std::string why = engine::room::UserNameProblem(*name); !why.empty()) return fail(why);
    if (byName_.count(*name)) return fail("The user name \"" + *name + "\" is already logged in.");
    c.user = std::make_unique<User>();
    User& u = *c.user;
    u.id = nextUser_++;
    u.name = *name;
    u.conn = c.id;
    byName_[u.name] = &u;
    Log("login", "\"user\":" + JsonString(u.name) + ",\"id\":" + std::to_string(u.id) + ",\"remote\":" +
                     JsonString(c.peer->Remote()));
    Send(c, Message{Type::LoginOk, Object().PutInt("id", u.id).PutText("user", u.name).PutText("zone", o_.zone)});
    // The rooms of the public groups, in frames that stay well inside the limit. Each login
    // lists every room, so the records are kept encoded and the frames put together from them:
    // { "rooms": list of records }.
    std::string records;
    std::size_t count = 0;
    auto flush = [&] {
        if (!count) return;
        std::string body = std::string("\x00\x01\x05rooms\x05", 9);
        body.push_back(static_cast<char>(count >> 8));
        body.push_back(static_cast<char>(count & 0xFF));
        body += records;
        std::size_t n = body.size() + 2;
        std::string frame{static_cast<char>(n >> 24), static_cast<char>((n >> 16) & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                          static_cast<char>(n & 0xFF), static_cast<char>(engine::room::Version),
                          static_cast<char>(Type::RoomList)};
        Send(c, std::make_shared<const std::string>(frame + body));
        records.clear();
        count = 0;
    };
    for (auto& [id, r] : rooms_) {
        if (r->record.empty()) r->record = engine::room::EncodeObject(RoomRecord(*r, false));
        if (records.size() + r->record.size() > engine::room::MaxFrameBytes / 2 || count >= 200) flush();
        records += r->record;
        ++count;
    }
    flush();
}

RoomServer::Room* RoomServer::FindRoom(int id) {
    auto it = rooms_.find(id);
    return it == rooms_.end() ? nullptr : it->second.get();
}
RoomServer::Room* RoomServer::FindRoom(const std::string& name) {
    auto it = roomsByName_.find(name);
    return it == roomsByName_.end() ? nullptr : it->second;
}

void RoomServer::JoinByName(Conn& c, const Object& b) {
    auto fail = [&](const std::string& text) { Send(c, Message{Type::RoomJoinError, Object().PutText("error", text)}); };
    auto name = b.Text("room");
    Room* r = name ? FindRoom(*name) : nullptr;
    if (!r) return fail("The room \"" + name.value_or("") + "\" does not exist.");
    if (c.user->room == r) return fail("You are already in the room \"" + r->name + "\".");
    if (static_cast<int>(r->users.size()) >= r->maxUsers) return fail("The room \"" + r->name + "\" is full.");
    Join(c, *r);
}

void RoomServer::Join(Conn& c, Room& r) {
    User& u = *c.user;
    if (u.room) {
        Send(c, Message{Type::RoomLeft, Object().PutInt("room", u.room->id)});
        Leave(u);
    }
    Frame entered = Make({Type::UserEntered, Object().PutInt("room", r.id).PutObject("user", UserRecord(u))});
    ToRoom(r, entered);
    r.users.push_back(&u);
    u.room = &r;
    r.record.clear();
    Send(c, Message{Type::RoomJoined, Object().PutObject("room", RoomRecord(r, true))});
    ToAllUsers(Make({Type::UserCount, Object().PutInt("room", r.id).PutInt("count", static_cast<int>(r.users.size()))}), &r);
    Log("join", "\"user\":" + JsonString(u.name) + ",\"room\":" + JsonString(r.name));
}

void RoomServer::Leave(User& u) {
    Room* r = u.room;
    if (!r) return;
    std::erase(r->users, &u);
    u.room = nullptr;
    r->record.clear();
    Log("leave", "\"user\":" + JsonString(u.name) + ",\"room\":" + JsonString(r->name));
    ToRoom(*r, Make({Type::UserLeft, Object().PutInt("room", r->id).PutInt("user", u.id)}));
    if (r->users.empty()) {
        int id = r->id;
        Log("room_removed", "\"room\":" + JsonString(r->name));
        roomsByName_.erase(r->name);
        rooms_.erase(id);
        ToAllUsers(Make({Type::RoomRemoved, Object().PutInt("id", id)}));
        return;
    }
    ToAllUsers(Make({Type::UserCount, Object().PutInt("room", r->id).PutInt("count", static_cast<int>(r->users.size()))}), r);
}

bool RoomServer::CheckVars(Conn& c, const Object* vars, const Object& existing) {
    if (!vars) {
        Error(c, "A variable update needs \"vars\".");
        return false;
    }
    std::size_t total = existing.entries.size();
    for (auto& [k, v] : vars->entries) {
        if (!Primitive(v)) {
            Error(c, "The variable \"" + k + "\" must be text, int or bool.");
            return false;
        }
        if (!existing.Has(k)) ++total;
    }
    if (total > static_cast<std::size_t>(o_.maxVariables)) {
        Error(c, "At most " + std::to_string(o_.maxVariables) + " variables are kept.");
        return false;
    }
    return true;
}

void RoomServer::SetRoomVars(Conn& c, const Object& b) {
    Room* r = c.user->room;
    auto id = b.Int("room");
    if (!r || !id || *id != r->id) return Error(c, "You may only change the variables of the room you are in.");
    const Object* vars = b.Child("vars");
    if (!CheckVars(c, vars, r->vars)) return;
    for (auto& [k, v] : vars->entries) r->vars.Put(k, v);
    r->record.clear();
    // Contract: the rooms of the public groups are kept current on every client.
    ToAllUsers(Make({Type::RoomVariables, Object().PutInt("room", r->id).PutObject("vars", *vars)}), r);
}

void RoomServer::SetUserVars(Conn& c, const Object& b) {
    User& u = *c.user;
    if (auto who = b.Int("user"); who && *who != u.id) return Error(c, "You may only change your own user variables.");
    const Object* vars = b.Child("vars");
    if (!CheckVars(c, vars, u.vars)) return;
    for (auto& [k, v] : vars->entries) u.vars.Put(k, v);
    Frame f = Make({Type::UserVariables,
                    Object().PutInt("room", u.room ? u.room->id : 0).PutInt("user", u.id).PutObject("vars", *vars)});
    if (u.room) ToRoom(*u.room, f);
    else Send(c, f);
}

void RoomServer::PublicMessage(Conn& c, const Object& b) {
    User& u = *c.user;
    auto id = b.Int("room");
    auto text = b.Text("text");
    if (!u.room || !id || *id != u.room->id) return Error(c, "You may only send messages to the room you are in.");
    if (!text) return Error(c, "A public message needs \"text\".");
    Object params;
    if (const Object* p = b.Child("params")) {
        for (auto& [k, v] : p->entries)
            if (!Primitive(v)) return Error(c, "Message parameters must be text, int or bool.");
        params = *p;
    }
    // The sender is the connection's user, whatever the message says.
    ToRoom(*u.room, Make({Type::PublicMessageOut, Object()
                                                      .PutInt("room", u.room->id)
                                                      .PutInt("sender", u.id)
                                                      .PutText("name", u.name)
                                                      .PutText("text", *text)
                                                      .PutObject("params", std::move(params))}));
}

void RoomServer::Extension(Conn& c, const Object& b) {
    auto cmd = b.Text("cmd");
    static const Object empty;
    const Object* params = b.Child("params");
    if (!params) params = &empty;
    if (cmd == "getroomname") {
        Send(c, Message{Type::ExtensionResponse,
                        Object().PutText("cmd", "getroomname").PutObject("params", Object().PutText("room_name", FreshRoomName()))});
        return;
    }
    if (cmd == "CreateCustomRoom") return CreateCustomRoom(c, *params);
    Error(c, "Unknown command \"" + cmd.value_or("") + "\".");
}

void RoomServer::CreateCustomRoom(Conn& c, const Object& p) {
    auto fail = [&](const std::string& text) { Send(c, Message{Type::RoomCreateError, Object().PutText("error", text)}); };
    auto name = p.Text("RoomName");
    auto max = p.Int("MaxUser");
    auto group = p.Text("GroupId");
    if (!name || !ValidName(*name)) return fail("The room name must be 1 to 32 characters without control characters.");
    if (!group || std::find(o_.groups.begin(), o_.groups.end(), *group) == o_.groups.end())
        return fail("Rooms can only be made in the groups NS5A and NS5B.");
    if (!max || *max != 2) return fail("A room is for exactly 2 users.");
    if (FindRoom(*name)) return fail("A room named \"" + *name + "\" already exists.");
    auto room = std::make_unique<Room>();
    Room& r = *room;
    r.id = nextRoom_++;
    r.name = *name;
    r.group = *group;
    r.maxUsers = *max;
    roomsByName_[r.name] = &r;
    rooms_[r.id] = std::move(room);
    proposed_.erase(r.name);
    Log("room_created", "\"room\":" + JsonString(r.name) + ",\"group\":" + JsonString(r.group) + ",\"by\":" +
                            JsonString(c.user->name));
    ToAllUsers(Make({Type::RoomAdded, Object().PutObject("room", RoomRecord(r, false))}));
    Join(c, r);
}

std::string RoomServer::FreshRoomName() {
    std::uniform_int_distribution<int> adj(0, 19), noun(0, 19), num(1, 99);
    std::string name;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        name = std::string(kAdjectives[adj(rng_)]) + " " + kNouns[noun(rng_)] + " " + std::to_string(num(rng_));
        if (!FindRoom(name) && !proposed_.count(name)) break;
    }
    // Remembered so that two students asking at once are not offered the same name.
    proposed_.insert(name);
    proposedOrder_.push_back(name);
    if (proposedOrder_.size() > 4096) {
        proposed_.erase(proposedOrder_.front());
        proposedOrder_.erase(proposedOrder_.begin());
    }
    return name;
}

Object RoomServer::UserRecord(const User& u) {
    return Object().PutInt("id", u.id).PutText("name", u.name).PutObject("vars", u.vars);
}

Object RoomServer::RoomRecord(const Room& r, bool withUsers) const {
    Object o;
    o.PutInt("id", r.id)
        .PutText("name", r.name)
        .PutText("group", r.group)
        .PutInt("max", r.maxUsers)
        .PutInt("count", static_cast<int>(r.users.size()))
        .PutObject("vars", r.vars);
    if (withUsers) {
        List users;
        for (User* u : r.users) users.push_back(UserRecord(*u));
        o.PutList("users", std::move(users));
    }
    return o;
}

void RoomServer::Drop(int conn, const std::string& reason) {
    auto it = conns_.find(conn);
    if (it == conns_.end()) return;
    Conn& c = it->second;
    Send(c, Message{Type::Bye, Object().PutText("reason", reason)});
    Peer* peer = c.peer;
    c.peer = nullptr;
    Log("drop", "\"conn\":" + std::to_string(conn) + ",\"reason\":" + JsonString(reason));
    Detach(conn);
    if (peer) peer->Close();
}

void RoomServer::Detach(int conn) {
    auto it = conns_.find(conn);
    if (it == conns_.end()) return;
    std::unique_ptr<User> u = std::move(it->second.user);
    conns_.erase(it);
    if (!u) return;
    byName_.erase(u->name);
    Log("logout", "\"user\":" + JsonString(u->name));
    Leave(*u);
}

void RoomServer::Tick(double now) {
    std::vector<int> idle;
    for (auto& [id, c] : conns_)
        if (now - c.lastActive > o_.idleSeconds) idle.push_back(id);
    for (int id : idle) Drop(id, "Nothing was heard from you for " + std::to_string(static_cast<int>(o_.idleSeconds)) + " seconds.");
}

void RoomServer::CloseAll(const std::string& reason) {
    std::vector<int> ids;
    for (auto& [id, c] : conns_) ids.push_back(id);
    for (int id : ids) Drop(id, reason);
}

RoomServer::Stats RoomServer::stats() const {
    stats_.connections = conns_.size();
    stats_.users = byName_.size();
    stats_.rooms = rooms_.size();
    return stats_;
}

}  // namespace rooms
