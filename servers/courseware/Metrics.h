#pragma once
// Counters for /metrics, in the Prometheus text format. Requests are counted by every network
// thread at the top ten's rate, so each thread counts into a block of its own (one shared
// counter would bounce between the cores) and a scrape adds the blocks up.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "servers/courseware/SignIn.h"

namespace courseware {

class Metrics {
public:
    enum class Save { Stored, Rejected, Failed };

    Metrics();
    // `target` as sent (a query is ignored); from any thread.
    void Request(std::string_view target, int status);
    void Saved(Save result, std::uint64_t n = 1);
    void Commit(std::size_t records, double seconds);
    void SignedIn(SignIn::Kind kind);
    std::string Text() const;

    static constexpr std::array<std::string_view, 7> Pages{"/save_record.aspx", "/get_top10.aspx", "/azure_auth.aspx",
                                                           "/get_version.aspx", "/healthz",        "/metrics",
                                                           "other"};
    static constexpr std::array<int, 11> Statuses{200, 400, 404, 405, 408, 413, 415, 429, 500, 503, 0};  // 0: other

private:
    struct Shard {
        std::array<std::array<std::atomic<std::uint64_t>, Statuses.size()>, Pages.size()> requests{};
    };
    Shard& MyShard();

    static constexpr std::array<double, 11> kBatchBuckets{1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};
    static constexpr std::array<double, 12> kSecondsBuckets{0.001, 0.002, 0.005, 0.01, 0.02, 0.05,
                                                            0.1,   0.2,   0.5,   1,    2,    5};
    struct Histogram {
        std::mutex mutex;
        std::vector<std::uint64_t> counts;  // per bucket, and one past the last for +Inf
        double sum = 0;
        std::uint64_t count = 0;
    };
    static void Observe(Histogram& h, const double* bounds, std::size_t n, double value);
    static void Write(std::string& out, const char* name, const char* help, Histogram& h, const double* bounds,
                      std::size_t n);

    std::uint64_t instance_;
    mutable std::mutex shardsMutex_;
    std::vector<std::unique_ptr<Shard>> shards_;
    std::array<std::atomic<std::uint64_t>, 3> saves_{};
    std::array<std::atomic<std::uint64_t>, 5> signIns_{};
    mutable Histogram batch_, seconds_;
};

}  // namespace courseware
