/*
 * Collects engine log lines through a sink that captures this object's address, so the sink is
 * removed on destruction.
 */
#include "EngineFixture.h"

namespace wardtest {

LogCapture::LogCapture() {
    // Set to anything, even empty, the variable turns this on.
    engine::Log::SetStderr(std::getenv("WARDSIM_TEST_LOG") != nullptr);
    id_ = engine::Log::AddSink([this](engine::LogLevel l, std::string_view line) {
        lines_.emplace_back(line);
        levels_.push_back(l);
    });
}

LogCapture::~LogCapture() { engine::Log::RemoveSink(id_); }

bool LogCapture::Contains(const std::string& fragment, engine::LogLevel atLeast) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (levels_[i] >= atLeast && lines_[i].find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace wardtest
