#pragma once
// The shock scene on the generic scenario fixture.
#include <cstddef>
#include <string>
#include <vector>

#include "game/scenarios/ScenarioFixture.h"

namespace wardtest {

class NS5BTest : public ScenarioTest {
protected:
    NS5BTest() : ScenarioTest("NS5B") {}

    // The attempt log's kinds and details from entry `from` on, as "kind:what" lines.
    std::vector<std::string> LogSince(std::size_t from) {
        std::vector<std::string> out;
        const auto& entries = flow->attemptLog().Entries();
        for (std::size_t i = from; i < entries.size(); ++i) out.push_back(entries[i].kind + ":" + entries[i].what + ":" + entries[i].detail);
        return out;
    }
    std::size_t LogSize() { return flow->attemptLog().Entries().size(); }
    // Where the first line starting with `prefix` is in `log`; its size when none is.
    static std::ptrdiff_t At(const std::vector<std::string>& log, const std::string& prefix) {
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i].rfind(prefix, 0) == 0) return static_cast<std::ptrdiff_t>(i);
        return static_cast<std::ptrdiff_t>(log.size());
    }
};

}  // namespace wardtest
