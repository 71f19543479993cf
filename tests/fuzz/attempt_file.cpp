// Attempt file reader: the logs kept in "GameRecord.attempts.json" are read back with
// AttemptLog::FromJson. Whatever reads must write back and read again to the same log, or a
// later save would change the attempt.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "game/flow/AttemptLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    auto log = ward::AttemptLog::FromJson(json);
    if (!log) return 0;
    auto again = ward::AttemptLog::FromJson(log->ToJson());
    if (!again || again->ToJson() != log->ToJson()) {
        std::fprintf(stderr, "attempt file: a log we wrote does not read back the same\n");
        std::abort();
    }
    return 0;
}
