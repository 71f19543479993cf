/*
 * Counts requests, saves, commits and sign-ins while the server runs and renders the totals as one
 * text on demand. Request counts go into per-thread blocks that Text sums under the lock guarding
 * their list; saves and sign-ins are plain atomics, and the two histograms each have their own
 * mutex. Text takes these one after another, so its sections can reflect slightly different
 * moments.
 */
#include "servers/courseware/Metrics.h"

#include <cstdio>

namespace courseware {
namespace {
// Numbers start at 1, so the 0 in a new thread's cache matches no Metrics. Comparing numbers
// rather than addresses keeps a cached pointer from being used for a later object at the same
// address.
std::atomic<std::uint64_t> g_instances{0};
struct MyShardCache {
    std::uint64_t instance = 0;
    void* shard = nullptr;
};
thread_local MyShardCache t_shard;

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}
}  // namespace

Metrics::Metrics() : instance_(++g_instances) {
    // One slot more than there are bounds, for values above the last one.
    batch_.counts.assign(kBatchBuckets.size() + 1, 0);
    seconds_.counts.assign(kSecondsBuckets.size() + 1, 0);
}

Metrics::Shard& Metrics::MyShard() {
    if (t_shard.instance != instance_) {
        auto s = std::make_unique<Shard>();
        // Taken only when a thread has no cached block for this object; later counts skip the
        // lock. The block belongs to shards_, so its counts outlast the thread.
        std::lock_guard lock(shardsMutex_);
        t_shard = {instance_, s.get()};
        shards_.push_back(std::move(s));
    }
    return *static_cast<Shard*>(t_shard.shard);
}

void Metrics::Request(std::string_view target, int status) {
    target = target.substr(0, target.find('?'));
    // Starts at the last entry, "other", which the loop leaves out; an unlisted path stays there,
    // so clients can't create new labels.
    std::size_t page = Pages.size() - 1;
    for (std::size_t i = 0; i + 1 < Pages.size(); ++i)
        if (Pages[i] == target) page = i;
    std::size_t code = Statuses.size() - 1;
    for (std::size_t i = 0; i + 1 < Statuses.size(); ++i)
        if (Statuses[i] == status) code = i;
    // Only this thread writes its block: a relaxed load and store, no locked instruction.
    auto& c = MyShard().requests[page][code];
    c.store(c.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// The enumerator's value is the index, so the labels in Text must keep the same order.
void Metrics::Saved(Save result, std::uint64_t n) { saves_[static_cast<int>(result)] += n; }

void Metrics::SignedIn(SignIn::Kind kind) { ++signIns_[static_cast<int>(kind)]; }

void Metrics::Observe(Histogram& h, const double* bounds, std::size_t n, double value) {
    std::lock_guard lock(h.mutex);
    // Bounds are inclusive: 4 records land in the bucket for 4, 5 in the one for 8, and 2000
    // passes all bounds into the extra slot.
    std::size_t i = 0;
    while (i < n && value > bounds[i]) ++i;
    ++h.counts[i];
    h.sum += value;
    ++h.count;
}

void Metrics::Commit(std::size_t records, double seconds) {
    Observe(batch_, kBatchBuckets.data(), kBatchBuckets.size(), static_cast<double>(records));
    Observe(seconds_, kSecondsBuckets.data(), kSecondsBuckets.size(), seconds);
}

void Metrics::Write(std::string& out, const char* name, const char* help, Histogram& h, const double* bounds,
                    std::size_t n) {
    std::lock_guard lock(h.mutex);
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " histogram\n";
    // Observe fills one slot per value, while the format wants running totals: slots 1, 2, 0 are
    // written as 1, 3, 3. The +Inf line therefore equals _count.
    std::uint64_t cumulative = 0;
    for (std::size_t i = 0; i <= n; ++i) {
        cumulative += h.counts[i];
        out += std::string(name) + "_bucket{le=\"" + (i < n ? Number(bounds[i]) : "+Inf") + "\"} " +
               std::to_string(cumulative) + "\n";
    }
    out += std::string(name) + "_sum " + Number(h.sum) + "\n" + name + "_count " + std::to_string(h.count) + "\n";
}

std::string Metrics::Text() const {
    std::string out;
    out += "# HELP wardsim_courseware_requests_total Requests answered, by page and status.\n"
           "# TYPE wardsim_courseware_requests_total counter\n";
    {
        // Keeps the list from growing during the walk; threads that already have a block go on
        // counting.
        std::lock_guard lock(shardsMutex_);
        for (std::size_t p = 0; p < Pages.size(); ++p)
            for (std::size_t c = 0; c < Statuses.size(); ++c) {
                std::uint64_t n = 0;
                for (auto& s : shards_) n += s->requests[p][c].load(std::memory_order_relaxed);
                // A page and status pair appears only once it has been counted.
                if (!n) continue;
                out += "wardsim_courseware_requests_total{page=\"" + std::string(Pages[p]) + "\",status=\"" +
                       (Statuses[c] ? std::to_string(Statuses[c]) : "other") + "\"} " + std::to_string(n) + "\n";
            }
    }
    out += "# HELP wardsim_courseware_saves_total Saves: stored (answered ok), rejected (refused as sent), "
           "failed (the store did not take them).\n"
           "# TYPE wardsim_courseware_saves_total counter\n";
    const char* saves[] = {"stored", "rejected", "failed"};
    for (int i = 0; i < 3; ++i)
        out += std::string("wardsim_courseware_saves_total{result=\"") + saves[i] + "\"} " +
               std::to_string(saves_[i].load()) + "\n";
    Write(out, "wardsim_courseware_commit_batch_records", "Records per commit.", batch_, kBatchBuckets.data(),
          kBatchBuckets.size());
    Write(out, "wardsim_courseware_commit_seconds", "Time of a commit, successful or not.", seconds_,
          kSecondsBuckets.data(), kSecondsBuckets.size());
    out += "# HELP wardsim_courseware_signins_total Sign-ins by outcome.\n"
           "# TYPE wardsim_courseware_signins_total counter\n";
    const char* kinds[] = {"ok", "wrong", "throttled", "disabled", "unavailable"};
    for (int i = 0; i < 5; ++i)
        out += std::string("wardsim_courseware_signins_total{result=\"") + kinds[i] + "\"} " +
               std::to_string(signIns_[i].load()) + "\n";
    return out;
}

}  // namespace courseware
