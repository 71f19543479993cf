#pragma once
// One played result, as the record file keeps it. Plain public fields, in the file's member order.
#include <chrono>
#include <cstdint>
#include <string>

namespace ward {

// An instant with the millisecond precision of the record file.
using RecordDate = std::chrono::sys_time<std::chrono::milliseconds>;

class GameRecordInfo {
public:
    std::string studentId;
    std::string studentName;
    RecordDate date;
    std::string year;
    std::string group;
    std::string gameId;
    std::int32_t playerNum = 0;
    std::int32_t score = 0;
    std::int32_t totalScore = 0;
    bool submitted = false;

    // In memory only, never written: copies share it, so a record that was sent can be found
    // again after the list has shifted (a newer record, a data clearing).
    std::uint64_t identity;

    GameRecordInfo();
    GameRecordInfo(std::string studentId, std::string studentName, RecordDate date, std::string year,
                   std::string group, std::string gameId, std::int32_t playerNum, std::int32_t score,
                   std::int32_t totalScore, bool submitted);
    GameRecordInfo(std::string studentId, std::string studentName, RecordDate date, std::string year,
                   std::string group, std::string gameId, std::int32_t score, std::int32_t totalScore,
                   bool submitted);

    static RecordDate Now();
    // Member for member, identity aside.
    bool SameContent(const GameRecordInfo& o) const;
};

}  // namespace ward
