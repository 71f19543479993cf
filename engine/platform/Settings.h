#pragma once
// The settings in force: "settings.json" in the data directory, then environment variables
// (WARDSIM_COURSEWARE_URL, WARDSIM_FIELD_KEY, WARDSIM_ROOM_HOST, WARDSIM_ROOM_PORT,
// WARDSIM_ROOM_HTTP_PORT, WARDSIM_REPORT_URL, WARDSIM_CA_FILE, WARDSIM_REQUEST_TIMEOUT).
// Defaults give a working local setup. A bad value is a log line and keeps the default, except
// the field key: a configured key is kept as given, and a wrong one stops every courseware
// request (only an unset key uses the default).
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Settings {
    std::filesystem::path dataDir;
    std::string coursewareUrl = "https://localhost:8443/";  // always ends with "/"
    std::string fieldKey = "tHwOqLmPzYdK7cXb";             // shared with the courseware server
    std::string roomHost = "localhost";
    int roomPort = 9090;
    int roomHttpPort = 8080;
    std::string reportUrl = "https://localhost:8443/report.html";
    std::string caFile;          // an extra trusted CA certificate (PEM); empty: none
    int requestTimeoutSeconds = 30;

    // Reads dataDir/settings.json (if any) and the environment.
    static Settings Load(const std::filesystem::path& dataDir);
    // The settings as JSON for people: the field key only as "set" or why it is unusable.
    nlohmann::json Describe() const;
};

}  // namespace engine
