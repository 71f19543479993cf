#pragma once
// What the UI manager asks of later layers (engine.Service<UIHooks>()), set at start-up by
// the layer that owns it; an unset hook skips its step with a log line.
#include <functional>

namespace ward {

struct UIHooks {
    // records: sets up and shows the end-of-scenario summary.
    std::function<void()> showSummary;
};

}  // namespace ward
