#pragma once
// The device's record store: the last 20 results, newest first, kept in "GameRecord.sav" in the
// data directory. The file is rewritten whole and atomically on every change; a damaged file is
// moved aside (DamagedFile: "GameRecord.sav.damaged-" + the UTC time, the newest five kept) and
// the store starts empty.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/records/GameRecordInfo.h"

namespace ward {

class GameRecord {
public:
    static constexpr int MaxRecords = 20;

    explicit GameRecord(const std::filesystem::path& dataDirectory);

    std::string recordDataPath;

    // The live list, loaded on first use. Callers may change a record and then Set it.
    std::vector<GameRecordInfo>& recordList();
    std::vector<GameRecordInfo>& GetRecord() { return recordList(); }
    // Nothing (and a log line) when there is no record at `index`.
    std::optional<GameRecordInfo> GetRecord(int index);

    void Add(GameRecordInfo newRecord);
    // False (and a log line) when there is no record at `index`; nothing is stored then.
    bool Set(int index, GameRecordInfo changedRecord);
    void DeleteRecord(const std::string& playerName);
    // False when the file could not be written (the log says why); the list is kept in memory.
    bool Save();

    // Index of the record with this identity, or -1 when it is gone.
    int IndexOf(std::uint64_t identity);

private:
    std::optional<std::vector<GameRecordInfo>> _recordList;
    void Load();
};

}  // namespace ward
