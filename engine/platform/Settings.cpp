/*
 * Builds the settings in layers: the member defaults, then the JSON file, then the environment, so
 * a later source overrides an earlier one. Both sources are reduced to pairs of name and text and
 * pass through Apply, which validates by name. A rejected value leaves the field as it stood, so a
 * bad variable leaves the file's value in force. A malformed file is logged, and the environment
 * still applies.
 */
#include "engine/platform/Settings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Accepts 1 to 65535 with nothing after the digits: "9090x" gives used = 4 against a size of 5 and
// fails. stoi throws on empty, non-numeric or overflowing text, and out is written only on
// success.
bool ParsePort(const std::string& text, int& out) {
    try {
        std::size_t used = 0;
        int v = std::stoi(text, &used);
        if (used != text.size() || v < 1 || v > 65535) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

void ApplyText(std::string& field, const std::string& value) { field = value; }

void Apply(Settings& s, const std::string& name, const std::string& value, const std::string& origin) {
    auto bad = [&](const char* expected) {
        Log::Error("{}: {} = \"{}\" is not {}; keeping {}", origin, name, value, expected, "the default");
    };
    if (name == "coursewareUrl") {
        if (value.rfind("https://", 0) != 0 && value.rfind("http://", 0) != 0) return bad("an http(s) address");
        ApplyText(s.coursewareUrl, value);
        // The prefix test above rules out an empty string, so back() is valid here.
        if (s.coursewareUrl.back() != '/') s.coursewareUrl += '/';
    } else if (name == "fieldKey") {
        // A wrong key is kept, never swapped for the default: requests sealed under a key the
        // server was not given would go out looking valid. Nothing is sent while it is wrong.
        // The value is a secret and is not logged.
        if (value.size() != 16)
            Log::Error("{}: fieldKey is {} bytes in UTF-8, not 16; nothing is sent to the courseware server until it is set right",
                       origin, value.size());
        ApplyText(s.fieldKey, value);
    } else if (name == "roomHost") {
        if (value.empty()) return bad("a host name");
        ApplyText(s.roomHost, value);
    } else if (name == "roomPort") {
        if (!ParsePort(value, s.roomPort)) bad("a port number");
    } else if (name == "roomHttpPort") {
        if (!ParsePort(value, s.roomHttpPort)) bad("a port number");
    } else if (name == "reportUrl") {
        if (value.rfind("https://", 0) != 0) return bad("an https address");
        ApplyText(s.reportUrl, value);
    } else if (name == "caFile") {
        ApplyText(s.caFile, value);
    } else if (name == "requestTimeout") {
        // Zero stands for unusable: text that stoi throws on leaves it so, and "30s" resets it
        // because used is 2 and the size 3. The check below then rejects these along with zero and
        // negative numbers.
        int v = 0;
        try {
            std::size_t used = 0;
            v = std::stoi(value, &used);
            if (used != value.size()) v = 0;
        } catch (...) {
        }
        if (v <= 0) return bad("a positive number of seconds");
        s.requestTimeoutSeconds = v;
    } else {
        Log::Warn("{}: unknown setting \"{}\" ignored", origin, name);
    }
}

}  // namespace

Settings Settings::Load(const std::filesystem::path& dataDir) {
    Settings s;
    s.dataDir = dataDir;
    std::filesystem::path file = dataDir / "settings.json";
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            Log::Error("{} is not a JSON object; using the defaults", file.string());
        } else {
            for (auto& [key, value] : doc.items()) {
                // A number is turned back into text, so 9090 and "9090" in the file give the same
                // result.
                std::string text = value.is_string() ? value.get<std::string>() : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                Apply(s, key, text, file.string());
            }
        }
    }
    static const std::pair<const char*, const char*> env[] = {
        {"WARDSIM_COURSEWARE_URL", "coursewareUrl"}, {"WARDSIM_FIELD_KEY", "fieldKey"},
        {"WARDSIM_ROOM_HOST", "roomHost"},           {"WARDSIM_ROOM_PORT", "roomPort"},
        {"WARDSIM_ROOM_HTTP_PORT", "roomHttpPort"},  {"WARDSIM_REPORT_URL", "reportUrl"},
        {"WARDSIM_CA_FILE", "caFile"},               {"WARDSIM_REQUEST_TIMEOUT", "requestTimeout"},
    };
    // An empty variable counts as unset and cannot blank out a value from the file.
    for (auto& [var, name] : env)
        if (const char* v = std::getenv(var); v && *v) Apply(s, name, v, var);
    return s;
}

// Each inner pair starts with a string, so the library builds an object, not an array of arrays.
nlohmann::json Settings::Describe() const {
    return {
        {"dataDir", dataDir.string()},
        {"coursewareUrl", coursewareUrl},
        {"fieldKey", fieldKey.size() == 16 ? "set" : "not 16 bytes: nothing is sent"},
        {"roomHost", roomHost},
        {"roomPort", roomPort},
        {"roomHttpPort", roomHttpPort},
        {"reportUrl", reportUrl},
        {"caFile", caFile},
        {"requestTimeout", requestTimeoutSeconds},
    };
}

}  // namespace engine
