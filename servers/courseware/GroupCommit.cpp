/*
 * Gathers records from many callers and stores them in batches on one thread. Submit queues a
 * record and its callback under the mutex; Run moves both out, inserts with the lock released,
 * reports, then answers. Index i in one queue belongs to index i in the other.
 */
#include "servers/courseware/GroupCommit.h"

#include <chrono>
#include <exception>

#include "servers/courseware/HttpsServer.h"

namespace courseware {

// The thread is the last member, so all that Run uses is built before it starts.
GroupCommit::GroupCommit(Store& store, std::function<void(const std::vector<StoredRecord>&)> committed,
                         std::size_t maxBatch, Observed observed)
    : store_(store),
      committed_(std::move(committed)),
      maxBatch_(maxBatch),
      observed_(std::move(observed)),
      thread_([this] { Run(); }) {}

GroupCommit::~GroupCommit() { Stop(); }

bool GroupCommit::Submit(StoredRecord record, Done done) {
    {
        std::lock_guard lock(mutex_);
        // Checked under the lock that Stop takes, so a record accepted here is still drained.
        if (stopping_) return false;
        records_.push_back(std::move(record));
        dones_.push_back(std::move(done));
    }
    wake_.notify_one();
    return true;
}

// May be called again, as the destructor does, but not from a callback: the thread would join
// itself.
void GroupCommit::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void GroupCommit::Run() {
    std::vector<StoredRecord> batch;
    std::vector<Done> dones;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !records_.empty(); });
            if (records_.empty()) return;  // stopping and drained
            // With the default limit, 2500 queued records go as 1024, 1024 and 452.
            std::size_t n = std::min(records_.size(), maxBatch_);
            batch.assign(std::make_move_iterator(records_.begin()), std::make_move_iterator(records_.begin() + n));
            dones.assign(std::make_move_iterator(dones_.begin()), std::make_move_iterator(dones_.begin() + n));
            records_.erase(records_.begin(), records_.begin() + n);
            dones_.erase(dones_.begin(), dones_.begin() + n);
        }
        bool ok = true;
        auto started = std::chrono::steady_clock::now();
        try {
            store_.Insert(batch);
        } catch (const std::exception& e) {
            // The whole batch shares one outcome: each callback gets false and id 0, and the
            // thread carries on.
            ok = false;
            LogLine(std::string("{\"event\":\"save_failed\",\"records\":") + std::to_string(batch.size()) +
                    ",\"error\":" + JsonString(e.what()) + "}");
        }
        if (observed_)
            observed_(batch.size(), std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), ok);
        if (ok && committed_) committed_(batch);
        for (std::size_t i = 0; i < dones.size(); ++i) dones[i](ok, ok ? batch[i].id : 0);
        batch.clear();
        dones.clear();
    }
}

}  // namespace courseware
