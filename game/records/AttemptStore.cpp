/*
 * Holds the attempts in memory and mirrors them in one JSON file. The file is read once, by the
 * first call that needs the list; from then on the list is what counts and Save writes it out
 * whole. Put, Prune and SetReflection therefore load first, edit the list, then save. Attempts and
 * records are matched only by the text that KeyOf builds.
 */
#include "game/records/AttemptStore.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "game/records/DamagedFile.h"

namespace ward {

namespace {
// A file with a higher number is set aside as unreadable; one without a number counts as 0 and is
// accepted.
constexpr int kVersion = 1;
}

AttemptStore::AttemptStore(const std::filesystem::path& dataDirectory)
    : path((dataDirectory / "GameRecord.attempts.json").string()) {}

std::string AttemptStore::KeyOf(const GameRecordInfo& r) {
    // Game "g1", student "s7", a date count of 1000, player 2 and score 80 give "g1|s7|1000|2|80".
    // A record that changes in one of these fields no longer matches its attempt.
    return r.gameId + "|" + r.studentId + "|" + std::to_string(r.date.time_since_epoch().count()) + "|" +
           std::to_string(r.playerNum) + "|" + std::to_string(r.score);
}

const std::vector<AttemptStore::Attempt>& AttemptStore::attempts() {
    if (!attempts_) Load();
    return *attempts_;
}

void AttemptStore::Load() {
    // Set before anything can fail, so a missing or damaged file counts as an empty list and is
    // not read again.
    attempts_.emplace();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    std::vector<Attempt> loaded;
    if (!in) error = "cannot be read";
    if (error.empty()) {
        auto j = nlohmann::json::parse(ss.str(), nullptr, false);
        if (j.is_discarded()) error = "not JSON";
        else if (!j.is_object() || !j.contains("attempts") || !j["attempts"].is_array()) error = "no \"attempts\" list";
        else if (j.value("version", 0) > kVersion) error = "written by a newer version";
        else
            for (auto& a : j["attempts"]) {
                // One bad attempt rejects the whole file; those read so far sit in a local list
                // and are dropped with it.
                if (!a.is_object() || !a.contains("record") || !a["record"].is_string() || !a.contains("log")) {
                    error = "an attempt without \"record\" or \"log\"";
                    break;
                }
                std::string why;
                auto log = AttemptLog::FromJson(a["log"], &why);
                if (!log) {
                    error = "attempt " + a["record"].get<std::string>() + ": " + why;
                    break;
                }
                auto text = [&](const char* key) { return a.contains(key) && a[key].is_string() ? a[key].get<std::string>() : ""; };
                loaded.push_back({a["record"].get<std::string>(), text("gameId"), std::move(*log), text("reflection")});
            }
    }
    if (error.empty()) {
        *attempts_ = std::move(loaded);
        return;
    }
    // The list stays empty here, so the next Save starts a new file at the old path.
    DamagedFile::MoveAside(path, error);
}

bool AttemptStore::Save() {
    nlohmann::json list = nlohmann::json::array();
    for (auto& a : attempts())
        list.push_back({{"record", a.record}, {"gameId", a.gameId}, {"log", a.log.ToJson()}, {"reflection", a.reflection}});
    nlohmann::json out = {{"version", kVersion}, {"attempts", std::move(list)}};
    // Invalid UTF-8 becomes a replacement character; the default handler would throw.
    return engine::AtomicFile::Write(path, out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool AttemptStore::Put(const GameRecordInfo& record, const AttemptLog& log, const std::vector<GameRecordInfo>& records) {
    attempts();
    std::string key = KeyOf(record);
    auto& list = *attempts_;
    std::erase_if(list, [&](const Attempt& a) {
        return a.record == key || std::none_of(records.begin(), records.end(), [&](auto& r) { return KeyOf(r) == a.record; });
    });
    // Newest first. A second Put for the same record starts with an empty reflection, because its
    // old attempt was erased above.
    list.insert(list.begin(), {key, record.gameId, log, ""});
    return Save();
}

bool AttemptStore::Prune(const std::vector<GameRecordInfo>& records) {
    attempts();
    auto gone = std::erase_if(*attempts_, [&](const Attempt& a) {
        return std::none_of(records.begin(), records.end(), [&](auto& r) { return KeyOf(r) == a.record; });
    });
    // With nothing dropped the file is left untouched and the result is true.
    return gone == 0 || Save();
}

bool AttemptStore::SetReflection(const GameRecordInfo& record, const std::string& text) {
    attempts();
    for (auto& a : *attempts_)
        if (a.record == KeyOf(record)) {
            a.reflection = text;
            return Save();
        }
    engine::Log::Error("{}: no attempt for the record of {} in {}; the reflection is not kept", path, record.studentId, record.gameId);
    return false;
}

std::string AttemptStore::Body(const Attempt& a, std::int64_t recordId) {
    nlohmann::json j = {{"log", a.log.ToJson()}, {"reflection", a.reflection}};
    if (recordId > 0) j["recordId"] = recordId;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Returns a copy, so the result outlives a temporary store such as the ones DebriefControl makes.
std::optional<AttemptStore::Attempt> AttemptStore::Find(const GameRecordInfo& record) {
    for (auto& a : attempts())
        if (a.record == KeyOf(record)) return a;
    return std::nullopt;
}

}  // namespace ward
