/*
 * Turns each decoded client message into changes to connections, users and rooms, and into frames
 * handed to the peers. Attach opens a connection, Receive passes its messages through Handle to
 * one handler per request, and Drop or Detach ends it. A connection must log in before its other
 * requests count, since the handlers behind that check read its user without testing it. The
 * connection owns its user and the server owns the rooms, while the name indexes and member lists
 * hold bare pointers, so Leave and Detach must clear those before the object goes. Broadcasts are
 * encoded once and the same frame is shared by its receivers.
 */
#include "servers/rooms/RoomServer.h"

#include <algorithm>
#include <stdexcept>

#include "servers/common/JsonLog.h"

namespace rooms {

using engine::room::Encode;
using engine::room::List;
using engine::room::Type;
using engine::room::ValidName;
using engine::room::ValidText;
using engine::room::Value;

namespace {

using servers::JsonLine;

// A frame, or null when it would break the protocol's limits (Encode throws then).
Frame TryMake(const Message& m, std::string* error = nullptr) {
    // Only the length error is turned into null; another exception goes on to the caller, and
    // during a request it ends in Receive.
    try {
        return std::make_shared<const std::string>(Encode(m));
    } catch (const std::length_error& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

// What a client sent, quoted in a reply: short enough that the reply stays within the text
// limit, cut on a character boundary.
std::string Quote(const std::string& text) {
    // The limit counts bytes, not characters. If a three-byte UTF-8 character fills bytes 63 to
    // 65, byte 64 is a continuation byte, so n steps back to 63 and the whole character is left
    // out. Without the step back the reply would hold broken UTF-8.
    constexpr std::size_t kMax = 64;
    if (text.size() <= kMax) return "\"" + text + "\"";
    std::size_t n = kMax;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return "\"" + text.substr(0, n) + "…\"";
}

// The bytes a text, int or bool entry takes in a frame.
std::size_t EntryBytes(const std::string& key, const Value& v) {
    // One byte for the key's length, the key, then one byte for the value's type. The key "ready"
    // with a bool takes 1 + 5 + 1 + 1 = 8 bytes, with an int 11, and with the text "yes" 12, as
    // text has a two-byte length of its own. CheckVars relies on these sums matching the encoding.
    std::size_t n = 1 + key.size() + 1;
    if (auto* t = std::get_if<std::string>(&v.v)) return n + 2 + t->size();
    if (std::holds_alternative<std::int32_t>(v.v)) return n + 4;
    return n + 1;
}

// FreshRoomName draws its index from 0 to 19, so both lists must keep 20 entries or that range
// must change with them.
const char* kAdjectives[] = {"Amber", "Brave", "Calm", "Clever", "Bright", "Gentle", "Golden", "Happy", "Jolly", "Kind",
                             "Lucky", "Merry", "Quiet", "Rapid", "Silver", "Steady", "Sunny", "Swift", "Tidy", "Warm"};
const char* kNouns[] = {"Badger", "Cedar", "Comet", "Falcon", "Fern", "Harbor", "Heron", "Lantern", "Maple", "Meadow",
                        "Otter", "Pebble", "Robin", "Sparrow", "Spruce", "Thistle", "Willow", "Wren", "Zephyr", "Orchid"};

// Objects and lists are the values refused here. EntryBytes counts whatever is neither text nor
// int as a bool, so CheckVars must ask this first.
bool Primitive(const Value& v) {
    return std::holds_alternative<std::string>(v.v) || std::holds_alternative<std::int32_t>(v.v) ||
           std::holds_alternative<bool>(v.v);
}

}  // namespace

void RoomServer::Log(const JsonLine& line) const {
    if (o_.log) line.Write();
}

// For frames the server expects to fit: a refusal is counted and logged, and the null result is
// ignored by Send, ToRoom and ToAllUsers. PublicMessage calls TryMake instead, because there the
// length is the client's doing and the client must be told.
Frame RoomServer::Make(const Message& m) const {
    std::string error;
    Frame f = TryMake(m, &error);
    if (!f) {
        ++stats_.framesRefused;
        Log(JsonLine("frame_refused").Add("type", static_cast<int>(m.type)).Add("error", error));
    }
    return f;
}

RoomServer::RoomServer(Options options) : o_(std::move(options)) {}
RoomServer::~RoomServer() = default;

// The peer is not owned: it must stay alive until Drop has closed it or Detach is called. Ids
// start at 1 and count up, so a late call with an old id finds nothing instead of hitting a newer
// connection. There is no user until Login succeeds.
int RoomServer::Attach(Peer* peer, double now) {
    int id = nextConn_++;
    Conn& c = conns_[id];
    c.id = id;
    c.peer = peer;
    c.lastActive = now;
    return id;
}

void RoomServer::Send(Conn& c, const Message& m) { Send(c, Make(m)); }
// A null peer or frame is skipped without being counted, so callers may pass on the result of Make
// unchecked.
void RoomServer::Send(Conn& c, const Frame& f, bool lobby) {
    if (!c.peer || !f) return;
    ++stats_.framesOut;
    c.peer->Deliver(f, lobby);
}
// Connections that have not logged in get nothing. With no room given, the frame is lobby news for
// everyone; with one, its own members get it as direct news.
void RoomServer::ToAllUsers(const Frame& f, const Room* room) {
    if (!f) return;
    for (auto& [id, c] : conns_)
        if (c.user) Send(c, f, !room || c.user->room != room);
}
// The whole member list is served, the sender included. Whoever must not see the frame has to be
// off the list at the time of the call, which is why Join sends before adding and Leave sends
// after removing.
void RoomServer::ToRoom(const Room& r, const Frame& f) {
    if (!f) return;
    for (User* u : r.users)
        if (auto it = conns_.find(u->conn); it != conns_.end()) Send(it->second, f);
}
void RoomServer::Error(Conn& c, const std::string& text) {
    ++stats_.errors;
    Send(c, Message{Type::Error, Object().PutText("error", text)});
}

// The count runs over the connection's whole life; a good frame does not reset it. Drop destroys
// the connection that c refers to, so both calls return at once.
void RoomServer::BadFrame(int conn, const std::string& error, double now, bool fatal) {
    auto it = conns_.find(conn);
    if (it == conns_.end()) return;
    Conn& c = it->second;
    c.lastActive = now;
    ++stats_.badFrames;
    Log(JsonLine("bad_frame").Add("conn", conn).Add("remote", c.peer ? c.peer->Remote() : "?").Add("error", error));
    if (fatal) return Drop(conn, error + ".");
    // The last one allowed closes: the 50th refused frame gets the Bye instead of an Error.
    if (++c.badFrames >= o_.maxBadFrames) return Drop(conn, "Too many unreadable messages.");
    Error(c, error);
}

void RoomServer::Receive(int conn, const Message& m, double now) {
    // Nothing a client sends may end the process: a handler that throws all the same is logged,
    // the sender hears of it, and everyone else goes on.
    try {
        Handle(conn, m, now);
    } catch (const std::exception& e) {
        ++stats_.handlerErrors;
        Log(JsonLine("handler_error").Add("conn", conn).Add("type", static_cast<int>(m.type)).Add("error", e.what()));
        // The connection is looked up again because the handler may have dropped it before it
        // threw.
        if (auto it = conns_.find(conn); it != conns_.end()) Error(it->second, "The room server could not handle that request.");
    }
}

void RoomServer::Handle(int conn, const Message& m, double now) {
    auto it = conns_.find(conn);
    if (it == conns_.end()) return;
    Conn& c = it->second;
    c.lastActive = now;
    ++stats_.framesIn;
    const Object& b = m.body;
    // This comparison needs the message types kept in order, with those sent by servers numbered
    // from LoginOk up. A new client request must therefore get a number below it.
    if (static_cast<int>(m.type) >= static_cast<int>(Type::LoginOk))
        return BadFrame(conn, "message type " + std::to_string(static_cast<int>(m.type)) + " is sent by servers only", now);
    if (m.type == Type::Login) return Login(c, b);
    if (!c.user) {
        if (m.type == Type::Logout) return Drop(conn, "Logged out.");
        return Error(c, "Log in first.");
    }
    // Login and the server's own types are dealt with above, so what reaches the default case is
    // Logout.
    switch (m.type) {
        case Type::JoinRoom: return JoinByName(c, b);
        case Type::LeaveRoom: {
            // The room id is optional here, but one that names another room is refused.
            auto id = b.Int("room");
            if (!c.user->room || (id && *id != c.user->room->id)) return Error(c, "You are not in that room.");
            // Sent before Leave, which clears the user's room and may destroy it, so the id could
            // not be read afterwards.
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

// Every refusal comes before the first change, so a failed login leaves the connection as it was
// and the client may try again. A second login on the same connection is refused without counting
// as a login error.
void RoomServer::Login(Conn& c, const Object& b) {
    auto fail = [&](const std::string& text) { Send(c, Message{Type::LoginError, Object().PutText("error", text)}); };
    if (c.user) return fail("You are already logged in.");
    auto zone = b.Text("zone");
    auto name = b.Text("user");
    if (!zone || *zone != o_.zone) {
        ++stats_.loginErrors;
        return fail("The zone " + Quote(zone.value_or("")) + " does not exist.");
    }
    if (!name) {
        ++stats_.loginErrors;
        return fail("The user name is empty.");
    }
    if (std::string why = engine::room::UserNameProblem(*name); !why.empty()) {
        ++stats_.loginErrors;
        return fail(why);
    }
    if (byName_.count(*name)) {
        ++stats_.loginErrors;
        return fail("The user name \"" + *name + "\" is already logged in.");
    }
    ++stats_.logins;
    c.user = std::make_unique<User>();
    User& u = *c.user;
    u.id = nextUser_++;
    u.name = *name;
    u.conn = c.id;
    // The index points into the user the connection owns. The object stays at its address even
    // when Detach moves the owning pointer out, so the entry holds until Detach erases it.
    byName_[u.name] = &u;
    Log(JsonLine("login").Add("user", u.name).Add("id", u.id).Add("remote", c.peer ? c.peer->Remote() : "?"));
    Send(c, Message{Type::LoginOk, Object().PutInt("id", u.id).PutText("user", u.name).PutText("zone", o_.zone)});
    // The rooms of the public groups, in frames that stay well inside the limit. Each login
    // lists every room, so the records are kept encoded and the frames put together from them:
    // { "rooms": list of records }.
    std::string records;
    std::size_t count = 0;
    bool listed = false;
    auto flush = [&] {
        // Stops an empty frame from following one already sent, yet lets the first through even
        // when it is empty.
        if (!count && listed) return;
        listed = true;
        // An object with one entry: a two-byte count of 1, the name's length 5, the name and its
        // type byte. The length 9 is given explicitly because the literal starts with a zero byte,
        // which would otherwise end the string at once. The number of records follows, high byte
        // first.
        std::string body = std::string("\x00\x01\x05rooms\x05", 9);
        body.push_back(static_cast<char>(count >> 8));
        body.push_back(static_cast<char>(count & 0xFF));
        body += records;
        // The length field counts the version and type bytes but not its own four. An empty list
        // has a body of 11 bytes, so n is 13 and 17 bytes go out.
        std::size_t n = body.size() + 2;
        std::string frame{static_cast<char>(n >> 24), static_cast<char>((n >> 16) & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                          static_cast<char>(n & 0xFF), static_cast<char>(engine::room::Version),
                          static_cast<char>(Type::RoomList)};
        Send(c, std::make_shared<const std::string>(frame + body));
        records.clear();
        count = 0;
    };
    for (auto& [id, r] : rooms_) {
        // The cached record holds the room's variables and user count, so whatever changes either
        // must clear it, as Join, Leave and SetRoomVars do. Otherwise later logins would be shown
        // old values.
        if (r->record.empty()) r->record = engine::room::EncodeObject(RoomRecord(*r, false));
        // Flushes before adding, so a record is never split between frames. Half a frame leaves
        // ample space for the header.
        if (records.size() + r->record.size() > engine::room::MaxFrameBytes / 2 || count >= 200) flush();
        records += r->record;
        ++count;
    }
    flush();  // with no rooms, one empty list: the client knows the list is complete
}

// Null when there is no such room. The pointer is good only until the room's last user leaves, as
// Leave then destroys it.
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
    if (!r) return fail("The room " + Quote(name.value_or("")) + " does not exist.");
    // Tested before the room's size, so a member of a full room hears that they are already
    // inside. It also keeps Join from being given the room the user is in.
    if (c.user->room == r) return fail("You are already in the room \"" + r->name + "\".");
    if (static_cast<int>(r->users.size()) >= r->maxUsers) return fail("The room \"" + r->name + "\" is full.");
    Join(c, *r);
}

// The room must not be the user's current one: Leave destroys a room that empties, and r would
// then refer to nothing. Both callers see to that, and to there being a free place.
void RoomServer::Join(Conn& c, Room& r) {
    User& u = *c.user;
    if (u.room) {
        Send(c, Message{Type::RoomLeft, Object().PutInt("room", u.room->id)});
        Leave(u);
    }
    // Goes to those already inside, before the newcomer is listed. The newcomer learns of
    // everyone, themselves included, from the RoomJoined record below.
    Frame entered = Make({Type::UserEntered, Object().PutInt("room", r.id).PutObject("user", UserRecord(u))});
    ToRoom(r, entered);
    r.users.push_back(&u);
    u.room = &r;
    r.record.clear();
    Send(c, Message{Type::RoomJoined, Object().PutObject("room", RoomRecord(r, true))});
    ToAllUsers(Make({Type::UserCount, Object().PutInt("room", r.id).PutInt("count", static_cast<int>(r.users.size()))}), &r);
    Log(JsonLine("join").Add("user", u.name).Add("room", r.name));
}

// Tells the others but not the leaver, whose RoomLeft is sent by the caller. It must also work for
// a user whose connection is already gone, as when Detach calls it.
void RoomServer::Leave(User& u) {
    Room* r = u.room;
    if (!r) return;
    // Taken off the list first, so UserLeft reaches only those who stay and the count below is the
    // new one.
    std::erase(r->users, &u);
    u.room = nullptr;
    r->record.clear();
    Log(JsonLine("leave").Add("user", u.name).Add("room", r->name));
    ToRoom(*r, Make({Type::UserLeft, Object().PutInt("room", r->id).PutInt("user", u.id)}));
    if (r->users.empty()) {
        // The id is copied because erasing from rooms_ destroys the room, and the name index goes
        // first because its key is read from that room. Nothing may use r after this.
        int id = r->id;
        Log(JsonLine("room_removed").Add("room", r->name));
        roomsByName_.erase(r->name);
        rooms_.erase(id);
        ToAllUsers(Make({Type::RoomRemoved, Object().PutInt("id", id)}));
        return;
    }
    ToAllUsers(Make({Type::UserCount, Object().PutInt("room", r->id).PutInt("count", static_cast<int>(r->users.size()))}), r);
}

// Checks the state the update would lead to and stores nothing, so an update is taken whole or not
// at all. On false the client has already had its Error.
bool RoomServer::CheckVars(Conn& c, const Object* vars, const Object& existing) {
    if (!vars) {
        Error(c, "A variable update needs \"vars\".");
        return false;
    }
    // A key that is already kept is not counted twice. With 15 kept and a limit of 16, an update
    // of one old key and two new ones comes to 17 and is refused.
    std::size_t total = existing.entries.size();
    // Starts with the two bytes of the entry count. Kept entries that the update replaces are left
    // out, since their new value is added in the next loop.
    std::size_t bytes = 2;
    for (auto& [k, v] : existing.entries)
        if (!vars->Has(k)) bytes += EntryBytes(k, v);
    for (auto& [k, v] : vars->entries) {
        if (!Primitive(v)) {
            Error(c, "The variable \"" + k + "\" must be text, int or bool.");
            return false;
        }
        if (!existing.Has(k)) ++total;
        bytes += EntryBytes(k, v);
    }
    if (total > static_cast<std::size_t>(o_.maxVariables)) {
        Error(c, "At most " + std::to_string(o_.maxVariables) + " variables are kept.");
        return false;
    }
    // A room's record carries its variables and those of both its users in one frame
    // (RoomJoined), so each set keeps to a third of a frame. The default limits never reach it.
    if (bytes > kVarsBudget) {
        Error(c, "The variables would take " + std::to_string(bytes) + " bytes; at most " + std::to_string(kVarsBudget) +
                     " are kept.");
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
    // Keys not named in the update keep their values, and only the changed ones are sent out.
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
    // Room 0 stands for being in no room. Then only the sender gets the frame, and others see the
    // variables in the user's record after a later join. No room record is cleared, because the
    // cached one carries no users.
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
    // Parameters may be missing; the forwarded message then carries an empty object.
    if (const Object* p = b.Child("params")) {
        if (!FlatParams(*p)) return Error(c, "Message parameters must be text, int or bool.");
        params = *p;
    }
    // The sender is the connection's user, whatever the message says.
    Message out{Type::PublicMessageOut, Object()
                                            .PutInt("room", u.room->id)
                                            .PutInt("sender", u.id)
                                            .PutText("name", u.name)
                                            .PutText("text", *text)
                                            .PutObject("params", std::move(params))};
    // The sender's id and name come on top of what the client sent, so a message that fitted
    // its frame may not fit the one forwarded.
    Frame f = TryMake(out);
    // Nothing has been sent yet, so the message reaches the whole room or no one. The 2 added to
    // the size below is for the version and type bytes, which the limit counts as well.
    if (!f) {
        ++stats_.tooLong;
        return Error(c, "The message is too long: with the sender added it comes to " +
                            std::to_string(engine::room::EncodeObject(out.body).size() + 2) + " bytes, over the limit of " +
                            std::to_string(engine::room::MaxFrameBytes) + ". It was not sent.");
    }
    // The sender gets the message back too, as a member of the room.
    ToRoom(*u.room, f);
}

bool RoomServer::FlatParams(const Object& params) {
    for (auto& [k, v] : params.entries)
        if (!Primitive(v)) return false;
    return true;
}

void RoomServer::Extension(Conn& c, const Object& b) {
    auto cmd = b.Text("cmd");
    // Stands in for missing parameters, so the commands need no null test. Being static, it
    // outlives the pointer to it.
    static const Object empty;
    const Object* params = b.Child("params");
    if (!params) params = &empty;
    if (!FlatParams(*params)) return Error(c, "Extension parameters must be text, int or bool.");
    if (cmd == "getroomname") {
        Send(c, Message{Type::ExtensionResponse,
                        Object().PutText("cmd", "getroomname").PutObject("params", Object().PutText("room_name", FreshRoomName()))});
        return;
    }
    if (cmd == "CreateCustomRoom") return CreateCustomRoom(c, *params);
    Error(c, "Unknown command " + Quote(cmd.value_or("")) + ".");
}

void RoomServer::CreateCustomRoom(Conn& c, const Object& p) {
    // All checks come before the first change, so a refused request also leaves the user in the
    // room they are in.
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
    // The index takes its pointer before ownership moves to rooms_; the room itself does not move,
    // so r stays valid.
    roomsByName_[r.name] = &r;
    rooms_[r.id] = std::move(room);
    // From here the name is guarded by roomsByName_ and need not be held back as a proposal.
    proposed_.erase(r.name);
    Log(JsonLine("room_created").Add("room", r.name).Add("group", r.group).Add("by", c.user->name));
    // Announced before the join, so clients know the room when its UserCount arrives. The record
    // says 0 users, and Join then reports 1.
    ToAllUsers(Make({Type::RoomAdded, Object().PutObject("room", RoomRecord(r, false))}));
    Join(c, r);
}

// There are 20 × 20 × 99 = 39600 possible names. A draw is repeated while its name belongs to a
// room or was recently offered, and after 1000 tries the last one is used as it is. An offer
// reserves nothing: CreateCustomRoom checks the name again.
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
    // Keeps the memory of offers bounded: the 4097th pushes out the oldest.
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
    // Users are listed only for someone joining. The lobby form has just their number, which lets
    // one cached record serve every login.
    if (withUsers) {
        List users;
        for (User* u : r.users) users.push_back(UserRecord(*u));
        o.PutList("users", std::move(users));
    }
    return o;
}

// The order matters: the Bye needs the peer still set, Detach then removes the connection and
// tells the others, and the peer is closed last. The pointer is copied first because c is gone
// after Detach. A further Detach with the same id finds nothing and returns.
void RoomServer::Drop(int conn, const std::string& reason) {
    auto it = conns_.find(conn);
    if (it == conns_.end()) return;
    Conn& c = it->second;
    Send(c, Message{Type::Bye, Object().PutText("reason", reason)});
    Peer* peer = c.peer;
    c.peer = nullptr;
    ++stats_.drops;
    Log(JsonLine("drop").Add("conn", conn).Add("reason", reason));
    Detach(conn);
    if (peer) peer->Close();
}

void RoomServer::Detach(int conn) {
    auto it = conns_.find(conn);
    if (it == conns_.end()) return;
    // The user is moved out so that it outlives its connection, since Leave still needs it. With
    // the connection erased first, no broadcast from Leave can reach the closed peer.
    std::unique_ptr<User> u = std::move(it->second.user);
    conns_.erase(it);
    if (!u) return;
    byName_.erase(u->name);
    Log(JsonLine("logout").Add("user", u->name));
    Leave(*u);
}

void RoomServer::Tick(double now) {
    // Ids are gathered first because Drop erases from conns_, which would break the loop over it.
    // A connection silent for exactly the limit stays; it must be over it.
    std::vector<int> idle;
    for (auto& [id, c] : conns_)
        if (now - c.lastActive > o_.idleSeconds) idle.push_back(id);
    for (int id : idle) Drop(id, "Nothing was heard from you for " + std::to_string(static_cast<int>(o_.idleSeconds)) + " seconds.");
}

void RoomServer::CloseAll(const std::string& reason) {
    // Copied for the same reason as in Tick. Those not yet dropped still hear of each departure
    // before their own Bye.
    std::vector<int> ids;
    for (auto& [id, c] : conns_) ids.push_back(id);
    for (int id : ids) Drop(id, reason);
}

RoomServer::Stats RoomServer::stats() const {
    // These three are read from the containers when asked for; the other figures are running
    // counts.
    stats_.connections = conns_.size();
    stats_.users = byName_.size();
    stats_.rooms = rooms_.size();
    return stats_;
}

}  // namespace rooms
