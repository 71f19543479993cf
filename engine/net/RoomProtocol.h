#pragma once
// The room link's wire format, shared by the room client and wardsim-rooms (docs/room-protocol.md).
// A frame is a 4-byte big-endian length, then that many bytes: version (1), type, and one
// parameter object. Parameter objects are ordered typed maps: text, 32-bit int, bool, and (for
// the server's room and user records) nested objects and lists of objects.
// Decoding never trusts a length: everything is checked against the bytes present and the limits.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::room {

inline constexpr std::uint8_t Version = 1;
inline constexpr std::size_t MaxFrameBytes = 64 * 1024;  // after the length field
inline constexpr std::size_t MaxNameBytes = 32;          // room, group, variable and key names
inline constexpr std::size_t MaxUserNameChars = 32;      // user names count characters, so any script fits
inline constexpr std::size_t MaxTextBytes = 1024;        // a text value (a message, a variable)
inline constexpr std::size_t MaxEntries = 256;           // entries of one object
inline constexpr std::size_t MaxListItems = 4096;        // objects of one list
inline constexpr int MaxDepth = 4;

struct Value;

// A parameter object: keys in the order they were put.
struct Object {
    std::vector<std::pair<std::string, Value>> entries;

    // Defined below Value: a Value holds Objects, so these need it complete (clang insists).
    Object();
    Object(const Object&);
    Object(Object&&) noexcept;
    Object& operator=(const Object&);
    Object& operator=(Object&&) noexcept;
    ~Object();

    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    const Value* Find(std::string_view key) const;
    // Replaces an entry of the same key.
    Object& Put(std::string key, Value value);
    Object& PutText(std::string key, std::string value);
    Object& PutInt(std::string key, std::int32_t value);
    Object& PutBool(std::string key, bool value);
    Object& PutObject(std::string key, Object value);
    Object& PutList(std::string key, std::vector<Object> value);
    // Typed reads: nullopt / nullptr when absent or of another type.
    std::optional<std::string> Text(std::string_view key) const;
    std::optional<std::int32_t> Int(std::string_view key) const;
    std::optional<bool> Bool(std::string_view key) const;
    const Object* Child(std::string_view key) const;
    const std::vector<Object>* Items(std::string_view key) const;
    bool operator==(const Object&) const;
};
using List = std::vector<Object>;

struct Value {
    std::variant<std::string, std::int32_t, bool, Object, List> v;
    bool operator==(const Value&) const = default;
};

inline Object::Object() = default;
inline Object::Object(const Object&) = default;
inline Object::Object(Object&&) noexcept = default;
inline Object& Object::operator=(const Object&) = default;
inline Object& Object::operator=(Object&&) noexcept = default;
inline Object::~Object() = default;

enum class Type : std::uint8_t {
    // client to server
    Login = 1,
    JoinRoom = 2,
    LeaveRoom = 3,
    SetRoomVariables = 4,
    SetUserVariables = 5,
    PublicMessage = 6,
    Extension = 7,
    Logout = 8,
    // server to client
    LoginOk = 20,
    LoginError = 21,
    RoomList = 22,
    RoomAdded = 23,
    RoomRemoved = 24,
    RoomJoined = 25,
    RoomJoinError = 26,
    RoomCreateError = 27,
    UserCount = 28,
    RoomVariables = 29,
    UserVariables = 30,
    PublicMessageOut = 31,
    ExtensionResponse = 32,
    UserEntered = 33,
    UserLeft = 34,
    Error = 35,
    RoomLeft = 36,
    Bye = 37,
};
bool KnownType(std::uint8_t t);

struct Message {
    Type type{};
    Object body;
};

// A whole frame, length prefix included. Throws std::length_error when it exceeds the limits.
std::string Encode(const Message& m);
std::string EncodeObject(const Object& o);  // the body alone

// One step of reading a byte stream.
struct DecodeResult {
    enum Status {
        NeedMore,   // not a whole frame yet
        Frame,      // `message` holds it; `consumed` bytes used
        Skip,       // a whole frame that is bad (unknown type, wrong version, garbled body); `consumed` bytes
        TooLarge,   // the length field exceeds MaxFrameBytes; `frameBytes` is what it announced
    } status = NeedMore;
    std::size_t consumed = 0;
    std::size_t frameBytes = 0;
    Message message;
    std::string error;  // for Skip and TooLarge
};
DecodeResult Decode(std::string_view bytes);
// The body alone; nullopt with `error` set when it is garbled.
std::optional<Object> DecodeObject(std::string_view bytes, std::string* error = nullptr);

// Names: 1..MaxNameBytes bytes, no control characters, valid UTF-8.
bool ValidName(std::string_view name);
// Why a user name is refused, in words for the student, or empty when it is fine: 1 to
// MaxUserNameChars characters (code points) of well-formed UTF-8 without control characters.
std::string UserNameProblem(std::string_view name);
bool ValidText(std::string_view text);

}  // namespace engine::room
