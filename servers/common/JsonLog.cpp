/*
 * Writes log lines as JSON: JsonLine gathers key and value pairs in text_, and Write sends the
 * result to standard output.
 */
#include "servers/common/JsonLog.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>

namespace servers {

void AppendJsonString(std::string& out, std::string_view text) {
    // Most of what is logged (addresses, paths, event names) needs no escaping at all; only that
    // is decided here, everything else is nlohmann_json's.
    bool plain = true;
    for (char ch : text) {
        // A plain char may be signed; without the cast, bytes from 0x80 up could compare as
        // negative.
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out.push_back('"');
        out.append(text);
        out.push_back('"');
        return;
    }
    // Keeps valid UTF-8 as it is and puts the replacement character for broken bytes, where the
    // library would otherwise throw.
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonString(std::string_view text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

void WriteLogLine(std::string_view line) {
    static std::mutex m;
    // Held over text, newline and flush, so lines from several threads do not mix.
    std::lock_guard lock(m);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void JsonLine::Key(std::string_view key) {
    // One character is the opening of the object; anything longer already has a member and needs a
    // comma.
    if (text_.size() > 1) text_.push_back(',');
    AppendJsonString(text_, key);
    text_.push_back(':');
}

JsonLine& JsonLine::Add(std::string_view key, std::string_view text) {
    Key(key);
    AppendJsonString(text_, text);
    return *this;
}

JsonLine& JsonLine::Add(std::string_view key, bool value) { return Raw(key, value ? "true" : "false"); }

JsonLine& JsonLine::Add(std::string_view key, double value) {
    // JSON has no NaN or infinity.
    return Raw(key, std::isfinite(value) ? nlohmann::json(value).dump() : "null");
}

// `json` goes in unescaped, so it must be a complete JSON value; text belongs in Add.
JsonLine& JsonLine::Raw(std::string_view key, std::string_view json) {
    Key(key);
    text_.append(json);
    return *this;
}

void JsonLine::Write() const { WriteLogLine(Text()); }

}  // namespace servers
