/*
 * Converts a list of records to the bytes of the record file and back. Encode builds the JSON text
 * with ToJson and wraps it in the binary stream; Decode checks that wrapping from front to back,
 * then hands the inner text to FromJson, which reads each element through ReadRecord. Readers
 * report failure by leaving Decoded::records unset and filling error, so an empty list and a
 * damaged one stay distinct. One bad record rejects the whole list. A change on the writing side
 * needs its match on the reading side, or existing files stop loading.
 */
#include "game/records/RecordFile.h"

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace ward {
namespace {

constexpr std::uint8_t kHeader = 0, kObjectString = 6, kMessageEnd = 11;

// Least significant byte first, as Decode reads it: 1 becomes 01 00 00 00 and -1 becomes FF FF FF
// FF. The shifts work on an unsigned copy, so the sign plays no part.
void PutInt32(std::string& out, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Appends `s` as a JSON string. Invalid UTF-8 becomes U+FFFD: a file the reader rejects would
// lose every record on the next start.
void PutString(std::string& out, std::string_view s) {
    out.push_back('"');
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (c < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out += buf;
                    } else {
                        out.push_back(static_cast<char>(c));
                    }
            }
            ++i;
            continue;
        }
        int len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
        bool ok = len > 0 && i + len <= s.size();
        std::uint32_t cp = 0;
        if (ok) {
            // Keeps the lead byte's payload bits; each continuation byte then adds six. For C3 A9
            // that is 3, then 3 * 64 + 0x29 = 0xE9.
            cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
            for (int k = 1; k < len && ok; ++k) {
                auto cc = static_cast<unsigned char>(s[i + k]);
                if ((cc & 0xC0) != 0x80) ok = false;
                cp = (cp << 6) | (cc & 0x3F);
            }
            // Refuses overlong forms, surrogates and values past U+10FFFF. E0 80 80, for instance,
            // decodes to 0, below the 0x800 where three bytes are first needed. Two-byte forms
            // need no test, since the lowest lead, C2, already gives 0x80.
            if (ok && ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                       (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
                ok = false;
        }
        if (ok) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so what follows is examined afresh: E2 82 41 gives two
            // U+FFFD and then the A.
            ++i;
        }
    }
    out.push_back('"');
}

bool ReadString(const nlohmann::json& v, std::string& out) {
    if (v.is_null()) {
        out.clear();  // an absent string reads as empty
        return true;
    }
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

bool ReadInt(const nlohmann::json& v, std::int32_t& out) {
    if (v.is_number_integer()) {
        // The parser stores non-negative integers as unsigned. Checking them in that type keeps a
        // value above INT64_MAX from turning negative and passing the range test below.
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > INT32_MAX) return false;
            out = static_cast<std::int32_t>(u);
            return true;
        }
        auto i = v.get<std::int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) return false;
        out = static_cast<std::int32_t>(i);
        return true;
    }
    return false;
}

std::optional<GameRecordInfo> ReadRecord(const nlohmann::json& o, std::string& error) {
    if (!o.is_object()) {
        error = "a record is not a JSON object";
        return std::nullopt;
    }
    GameRecordInfo r;
    // An unknown key matches no branch and leaves ok true. The first bad value drops the whole
    // record, with its key in the error. Null passes for strings only; numbers, the flag and the
    // date reject it.
    for (auto& [key, v] : o.items()) {
        bool ok = true;
        if (key == "studentId") ok = ReadString(v, r.studentId);
        else if (key == "studentName") ok = ReadString(v, r.studentName);
        else if (key == "year") ok = ReadString(v, r.year);
        else if (key == "group") ok = ReadString(v, r.group);
        else if (key == "gameId") ok = ReadString(v, r.gameId);
        else if (key == "playerNum") ok = ReadInt(v, r.playerNum);
        else if (key == "score") ok = ReadInt(v, r.score);
        else if (key == "totalScore") ok = ReadInt(v, r.totalScore);
        else if (key == "submitted") {
            ok = v.is_boolean();
            if (ok) r.submitted = v.get<bool>();
        } else if (key == "date") {
            std::optional<RecordDate> d;
            if (v.is_string()) d = RecordFile::ParseDate(v.get_ref<const std::string&>());
            ok = d.has_value();
            if (ok) r.date = *d;
        }
        if (!ok) {
            error = "member \"" + key + "\" has the wrong type or form";
            return std::nullopt;
        }
    }
    return r;
}

}  // namespace

std::string RecordFile::FormatDate(RecordDate date) {
    std::int64_t ms = date.time_since_epoch().count();
    // Rounds towards the past, so the offset looked up belongs to the second that holds the
    // instant: -1 ms gives -1 s, where plain division would give 0.
    std::int64_t secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    time_t t = static_cast<time_t>(secs);
    tm local{};
    long offset = 0;
    if (localtime_r(&t, &local)) offset = local.tm_gmtoff;
    char sign = offset < 0 ? '-' : '+';
    long a = offset < 0 ? -offset : offset;
    char buf[64];
    // Here a is the offset's size in seconds: 28800 prints as +0800, and -12600 as -0330. If the
    // local time can't be had, the text says +0000.
    std::snprintf(buf, sizeof buf, "/Date(%lld%c%02ld%02ld)/", static_cast<long long>(ms), sign, a / 3600, (a / 60) % 60);
    return buf;
}

std::optional<RecordDate> RecordFile::ParseDate(std::string_view text) {
    constexpr std::string_view head = "/Date(", tail = ")/";
    // The extra 1 guarantees a non-empty body, which makes reading body[0] valid.
    if (text.size() < head.size() + tail.size() + 1 || text.substr(0, head.size()) != head ||
        text.substr(text.size() - tail.size()) != tail)
        return std::nullopt;
    std::string_view body = text.substr(head.size(), text.size() - head.size() - tail.size());
    std::size_t i = 0;
    bool negative = false;
    if (body[0] == '-') {
        negative = true;
        i = 1;
    }
    std::int64_t ms = 0;
    std::size_t digits = 0;
    for (; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i, ++digits) {
        // Eighteen digits stay below 10^18, which fits in 64 bits, so ms can't overflow.
        if (digits >= 18) return std::nullopt;
        ms = ms * 10 + (body[i] - '0');
    }
    if (digits == 0) return std::nullopt;
    std::string_view rest = body.substr(i);
    if (!rest.empty()) {
        if (rest.size() != 5 || (rest[0] != '+' && rest[0] != '-')) return std::nullopt;
        for (char c : rest.substr(1))
            if (c < '0' || c > '9') return std::nullopt;
    }
    return RecordDate(std::chrono::milliseconds(negative ? -ms : ms));
}

std::string RecordFile::ToJson(const std::vector<GameRecordInfo>& records) {
    std::string out = "[";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const GameRecordInfo& r = records[i];
        if (i) out.push_back(',');
        out += "{\"studentId\":";
        PutString(out, r.studentId);
        out += ",\"studentName\":";
        PutString(out, r.studentName);
        std::string date = FormatDate(r.date);
        // Swaps the outer slashes for \/, which a JSON parser reads back as a plain slash, so
        // ParseDate sees the form FormatDate made.
        out += ",\"date\":\"\\/" + date.substr(1, date.size() - 2) + "\\/\"";
        out += ",\"year\":";
        PutString(out, r.year);
        out += ",\"group\":";
        PutString(out, r.group);
        out += ",\"gameId\":";
        PutString(out, r.gameId);
        out += ",\"playerNum\":" + std::to_string(r.playerNum);
        out += ",\"score\":" + std::to_string(r.score);
        out += ",\"totalScore\":" + std::to_string(r.totalScore);
        out += r.submitted ? ",\"submitted\":true}" : ",\"submitted\":false}";
    }
    out.push_back(']');
    return out;
}

RecordFile::Decoded RecordFile::FromJson(std::string_view json) {
    Decoded d;
    auto doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded()) {
        // Blank text also fails to parse, so it is told apart here and becomes an empty list
        // rather than an error.
        if (json.find_first_not_of(" \t\r\n") == std::string_view::npos) d.records.emplace();
        else d.error = "the record list is not valid JSON";
        return d;
    }
    if (doc.is_null()) {
        d.records.emplace();
        return d;
    }
    if (!doc.is_array()) {
        d.error = "the record list is not a JSON array";
        return d;
    }
    // Collected apart from d, so a bad record returns with records still unset.
    std::vector<GameRecordInfo> list;
    list.reserve(doc.size());
    for (auto& item : doc) {
        auto r = ReadRecord(item, d.error);
        if (!r) return d;
        list.push_back(std::move(*r));
    }
    d.records = std::move(list);
    return d;
}

RecordFile::Decoded RecordFile::RecordFromJson(std::string_view json) {
    Decoded d;
    auto doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded()) {
        // Unlike in FromJson, blank text is an error here, as one record is expected.
        d.error = "not valid JSON";
        return d;
    }
    auto r = ReadRecord(doc, d.error);
    if (r) d.records = std::vector<GameRecordInfo>{std::move(*r)};
    return d;
}

std::string RecordFile::Encode(const std::vector<GameRecordInfo>& records) {
    std::string json = ToJson(records);
    std::string out;
    out.reserve(json.size() + 32);
    out.push_back(static_cast<char>(kHeader));
    PutInt32(out, 1);   // root id
    PutInt32(out, -1);  // header id
    PutInt32(out, 1);   // major version
    PutInt32(out, 0);   // minor version
    out.push_back(static_cast<char>(kObjectString));
    PutInt32(out, 1);  // object id
    auto n = static_cast<std::uint32_t>(json.size());
    // Seven bits a byte, lowest group first, the top bit meaning that more follow: 300 is written
    // as AC 02.
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        out.push_back(static_cast<char>(b));
    } while (n);
    out += json;
    out.push_back(static_cast<char>(kMessageEnd));
    return out;
}

RecordFile::Decoded RecordFile::Decode(std::string_view bytes) {
    Decoded d;
    std::size_t pos = 0;
    // pos is captured by reference, so the error names the offset reached when the check failed.
    auto fail = [&](std::string what) {
        d.error = "byte " + std::to_string(pos) + ": " + std::move(what);
        return d;
    };
    auto int32 = [&](std::int32_t& v) {
        if (bytes.size() - pos < 4) return false;
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[pos + i])) << (8 * i);
        v = static_cast<std::int32_t>(u);
        pos += 4;
        return true;
    };
    if (bytes.empty() || static_cast<unsigned char>(bytes[0]) != kHeader) return fail("expected the stream header");
    pos = 1;
    std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    if (!int32(rootId) || !int32(headerId) || !int32(major) || !int32(minor)) return fail("the stream header is cut short");
    if (major != 1 || minor != 0) return fail("expected stream version 1.0");
    if (pos >= bytes.size() || static_cast<unsigned char>(bytes[pos]) != kObjectString)
        return fail("expected the root object to be a string");
    ++pos;
    std::int32_t objectId = 0;
    if (!int32(objectId)) return fail("the string record is cut short");
    if (objectId != rootId) return fail("expected the root object first");
    std::uint64_t length = 0;
    for (int shift = 0;; shift += 7) {
        // At most five groups, which can carry 35 bits; hence the 64-bit length. AC 02 yields 44 +
        // 2 * 128 = 300.
        if (shift > 28 || pos >= bytes.size()) return fail("bad string length");
        auto b = static_cast<unsigned char>(bytes[pos++]);
        length |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    // Compared with the bytes left, before substr, which would quietly shorten the text instead of
    // failing.
    if (length > INT32_MAX || length > bytes.size() - pos) return fail("the string is longer than the file");
    std::string_view json = bytes.substr(pos, length);
    pos += length;
    if (pos >= bytes.size() || static_cast<unsigned char>(bytes[pos]) != kMessageEnd) return fail("expected the end record");
    // The stream must end exactly here; trailing bytes count as damage.
    if (++pos != bytes.size()) return fail("bytes after the end record");
    return FromJson(json);
}

}  // namespace ward
