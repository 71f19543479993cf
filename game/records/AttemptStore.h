#pragma once
// The attempts that go with the device's records: each record's attempt log and the student's
// reflection, in "GameRecord.attempts.json" beside the record file (whose format is fixed, so
// the attempts never go into it). Rewritten whole and atomically on every change, at most one
// attempt per record still in the store; a damaged file is moved aside as the record file is.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/AttemptLog.h"
#include "game/records/GameRecordInfo.h"

namespace ward {

class AttemptStore {
public:
    struct Attempt {
        std::string record;  // KeyOf the record it belongs to
        std::string gameId;
        AttemptLog log;
        std::string reflection;
    };

    explicit AttemptStore(const std::filesystem::path& dataDirectory);

    std::string path;

    // What identifies a record across runs: the record file keeps no id of its own.
    static std::string KeyOf(const GameRecordInfo& record);

    // Keeps `log` as the attempt of `record` and drops every attempt whose record is no longer
    // in `records`. False when the file could not be written.
    bool Put(const GameRecordInfo& record, const AttemptLog& log, const std::vector<GameRecordInfo>& records);
    // Drops every attempt whose record is not in `records`; false when the file could not be
    // written.
    bool Prune(const std::vector<GameRecordInfo>& records);
    // False (and a log line) when the record has no attempt, or the file could not be written.
    bool SetReflection(const GameRecordInfo& record, const std::string& text);
    std::optional<Attempt> Find(const GameRecordInfo& record);
    // What the courseware's attempt page stores: {"log": [...], "reflection": "..."}, and
    // "recordId" when the server gave its record one (> 0).
    static std::string Body(const Attempt& attempt, std::int64_t recordId = 0);
    const std::vector<Attempt>& attempts();

private:
    std::optional<std::vector<Attempt>> attempts_;
    void Load();
    bool Save();
};

}  // namespace ward
