#include "game/records/DamagedFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/platform/Log.h"

namespace ward {
namespace {

std::string DamagedName(const std::string& path) {
    // UTC to the millisecond, so the names sort by the time they were found.
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
    std::string base = path + DamagedFile::Infix + stamp;
    std::error_code ec;
    std::string name = base;
    // Two found within one millisecond: a counter after the time keeps both, still in order.
    for (int n = 1; std::filesystem::exists(name, ec) && n < 1000; ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%03d", n);
        name = base + suffix;
    }
    return name;
}

void PruneDamaged(const std::string& path) {
    std::filesystem::path own(path);
    std::string prefix = own.filename().string() + DamagedFile::Infix;
    std::vector<std::filesystem::path> kept;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(own.parent_path(), ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0) kept.push_back(it->path());
    if (kept.size() <= static_cast<std::size_t>(DamagedFile::MaxKept)) return;
    std::sort(kept.begin(), kept.end());  // oldest first: the names carry the time
    for (std::size_t i = 0; i + DamagedFile::MaxKept < kept.size(); ++i) {
        std::filesystem::remove(kept[i], ec);
        if (ec) engine::Log::Error("{}: could not remove an old damaged copy: {}", kept[i].string(), ec.message());
        else engine::Log::Info("{}: removed, the newest {} damaged copies are kept", kept[i].string(), DamagedFile::MaxKept);
    }
}

}  // namespace

void DamagedFile::MoveAside(const std::string& path, const std::string& why) {
    // Each damaged file gets its own name, so a second fault never overwrites the first.
    std::error_code ec;
    std::string aside = DamagedName(path);
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        engine::Log::Error("{}: damaged ({}); could not move it to {}: {}; removing it", path, why, aside,
                           ec.message());
        std::filesystem::remove(path, ec);
    } else {
        engine::Log::Warn("{}: damaged ({}); moved to {}", path, why, aside);
    }
    PruneDamaged(path);
}

}  // namespace ward
