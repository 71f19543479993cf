#pragma once
// The top ten of each scenario type, kept in memory and served as a ready reply: the ten best
// scores, each student's best once, ties to the earlier submission. Feeding the same record
// twice changes nothing, so the shared-database poller may overlap what was already seen.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "game/records/AESEncryption.h"
#include "servers/courseware/Store.h"

namespace courseware {

class TopTen {
public:
    static const std::vector<std::string>& Types();  // "Challenge1A" ... "Challenge5B"

    explicit TopTen(std::string fieldKey);

    void Add(const std::vector<StoredRecord>& records);
    // Forgets everything and ranks `records` (all that are stored) afresh: after a removal.
    void Reset(const std::vector<StoredRecord>& records);
    // The reply body (byte-order mark and XML); an empty list for an unknown type.
    std::shared_ptr<const std::string> Reply(const std::string& type) const;
    // The same for Types()[index], from a copy of the calling thread's own: the network threads
    // serve it at a high rate, and one shared copy would bounce its count between their cores.
    std::shared_ptr<const std::string> Reply(std::size_t index) const;
    // The ranking itself, best first (tests and tools).
    std::vector<StoredRecord> Ranking(const std::string& type) const;
    std::int64_t MaxId() const { return maxId_.load(); }

private:
    struct Rank {
        int score;
        std::int64_t id;
        bool operator<(const Rank& o) const { return score != o.score ? score > o.score : id < o.id; }
    };
    struct Board {
        std::map<std::string, StoredRecord> best;  // by student ID
        std::set<std::pair<Rank, std::string>> order;
        std::vector<std::int64_t> shown;
        std::atomic<std::shared_ptr<const std::string>> reply;
        std::atomic<std::uint64_t> version{0};  // counts the changes of `reply`
    };
    void AddLocked(const std::vector<StoredRecord>& records, std::set<Board*> changed);
    void Render(Board& b);

    ward::AESEncryption aes_;
    std::map<std::string, std::unique_ptr<Board>> boards_;  // fixed after construction: read without the lock
    std::vector<Board*> byIndex_;                           // the same, in the order of Types()
    std::shared_ptr<const std::string> empty_;
    std::uint64_t instance_;  // tells the threads' copies of two apart
    mutable std::mutex mutex_;
    std::atomic<std::int64_t> maxId_{0};
};

}  // namespace courseware
