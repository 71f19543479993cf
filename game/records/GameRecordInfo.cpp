/*
 * Builds the result records and gives each newly constructed one an identity from a counter that
 * runs for the life of the process. Copies keep the identity of their source, while SameContent
 * compares the stored fields and leaves it out.
 */
#include "game/records/GameRecordInfo.h"

#include <atomic>

namespace ward {
namespace {
// Atomic, so records built on different threads get different numbers; relaxed order is enough
// because only uniqueness matters. Counting starts at 1.
std::uint64_t NextIdentity() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

// Cuts the clock to whole milliseconds, so 12.3459 s becomes 12.345 s.
RecordDate GameRecordInfo::Now() {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

GameRecordInfo::GameRecordInfo() : date(Now()), identity(NextIdentity()) {}

GameRecordInfo::GameRecordInfo(std::string studentId_, std::string studentName_, RecordDate date_, std::string year_,
                               std::string group_, std::string gameId_, std::int32_t playerNum_, std::int32_t score_,
                               std::int32_t totalScore_, bool submitted_)
    : studentId(std::move(studentId_)),
      studentName(std::move(studentName_)),
      date(date_),
      year(std::move(year_)),
      group(std::move(group_)),
      gameId(std::move(gameId_)),
      playerNum(playerNum_),
      score(score_),
      totalScore(totalScore_),
      submitted(submitted_),
      identity(NextIdentity()) {}

// For callers without a player number, which becomes 0. Delegating draws a single identity.
GameRecordInfo::GameRecordInfo(std::string studentId_, std::string studentName_, RecordDate date_, std::string year_,
                               std::string group_, std::string gameId_, std::int32_t score_, std::int32_t totalScore_,
                               bool submitted_)
    : GameRecordInfo(std::move(studentId_), std::move(studentName_), date_, std::move(year_), std::move(group_),
                     std::move(gameId_), 0, score_, totalScore_, submitted_) {}

// The fields are listed by hand: a member added to the class must be added here too, or
// differences in it go unnoticed.
bool GameRecordInfo::SameContent(const GameRecordInfo& o) const {
    return studentId == o.studentId && studentName == o.studentName && date == o.date && year == o.year &&
           group == o.group && gameId == o.gameId && playerNum == o.playerNum && score == o.score &&
           totalScore == o.totalScore && submitted == o.submitted;
}

}  // namespace ward
