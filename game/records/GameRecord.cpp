#include "game/records/GameRecord.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "game/records/RecordFile.h"

namespace ward {

GameRecord::GameRecord(const std::filesystem::path& dataDirectory)
    : recordDataPath((dataDirectory / "GameRecord.sav").string()) {}

std::vector<GameRecordInfo>& GameRecord::recordList() {
    if (!_recordList) Load();
    return *_recordList;
}

void GameRecord::Load() {
    _recordList.emplace();
    std::error_code ec;
    if (!std::filesystem::exists(recordDataPath, ec)) return;
    std::ifstream in(recordDataPath, std::ios::binary);
    std::string bytes;
    std::string error;
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        bytes = ss.str();
    }
    if (!in) error = "cannot be read";
    RecordFile::Decoded d;
    if (error.empty()) {
        d = RecordFile::Decode(bytes);
        error = d.error;
    }
    if (error.empty() && d.records) {
        *_recordList = std::move(*d.records);
        // An earlier install kept at most 20 too; a longer list is cut as Add would cut it.
        if (_recordList->size() > static_cast<std::size_t>(MaxRecords)) _recordList->resize(MaxRecords);
        return;
    }
    // Kept aside so the results can still be recovered; the student is not told. Each damaged
    // file gets its own name, so a second fault never overwrites the first.
    std::string aside = DamagedName();
    std::filesystem::rename(recordDataPath, aside, ec);
    if (ec) {
        engine::Log::Error("{}: damaged ({}); could not move it to {}: {}; removing it", recordDataPath, error, aside,
                           ec.message());
        std::filesystem::remove(recordDataPath, ec);
    } else {
        engine::Log::Warn("{}: damaged ({}); moved to {}, starting with no records", recordDataPath, error, aside);
    }
    PruneDamaged();
}

std::string GameRecord::DamagedName() const {
    // UTC to the millisecond, so the names sort by the time they were found.
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
    std::string base = recordDataPath + DamagedInfix + stamp;
    std::error_code ec;
    std::string name = base;
    // Two found within one millisecond: a counter after the time keeps both, still in order.
    for (int n = 1; std::filesystem::exists(name, ec) && n < 1000; ++n) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "-%03d", n);
        name = base + suffix;
    }
    return name;
}

void GameRecord::PruneDamaged() const {
    std::filesystem::path own(recordDataPath);
    std::string prefix = own.filename().string() + DamagedInfix;
    std::vector<std::filesystem::path> kept;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(own.parent_path(), ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0) kept.push_back(it->path());
    if (kept.size() <= static_cast<std::size_t>(MaxDamaged)) return;
    std::sort(kept.begin(), kept.end());  // oldest first: the names carry the time
    for (std::size_t i = 0; i + MaxDamaged < kept.size(); ++i) {
        std::filesystem::remove(kept[i], ec);
        if (ec) engine::Log::Error("{}: could not remove an old damaged copy: {}", kept[i].string(), ec.message());
        else engine::Log::Info("{}: removed, the newest {} damaged copies are kept", kept[i].string(), MaxDamaged);
    }
}

std::optional<GameRecordInfo> GameRecord::GetRecord(int index) {
    auto& list = recordList();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        engine::Log::Error("GameRecord: no record at index {} (the store holds {})", index, list.size());
        return std::nullopt;
    }
    return list[static_cast<std::size_t>(index)];
}

void GameRecord::Add(GameRecordInfo newRecord) {
    auto& list = recordList();
    list.insert(list.begin(), std::move(newRecord));
    while (list.size() > static_cast<std::size_t>(MaxRecords)) list.erase(list.begin() + MaxRecords);
    Save();
}

bool GameRecord::Set(int index, GameRecordInfo changedRecord) {
    auto& list = recordList();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        engine::Log::Error("GameRecord: cannot set index {} (the store holds {})", index, list.size());
        return false;
    }
    list[static_cast<std::size_t>(index)] = std::move(changedRecord);
    Save();
    return true;
}

void GameRecord::DeleteRecord(const std::string& playerName) {
    auto& list = recordList();
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i].studentName == playerName) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    Save();
}

bool GameRecord::Save() {
    return engine::AtomicFile::Write(recordDataPath, RecordFile::Encode(recordList()));
}

int GameRecord::IndexOf(std::uint64_t identity) {
    auto& list = recordList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].identity == identity) return static_cast<int>(i);
    return -1;
}

}  // namespace ward
