#pragma once
// Many saves per durable transaction: requests queue their records, one thread commits whatever
// has queued while the previous commit was on its way to disk, and only then answers each.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "servers/courseware/Store.h"

namespace courseware {

class GroupCommit {
public:
    // `id`: the record's id once durable (0 otherwise).
    using Done = std::function<void(bool durable, std::int64_t id)>;
    // Each commit's size, time and outcome (for the metrics).
    using Observed = std::function<void(std::size_t records, double seconds, bool durable)>;
    // `committed` sees each batch after it is durable and before any answer goes out.
    GroupCommit(Store& store, std::function<void(const std::vector<StoredRecord>&)> committed,
                std::size_t maxBatch = 1024, Observed observed = nullptr);
    ~GroupCommit();

    // False (and `done` is not called) once stopping.
    bool Submit(StoredRecord record, Done done);
    // Commits what is queued, answers it, and ends the thread.
    void Stop();

private:
    void Run();

    Store& store_;
    std::function<void(const std::vector<StoredRecord>&)> committed_;
    std::size_t maxBatch_;
    Observed observed_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<StoredRecord> records_;
    std::vector<Done> dones_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace courseware
