/*
 * Keeps the client's end of a room-server link: transport callbacks are queued under a mutex, then
 * drained on the caller's thread, applied to a model of rooms and users, and turned into listener
 * calls. A message goes from OnFrame through Push and queue_ to ProcessEvents, then Apply,
 * ApplyFrame and Dispatch. Only queue_ is guarded by the mutex; the model, the listeners and the
 * connection flags belong to the thread that calls ProcessEvents. Requests go the other way,
 * through Send, which needs an open transport and a Connected entry already applied. Login has to
 * be answered before rooms are read, since me_ decides which user is this client.
 */
#include "engine/net/RoomClient.h"

#include "engine/platform/Log.h"

namespace engine {

using room::Object;
using room::Type;

// The getters ask the variant for a pointer, so a wrong type gives a default instead of an
// exception. A stored false and a text both read as false here; IsBool() tells them apart.
bool RoomVariable::GetBoolValue() const {
    auto* b = std::get_if<bool>(&value.v);
    return b && *b;
}
std::int32_t RoomVariable::GetIntValue() const {
    auto* i = std::get_if<std::int32_t>(&value.v);
    return i ? *i : 0;
}
std::string RoomVariable::GetStringValue() const {
    auto* s = std::get_if<std::string>(&value.v);
    return s ? *s : std::string();
}

namespace {
// The pointer goes straight into the vector, so it holds only until a variable is added: PutVar's
// push_back may move the elements.
const RoomVariable* FindVar(const std::vector<RoomVariable>& vars, std::string_view name) {
    for (auto& v : vars)
        if (v.name == name) return &v;
    return nullptr;
}
// Names stay unique: a known name gets its value replaced where it stands, a new one goes to the
// end. Putting a=1, b=2, a=3 leaves a=3, b=2.
void PutVar(std::vector<RoomVariable>& vars, RoomVariable v) {
    for (auto& x : vars)
        if (x.name == v.name) {
            x.value = std::move(v.value);
            return;
        }
    vars.push_back(std::move(v));
}
// Only the three types a variable may have.
bool ReadVars(const Object* o, std::vector<RoomVariable>& into, std::vector<std::string>* names) {
    // False means there was no object at all; an empty one is a success that changes nothing.
    // ApplyFrame relies on this to tell a message without its field from an empty update.
    if (!o) return false;
    for (auto& [k, v] : o->entries) {
        if (!std::holds_alternative<std::string>(v.v) && !std::holds_alternative<std::int32_t>(v.v) &&
            !std::holds_alternative<bool>(v.v))
            continue;
        // Merges into what is there, so variables the message doesn't name keep their values. A
        // caller that wants a full replacement clears the vector first, as ReadRoom does.
        PutVar(into, RoomVariable{k, v});
        // Names are listed even when the new value equals the old one.
        if (names) names->push_back(k);
    }
    return true;
}
Object WriteVars(const std::vector<RoomVariable>& vars) {
    Object o;
    for (auto& v : vars) o.Put(v.name, v.value);
    return o;
}
}  // namespace

const RoomVariable* RoomUser::GetVariable(std::string_view n) const { return FindVar(variables, n); }
void RoomUser::SetVariable(RoomVariable v) { PutVar(variables, std::move(v)); }
const RoomVariable* RoomInfo::GetVariable(std::string_view n) const { return FindVar(variables, n); }
void RoomInfo::SetVariable(RoomVariable v) { PutVar(variables, std::move(v)); }
std::shared_ptr<RoomUser> RoomInfo::GetUserById(int uid) const {
    for (auto& u : userList)
        if (u->id == uid) return u;
    return nullptr;
}

// The table is indexed by the enum's value, so its order must follow RoomEventType:
// ExtensionResponse, the last, is 15 and finds the last text. A value outside 0 to 15 gives "?".
const char* RoomEventName(RoomEventType t) {
    static const char* names[RoomEventTypeCount] = {
        "connection", "connection lost", "HTTP-tunnel attempt", "login", "login error", "logout", "room joined",
        "room join error", "room added", "room removed", "room creation error", "user count change",
        "room variables update", "public message", "user variables update", "extension response"};
    auto i = static_cast<int>(t);
    return i >= 0 && i < RoomEventTypeCount ? names[i] : "?";
}

RoomClient::RoomClient() = default;
// Must run before the members go: they are destroyed in reverse order of declaration, so mutex_
// and queue_ would be gone while transport_, which calls back into this object, still existed.
RoomClient::~RoomClient() { Disconnect(); }

void RoomClient::AddEventListener(RoomEventType type, Listener listener) { listeners_[type] = std::move(listener); }
void RoomClient::RemoveEventListener(RoomEventType type) { listeners_.erase(type); }
void RoomClient::RemoveAllEventListeners() { listeners_.clear(); }
bool RoomClient::HasListener(RoomEventType type) const { return listeners_.count(type) > 0; }

void RoomClient::Connect(const RoomConnectOptions& options) {
    // Ends an earlier connection first, so its queued entries can't be taken for news of the new
    // one.
    Disconnect();
    zone_ = options.zone;
    byeReason_.clear();
    transport_ = room::Transport::Open(options, *this);
}

void RoomClient::Disconnect() {
    if (transport_) transport_->Close();
    transport_.reset();
    connected_ = false;
    tunnel_ = false;
    // Taken only after the transport is closed and released, so entries it queued up to then are
    // cleared too.
    std::lock_guard lock(mutex_);
    queue_.clear();
}

// Transport thread: queue only.
void RoomClient::Push(Incoming in) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(in));
}
void RoomClient::OnConnected(bool tunnel) { Push({Incoming::Connected, tunnel, {}, {}}); }
void RoomClient::OnConnectFailed(const std::string& e) { Push({Incoming::ConnectFailed, false, e, {}}); }
void RoomClient::OnTunnelAttempt() { Push({Incoming::TunnelAttempt, true, {}, {}}); }
void RoomClient::OnFrame(room::Message m) { Push({Incoming::Frame, false, {}, std::move(m)}); }
void RoomClient::OnBadFrame(const std::string& e) { Push({Incoming::Bad, false, e, {}}); }
void RoomClient::OnClosed(const std::string& reason) { Push({Incoming::Closed, false, reason, {}}); }

void RoomClient::Feed(std::string_view bytes) {
    // Counts as connected without a transport, so a Closed entry is handled as the loss of a real
    // link. Send still drops requests, as it also asks for transport_.
    connected_ = true;
    for (;;) {
        room::DecodeResult r = room::Decode(bytes);
        // An incomplete message at the end is not kept for the next call; each call has to bring
        // whole messages.
        if (r.status == room::DecodeResult::NeedMore) return;
        if (r.status == room::DecodeResult::TooLarge) return OnBadFrame(r.error);
        // A skipped message is counted as bad and reading goes on behind it, while TooLarge above
        // gives up the rest of the bytes. With good, skipped, good, the queue gets Frame, Bad,
        // Frame.
        if (r.status == room::DecodeResult::Skip) OnBadFrame(r.error);
        else OnFrame(std::move(r.message));
        bytes.remove_prefix(r.consumed);
    }
}

void RoomClient::ProcessEvents() {
    std::deque<Incoming> batch;
    {
        std::lock_guard lock(mutex_);
        // The swap keeps the lock short and frees it before any listener runs. A listener may
        // therefore call Disconnect, which takes the same mutex, without a deadlock. What arrives
        // meanwhile waits for the next call.
        batch.swap(queue_);
    }
    std::vector<RoomEvent> events;
    for (auto& in : batch) {
        events.clear();
        // Each entry is applied and its events delivered before the next is touched, so a listener
        // sees the model as it was right after its own message. If a join and a removal of the
        // same room arrive together, the join's listener still finds the room.
        Apply(in, events);
        for (auto& e : events) Dispatch(e);
    }
}

void RoomClient::Dispatch(const RoomEvent& e) {
    // An event without a listener is dropped; the model has already been changed by then.
    auto it = listeners_.find(e.type);
    if (it == listeners_.end()) return;
    // Erasing the map entry would destroy the function while it runs, hence the copy.
    Listener fn = it->second;  // a listener may remove itself
    fn(e);
}

void RoomClient::Apply(Incoming& in, std::vector<RoomEvent>& out) {
    switch (in.kind) {
        case Incoming::Connected:
            connected_ = true;
            tunnel_ = in.tunnel;
            out.push_back({RoomEventType::Connection, true});
            return;
        case Incoming::ConnectFailed: {
            transport_.reset();
            RoomEvent e{RoomEventType::Connection, false};
            e.errorMessage = in.text;
            out.push_back(std::move(e));
            return;
        }
        case Incoming::TunnelAttempt:
            out.push_back({RoomEventType::ConnectionAttemptHttp});
            return;
        case Incoming::Bad:
            ++badFrames_;
            Log::Warn("room link: a frame from the server was dropped: {}", in.text);
            return;
        case Incoming::Closed: {
            // Only the end of an established link is reported: a second Closed, or one before
            // Connected, raises nothing.
            if (!connected_) return;
            connected_ = false;
            if (transport_) transport_->Close();
            RoomEvent e{RoomEventType::ConnectionLost};
            // The server's own reason from a Bye message goes before the transport's text, and is
            // then cleared so it can't explain a later loss.
            e.errorMessage = byeReason_.empty() ? in.text : byeReason_;
            byeReason_.clear();
            // Done before the event goes out, so a ConnectionLost listener already finds no rooms
            // and a null MySelf(). lastJoined_ is kept.
            ForgetModel();
            out.push_back(std::move(e));
            return;
        }
        case Incoming::Frame:
            ApplyFrame(in.message, out);
            return;
    }
}

// Makes a new record on each call, or null without an id or name. isItMe is judged against me_, so
// it is false for everyone until LoginOk has been applied.
std::shared_ptr<RoomUser> RoomClient::ReadUser(const Object& o) {
    auto id = o.Int("id");
    auto name = o.Text("name");
    if (!id || !name) return nullptr;
    auto u = std::make_shared<RoomUser>();
    u->id = *id;
    u->name = *name;
    u->isItMe = me_ && me_->id == *id;
    ReadVars(o.Child("vars"), u->variables, nullptr);
    return u;
}

// Updates the known room of that id in place (so references stay good) or adds it.
std::shared_ptr<RoomInfo> RoomClient::ReadRoom(const Object& o, bool withUsers) {
    auto id = o.Int("id");
    auto name = o.Text("name");
    if (!id || !name) return nullptr;
    // The entry is created here if missing and filled at once, after the id and name checks, so
    // rooms_ holds no null pointers and the lookups below needn't test for them.
    auto& r = rooms_[*id];
    if (!r) r = std::make_shared<RoomInfo>();
    r->id = *id;
    r->name = *name;
    r->groupId = o.Text("group").value_or("");
    r->maxUsers = o.Int("max").value_or(0);
    r->userCount = o.Int("count").value_or(0);
    // The message carries the whole set, so variables it no longer names must go.
    r->variables.clear();
    ReadVars(o.Child("vars"), r->variables, nullptr);
    // Without users the list is left as it was, so a RoomList message doesn't empty the joined
    // room.
    if (withUsers) {
        r->userList.clear();
        if (auto* users = o.Items("users"))
            for (auto& uo : *users) {
                auto u = ReadUser(uo);
                if (!u) continue;
                if (u->isItMe && me_) {  // one record for me everywhere
                    // The message's variables are moved over to the shared record before it
                    // replaces the fresh one; otherwise the values just read would be lost.
                    me_->variables = u->variables;
                    u = me_;
                }
                r->userList.push_back(u);
            }
    }
    return r;
}

// Only the client's own references are dropped; rooms and users that listeners still hold stay
// alive through their shared_ptr.
void RoomClient::ForgetModel() {
    rooms_.clear();
    joined_.reset();
    me_.reset();
}

// Checks a message's fields, changes the model, then adds at most one event to out. Messages
// without needed fields mostly count as bad, while those about a room or user not known here are
// often passed over silently, as they may simply be late.
void RoomClient::ApplyFrame(const room::Message& m, std::vector<RoomEvent>& out) {
    const Object& b = m.body;
    auto bad = [&](const char* what) {
        ++badFrames_;
        Log::Warn("room link: dropped a {} message without its fields", what);
    };
    // A missing id is looked up as -1, so it normally ends in null just like an unknown room.
    auto roomOf = [&](const char* key) { return GetRoomById(b.Int(key).value_or(-1)); };
    switch (m.type) {
        case Type::LoginOk: {
            auto id = b.Int("id");
            auto name = b.Text("user");
            if (!id || !name) return bad("login");
            me_ = std::make_shared<RoomUser>();
            me_->id = *id;
            me_->name = *name;
            me_->isItMe = true;
            RoomEvent e{RoomEventType::Login};
            e.user = me_;
            out.push_back(std::move(e));
            return;
        }
        case Type::LoginError:
        case Type::RoomJoinError:
        case Type::RoomCreateError: {
            RoomEvent e{m.type == Type::LoginError      ? RoomEventType::LoginError
                        : m.type == Type::RoomJoinError ? RoomEventType::RoomJoinError
                                                        : RoomEventType::RoomCreationError};
            e.errorMessage = b.Text("error").value_or("");
            out.push_back(std::move(e));
            return;
        }
        case Type::RoomList:
            // Raises no event. Entries without an id or name are skipped, and known rooms absent
            // from the list stay.
            if (auto* list = b.Items("rooms"))
                for (auto& ro : *list) ReadRoom(ro, false);
            return;
        case Type::RoomAdded: {
            const Object* ro = b.Child("room");
            auto r = ro ? ReadRoom(*ro, false) : nullptr;
            if (!r) return bad("room added");
            RoomEvent e{RoomEventType::RoomAdd};
            e.room = r;
            out.push_back(std::move(e));
            return;
        }
        case Type::RoomRemoved: {
            auto r = roomOf("id");
            if (!r) return;
            // r holds its own reference, so the room outlives the erase and can travel with the
            // event.
            rooms_.erase(r->id);
            if (joined_ == r) joined_.reset();
            RoomEvent e{RoomEventType::RoomRemove};
            e.room = r;
            out.push_back(std::move(e));
            return;
        }
        case Type::RoomJoined: {
            const Object* ro = b.Child("room");
            auto r = ro ? ReadRoom(*ro, true) : nullptr;
            if (!r) return bad("room joined");
            // Users are only known for the current room, so the previous one's list is emptied. On
            // a repeated join of the same room that would wipe the list ReadRoom has just filled,
            // hence the comparison.
            if (joined_ && joined_ != r) joined_->userList.clear();
            joined_ = lastJoined_ = r;
            RoomEvent e{RoomEventType::RoomJoin};
            e.room = r;
            out.push_back(std::move(e));
            return;
        }
        case Type::RoomLeft: {
            auto r = roomOf("room");
            // Compared because the answer may come late: leave room 1, join room 2, and a RoomLeft
            // for 1 arriving then must not clear joined_, which is now 2.
            if (r && joined_ == r) joined_.reset();
            if (r) r->userList.clear();
            return;
        }
        case Type::UserCount: {
            auto r = roomOf("room");
            auto count = b.Int("count");
            if (!r || !count) return;
            r->userCount = *count;
            RoomEvent e{RoomEventType::UserCountChange};
            e.room = r;
            e.userCount = *count;
            out.push_back(std::move(e));
            return;
        }
        case Type::UserEntered: {
            auto r = roomOf("room");
            const Object* uo = b.Child("user");
            auto u = uo ? ReadUser(*uo) : nullptr;
            if (!r || !u) return bad("user entered");
            // A user already listed is not added twice, and this client is entered as me_, so
            // later changes to its variables show in the list too. No event is raised and
            // userCount stays, as UserCount messages set it.
            if (!r->GetUserById(u->id)) r->userList.push_back(u->isItMe && me_ ? me_ : u);
            return;
        }
        case Type::UserLeft: {
            auto r = roomOf("room");
            auto uid = b.Int("user");
            if (!r || !uid) return;
            std::erase_if(r->userList, [&](auto& u) { return u->id == *uid; });
            return;
        }
        case Type::RoomVariables: {
            auto r = roomOf("room");
            if (!r) return;
            RoomEvent e{RoomEventType::RoomVariablesUpdate};
            // An update merges, unlike ReadRoom. An empty "vars" still raises the event, with no
            // changed names.
            if (!ReadVars(b.Child("vars"), r->variables, &e.changedVars)) return bad("room variables");
            e.room = r;
            out.push_back(std::move(e));
            return;
        }
        case Type::UserVariables: {
            auto r = roomOf("room");
            auto uid = b.Int("user");
            if (!uid) return bad("user variables");
            // This client's own record is found even when the room is unknown, and the event's
            // room is then null. Anyone else is found only through the room's user list.
            std::shared_ptr<RoomUser> u = me_ && me_->id == *uid ? me_ : (r ? r->GetUserById(*uid) : nullptr);
            if (!u) return;
            RoomEvent e{RoomEventType::UserVariablesUpdate};
            if (!ReadVars(b.Child("vars"), u->variables, &e.changedVars)) return bad("user variables");
            e.user = u;
            e.room = r;
            out.push_back(std::move(e));
            return;
        }
        case Type::PublicMessageOut: {
            auto r = roomOf("room");
            auto sid = b.Int("sender");
            auto text = b.Text("text");
            if (!r || !sid || !text) return bad("public message");
            auto sender = r->GetUserById(*sid);
            if (!sender) {  // left in the meantime: the server's word for who sent it still holds
                sender = std::make_shared<RoomUser>();
                sender->id = *sid;
                sender->name = b.Text("name").value_or("");
                sender->isItMe = me_ && me_->id == *sid;
            }
            RoomEvent e{RoomEventType::PublicMessage};
            e.room = r;
            e.user = sender;
            e.message = *text;
            if (auto* p = b.Child("params")) e.params = *p;
            out.push_back(std::move(e));
            return;
        }
        case Type::ExtensionResponse: {
            RoomEvent e{RoomEventType::ExtensionResponse};
            e.cmd = b.Text("cmd").value_or("");
            if (auto* p = b.Child("params")) e.params = *p;
            out.push_back(std::move(e));
            return;
        }
        case Type::Error:
            Log::Warn("room server: {}", b.Text("error").value_or("(no text)"));
            return;
        case Type::Bye:
            // The reason for the close that follows.
            byeReason_ = b.Text("reason").value_or("");
            return;
        default:
            ++badFrames_;
            Log::Warn("room link: the server sent a message of type {} that only clients send", static_cast<int>(m.type));
            return;
    }
}

// Every request passes through here. Failures are logged, not returned or thrown, so a caller
// can't tell whether its request went out.
void RoomClient::Send(Type type, const Object& body) {
    if (!transport_ || !connected_) {
        Log::Warn("room link: not connected; request {} dropped", static_cast<int>(type));
        return;
    }
    try {
        transport_->Send(room::Encode({type, body}));
    } catch (const std::exception& e) {
        Log::Error("room link: request not sent: {}", e.what());
    }
}

void RoomClient::Login(const std::string& user, const std::string& password, const std::string& zone) {
    Send(Type::Login, Object().PutText("zone", zone).PutText("user", user).PutText("password", password));
}
void RoomClient::JoinRoom(const std::string& roomName) { Send(Type::JoinRoom, Object().PutText("room", roomName)); }
void RoomClient::LeaveRoom() {
    if (!lastJoined_) {
        Log::Warn("room link: leave asked before any room was joined");
        return;
    }
    // The last joined room is named even if joined_ is already null, as after a RoomLeft message.
    Send(Type::LeaveRoom, Object().PutInt("room", lastJoined_->id));
    // From now on events of that room are no longer ours, whatever is still on the way.
    if (joined_ == lastJoined_) {
        joined_->userList.clear();
        joined_.reset();
    }
}
// Sends the values but leaves r as it is; the model changes when the server's RoomVariables
// message is applied.
void RoomClient::SetRoomVariables(const std::shared_ptr<RoomInfo>& r, const std::vector<RoomVariable>& vars) {
    if (!r) {
        Log::Warn("room link: room variables for no room dropped");
        return;
    }
    Send(Type::SetRoomVariables, Object().PutInt("room", r->id).PutObject("vars", WriteVars(vars)));
}
void RoomClient::SetUserVariables(const std::vector<RoomVariable>& vars) {
    // As with room variables, me_ is not changed here but by the server's UserVariables message.
    Send(Type::SetUserVariables, Object().PutObject("vars", WriteVars(vars)));
}
void RoomClient::SendPublicMessage(const std::string& text, const std::shared_ptr<RoomInfo>& r, const Object& params) {
    if (!r) {
        Log::Warn("room link: public message for no room dropped");
        return;
    }
    Send(Type::PublicMessage, Object().PutInt("room", r->id).PutText("text", text).PutObject("params", params));
}
void RoomClient::SendExtension(const std::string& cmd, const Object& params) {
    Send(Type::Extension, Object().PutText("cmd", cmd).PutObject("params", params));
}

// Rooms come in ascending id, the map's order; an unknown group gives an empty list.
std::vector<std::shared_ptr<RoomInfo>> RoomClient::GetRoomListFromGroup(const std::string& groupId) const {
    std::vector<std::shared_ptr<RoomInfo>> list;
    for (auto& [id, r] : rooms_)
        if (r->groupId == groupId) list.push_back(r);
    return list;
}
// If several rooms share the name, the one with the lowest id is returned.
std::shared_ptr<RoomInfo> RoomClient::GetRoomByName(const std::string& name) const {
    for (auto& [id, r] : rooms_)
        if (r->name == name) return r;
    return nullptr;
}
std::shared_ptr<RoomInfo> RoomClient::GetRoomById(int id) const {
    // Uses find, since operator[] would add a null room for an unknown id.
    auto it = rooms_.find(id);
    return it == rooms_.end() ? nullptr : it->second;
}

}  // namespace engine
