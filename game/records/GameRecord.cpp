/*
 * Keeps the list of results in memory and mirrors it to one file. The first access loads the file,
 * later ones use the list, and each change made through Add, Set or DeleteRecord is followed by a
 * Save of the whole list. Indexes shift when records are added or deleted, so code that holds on
 * to a record across such a change finds it again by identity.
 */
#include "game/records/GameRecord.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "game/records/DamagedFile.h"
#include "game/records/RecordFile.h"

namespace ward {

GameRecord::GameRecord(const std::filesystem::path& dataDirectory)
    : recordDataPath((dataDirectory / "GameRecord.sav").string()) {}

std::vector<GameRecordInfo>& GameRecord::recordList() {
    if (!_recordList) Load();
    return *_recordList;
}

void GameRecord::Load() {
    // The list must exist before anything can return early: recordList dereferences it after Load,
    // and its presence is what stops a second load.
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
    // Kept aside so the results can still be recovered; the student is not told.
    DamagedFile::MoveAside(recordDataPath, error);
}

std::optional<GameRecordInfo> GameRecord::GetRecord(int index) {
    auto& list = recordList();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        engine::Log::Error("GameRecord: no record at index {} (the store holds {})", index, list.size());
        return std::nullopt;
    }
    return list[static_cast<std::size_t>(index)];
}

// The new record goes to the front and the cut is made at the back, so with 20 stored the oldest
// one drops out. The result of Save is not passed on.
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
    // Walking from the back keeps the indexes still to be visited valid after an erase. Every
    // record with the name goes, not just the first.
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i].studentName == playerName) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    Save();
}

bool GameRecord::Save() {
    return engine::AtomicFile::Write(recordDataPath, RecordFile::Encode(recordList()));
}

// The result holds only until the list next changes, so look it up right before using it with Set.
int GameRecord::IndexOf(std::uint64_t identity) {
    auto& list = recordList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].identity == identity) return static_cast<int>(i);
    return -1;
}

}  // namespace ward
