/*
 * Turns messages and parameter objects into bytes and back, and holds the name and text checks
 * used along the way. Encode and EncodeObject drive a Writer, Decode and DecodeObject a Reader; in
 * both, Obj and Val call each other as values nest, passing a depth that starts at 1 for the body.
 * The Writer throws std::length_error on a broken limit, while the Reader returns false up the
 * call chain and keeps the first reason. Decode handles length, version and type itself and leaves
 * the rest to DecodeObject.
 */
#include "engine/net/RoomProtocol.h"

#include <stdexcept>

namespace engine::room {
namespace {

// The number goes on the wire ahead of a value and picks the case in Reader::Val, so renumbering
// breaks peers that use the old numbers.
enum Tag : std::uint8_t { TagText = 1, TagInt = 2, TagBool = 3, TagObject = 4, TagList = 5 };

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing past U+10FFFF, so another
// implementation's strict decoder reads every text this one lets through.
bool ValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t n;
        unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
        // n counts the continuation bytes still to come. Stray continuation bytes, C0, C1 and F5
        // upward match no branch and are refused. The narrowed second byte does the rest: ED A0 80
        // would be the surrogate U+D800, and fails because A0 is above the 9F allowed after ED.
        if (c < 0x80) n = 0;
        else if (c >= 0xC2 && c <= 0xDF) n = 1;
        else if (c >= 0xE0 && c <= 0xEF) n = 2, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        else if (c >= 0xF0 && c <= 0xF4) n = 3, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        else return false;
        // A sequence cut off at the end fails here, before s[i + k] could read past it. For E2 82,
        // n is 2 but one byte is left. i is below the size, so the subtraction cannot wrap.
        if (n > s.size() - i - 1) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            auto b = static_cast<unsigned char>(s[i + k]);
            if (k == 1 ? (b < lo || b > hi) : (b >> 6) != 0x2) return false;
        }
        i += n + 1;
    }
    return true;
}

// Appends big-endian fields to out. Limits are checked before the count or length they protect is
// written, since the narrowing casts would silently drop high bits.
class Writer {
public:
    std::string out;
    void U8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
    // Keeps the low 16 bits, so callers check their limit first; the largest, MaxListItems at
    // 4096, fits easily. 300 is written as 01 2C.
    void U16(std::size_t v) {
        U8(static_cast<std::uint8_t>(v >> 8));
        U8(static_cast<std::uint8_t>(v));
    }
    void U32(std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) U8(static_cast<std::uint8_t>(v >> s));
    }
    void Key(const std::string& k) {
        // Besides refusing bad names, this keeps the length within MaxNameBytes, so the one-byte
        // size below cannot overflow.
        if (!ValidName(k)) throw std::length_error("room protocol: bad key \"" + k + "\"");
        U8(static_cast<std::uint8_t>(k.size()));
        out += k;
    }
    // Writes a two-byte count, then key and value pairs in stored order. An object holding "a" = 5
    // becomes 00 01, 01 61, 02, 00 00 00 05.
    void Obj(const Object& o, int depth) {
        if (depth > MaxDepth) throw std::length_error("room protocol: objects nested too deep");
        if (o.entries.size() > MaxEntries) throw std::length_error("room protocol: too many entries");
        U16(o.entries.size());
        for (auto& [k, v] : o.entries) {
            Key(k);
            // The depth is passed on unchanged because a plain value adds no level; Val adds one
            // when it enters an object or a list item.
            Val(v, depth);
        }
    }
    void Val(const Value& v, int depth) {
        if (auto* t = std::get_if<std::string>(&v.v)) {
            if (t->size() > MaxTextBytes) throw std::length_error("room protocol: text too long");
            U8(TagText);
            U16(t->size());
            out += *t;
        } else if (auto* i = std::get_if<std::int32_t>(&v.v)) {
            U8(TagInt);
            // The cast keeps the two's complement bits, so -2 goes out as FF FF FF FE and
            // Reader::Val turns it back.
            U32(static_cast<std::uint32_t>(*i));
        } else if (auto* b = std::get_if<bool>(&v.v)) {
            U8(TagBool);
            U8(*b ? 1 : 0);
        } else if (auto* o = std::get_if<Object>(&v.v)) {
            U8(TagObject);
            Obj(*o, depth + 1);
        } else if (auto* l = std::get_if<List>(&v.v)) {
            if (l->size() > MaxListItems) throw std::length_error("room protocol: list too long");
            U8(TagList);
            U16(l->size());
            // Items are bare objects without a tag of their own, because a list can hold nothing
            // else. They sit one level below the object that owns the list.
            for (auto& item : *l) Obj(item, depth + 1);
        }
    }
};

// A cursor over bytes it does not own, so the viewed buffer must outlive it. at_ stays within the
// view, which the subtraction in Bytes relies on.
class Reader {
public:
    explicit Reader(std::string_view b) : b_(b) {}
    std::string error;
    // Returns false so that callers can write "return Fail(...)". The first reason wins, because
    // that is where the input went wrong.
    bool Fail(std::string e) {
        if (error.empty()) error = std::move(e);
        return false;
    }
    bool U8(std::uint8_t& v) {
        if (at_ + 1 > b_.size()) return Fail("truncated");
        v = static_cast<std::uint8_t>(b_[at_++]);
        return true;
    }
    bool U16(std::size_t& v) {
        std::uint8_t a, b;
        if (!U8(a) || !U8(b)) return false;
        v = (std::size_t{a} << 8) | b;
        return true;
    }
    bool Bytes(std::size_t n, std::string& s) {
        // Compares with what is left instead of adding n to at_, so a large n cannot wrap around.
        if (n > b_.size() - at_) return Fail("truncated");
        s.assign(b_.substr(at_, n));
        at_ += n;
        return true;
    }
    // On failure o may hold the entries read so far; callers drop it instead of using it.
    bool Obj(Object& o, int depth) {
        if (depth > MaxDepth) return Fail("objects nested too deep");
        std::size_t n;
        if (!U16(n)) return false;
        if (n > MaxEntries) return Fail("too many entries");
        // Reserving after the limit check means a forged count can claim room for at most
        // MaxEntries entries.
        o.entries.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            std::uint8_t kl;
            std::string key;
            if (!U8(kl) || !Bytes(kl, key)) return false;
            if (!ValidName(key)) return Fail("bad key");
            // Find returns the first match, so a second entry of the same key would be
            // unreachable. Put keeps keys unique when objects are built through it.
            if (o.Has(key)) return Fail("duplicate key \"" + key + "\"");
            Value v;
            if (!Val(v, depth)) return false;
            o.entries.emplace_back(std::move(key), std::move(v));
        }
        return true;
    }
    bool Val(Value& v, int depth) {
        std::uint8_t tag;
        if (!U8(tag)) return false;
        switch (tag) {
            case TagText: {
                std::size_t n;
                std::string s;
                if (!U16(n)) return false;
                if (n > MaxTextBytes) return Fail("text too long");
                if (!Bytes(n, s)) return false;
                if (!ValidUtf8(s)) return Fail("text is not UTF-8");
                v.v = std::move(s);
                return true;
            }
            case TagInt: {
                std::uint32_t x = 0;
                for (int k = 0; k < 4; ++k) {
                    std::uint8_t c;
                    if (!U8(c)) return false;
                    x = (x << 8) | c;
                }
                v.v = static_cast<std::int32_t>(x);
                return true;
            }
            case TagBool: {
                std::uint8_t c;
                if (!U8(c)) return false;
                // Accepting just 0 and 1 gives a bool a single encoding.
                if (c > 1) return Fail("bad bool");
                v.v = c == 1;
                return true;
            }
            case TagObject: {
                Object o;
                if (!Obj(o, depth + 1)) return false;
                v.v = std::move(o);
                return true;
            }
            case TagList: {
                std::size_t n;
                if (!U16(n)) return false;
                if (n > MaxListItems) return Fail("list too long");
                // No reserve here: the list grows as items are really decoded. A count of 4096
                // with no bytes behind it ends at the first item with "truncated".
                List l;
                for (std::size_t i = 0; i < n; ++i) {
                    Object o;
                    if (!Obj(o, depth + 1)) return false;
                    l.push_back(std::move(o));
                }
                v.v = std::move(l);
                return true;
            }
            default:
                return Fail("unknown value tag " + std::to_string(tag));
        }
    }
    // Leftover bytes are an error, so a body has to fill its frame exactly.
    bool End() { return at_ == b_.size() || Fail("trailing bytes"); }

private:
    std::string_view b_;
    std::size_t at_ = 0;
};

}  // namespace

// Scans in order. The pointer refers into entries, so a later Put that grows the vector can leave
// it dangling.
const Value* Object::Find(std::string_view key) const {
    for (auto& [k, v] : entries)
        if (k == key) return &v;
    return nullptr;
}

// Replacing a value keeps the key's old position, which matters because the order shows in the
// encoding and in operator==.
Object& Object::Put(std::string key, Value value) {
    for (auto& [k, v] : entries)
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    entries.emplace_back(std::move(key), std::move(value));
    return *this;
}
// The typed setters return Put's result, so calls can be chained.
Object& Object::PutText(std::string key, std::string value) { return Put(std::move(key), Value{std::move(value)}); }
Object& Object::PutInt(std::string key, std::int32_t value) { return Put(std::move(key), Value{value}); }
Object& Object::PutBool(std::string key, bool value) { return Put(std::move(key), Value{value}); }
Object& Object::PutObject(std::string key, Object value) { return Put(std::move(key), Value{std::move(value)}); }
Object& Object::PutList(std::string key, List value) { return Put(std::move(key), Value{std::move(value)}); }

// The scalar reads hand out a copy, while Child and Items below return pointers into this object
// that live no longer than the entry.
std::optional<std::string> Object::Text(std::string_view key) const {
    const Value* v = Find(key);
    auto* t = v ? std::get_if<std::string>(&v->v) : nullptr;
    return t ? std::optional<std::string>(*t) : std::nullopt;
}
std::optional<std::int32_t> Object::Int(std::string_view key) const {
    const Value* v = Find(key);
    auto* t = v ? std::get_if<std::int32_t>(&v->v) : nullptr;
    return t ? std::optional<std::int32_t>(*t) : std::nullopt;
}
std::optional<bool> Object::Bool(std::string_view key) const {
    const Value* v = Find(key);
    auto* t = v ? std::get_if<bool>(&v->v) : nullptr;
    return t ? std::optional<bool>(*t) : std::nullopt;
}
const Object* Object::Child(std::string_view key) const {
    const Value* v = Find(key);
    return v ? std::get_if<Object>(&v->v) : nullptr;
}
const List* Object::Items(std::string_view key) const {
    const Value* v = Find(key);
    return v ? std::get_if<List>(&v->v) : nullptr;
}
// Order counts: the same pairs put in a different order compare unequal.
bool Object::operator==(const Object& o) const { return entries == o.entries; }

// Mirrors the two blocks of Type, 1 to 8 from the client and 20 to 37 from the server. A new
// enumerator outside them must be added here too, or Decode skips its frames.
bool KnownType(std::uint8_t t) { return (t >= 1 && t <= 8) || (t >= 20 && t <= 37); }

std::string EncodeObject(const Object& o) {
    Writer w;
    w.Obj(o, 1);
    return std::move(w.out);
}

std::string Encode(const Message& m) {
    Writer w;
    // Holds the place of the length, which is known once the body is written and is patched in
    // below.
    w.U32(0);
    w.U8(Version);
    w.U8(static_cast<std::uint8_t>(m.type));
    w.Obj(m.body, 1);
    std::size_t n = w.out.size() - 4;
    if (n > MaxFrameBytes) throw std::length_error("room protocol: frame of " + std::to_string(n) + " bytes");
    // Writes the length big-endian over the placeholder. It leaves out its own four bytes: n = 300
    // gives 00 00 01 2C.
    for (int i = 0; i < 4; ++i) w.out[static_cast<std::size_t>(i)] = static_cast<char>((n >> (24 - 8 * i)) & 0xFF);
    return std::move(w.out);
}

// Until the length field and the whole frame are present, the result keeps its default status
// NeedMore with consumed at 0, so the caller can append bytes and try again.
DecodeResult Decode(std::string_view bytes) {
    DecodeResult r;
    if (bytes.size() < 4) return r;
    std::size_t n = 0;
    for (int i = 0; i < 4; ++i) n = (n << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    r.frameBytes = n;
    // Checked before waiting for the frame's bytes, so a caller need not buffer an oversized frame
    // to learn that it is refused.
    if (n > MaxFrameBytes) {
        r.status = DecodeResult::TooLarge;
        r.error = "frame of " + std::to_string(n) + " bytes is over the limit of " + std::to_string(MaxFrameBytes);
        return r;
    }
    if (bytes.size() - 4 < n) return r;
    // Set before the content checks, so that a Skip result still tells the caller how far to
    // advance to the next frame.
    r.consumed = 4 + n;
    std::string_view f = bytes.substr(4, n);
    if (n < 2) {
        r.status = DecodeResult::Skip;
        r.error = "frame too short";
        return r;
    }
    auto version = static_cast<std::uint8_t>(f[0]);
    auto type = static_cast<std::uint8_t>(f[1]);
    if (version != Version) {
        r.status = DecodeResult::Skip;
        r.error = "protocol version " + std::to_string(version) + " is not spoken here (expected " +
                  std::to_string(Version) + ")";
        return r;
    }
    if (!KnownType(type)) {
        r.status = DecodeResult::Skip;
        r.error = "unknown message type " + std::to_string(type);
        return r;
    }
    auto body = DecodeObject(f.substr(2), &r.error);
    if (!body) {
        r.status = DecodeResult::Skip;
        // DecodeObject has put its reason into r.error, which gets a prefix here, as in "garbled
        // message body: truncated".
        r.error = "garbled message body: " + r.error;
        return r;
    }
    r.status = DecodeResult::Frame;
    r.message.type = static_cast<Type>(type);
    r.message.body = std::move(*body);
    return r;
}

std::optional<Object> DecodeObject(std::string_view bytes, std::string* error) {
    Reader rd(bytes);
    Object o;
    if (!rd.Obj(o, 1) || !rd.End()) {
        if (error) *error = rd.error;
        return std::nullopt;
    }
    return o;
}

bool ValidText(std::string_view text) { return text.size() <= MaxTextBytes && ValidUtf8(text); }

bool ValidName(std::string_view name) {
    if (name.empty() || name.size() > MaxNameBytes || !ValidUtf8(name)) return false;
    // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
    // control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// The byte cap and UTF-8 check come before counting, which relies on well-formed text. A name of
// 32 three-byte characters is 96 bytes and passes, though ValidName would refuse it.
std::string UserNameProblem(std::string_view name) {
    if (name.empty()) return "The user name is empty.";
    if (name.size() > MaxTextBytes || !ValidUtf8(name)) return "The user name is not valid text.";
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "The user name holds control characters.";
    std::size_t chars = 0;
    for (char c : name) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // lead bytes: valid UTF-8 here
    if (chars > MaxUserNameChars)
        return "The user name is " + std::to_string(chars) + " characters long; at most " + std::to_string(MaxUserNameChars) +
               " are allowed.";
    return {};
}

}  // namespace engine::room
