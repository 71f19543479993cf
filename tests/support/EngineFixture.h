/*
 * Pairs an engine with a log recorder, so each test gets both anew and can search what its frames
 * logged.
 */
#pragma once
// A headless engine per test, with the developer log captured for assertions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/Log.h"

namespace wardtest {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(const std::string& fragment, engine::LogLevel atLeast = engine::LogLevel::Debug) const;
    void Clear() { lines_.clear(); levels_.clear(); }

private:
    int id_;
    std::vector<std::string> lines_;
    // Parallel to lines_: levels_[i] belongs to lines_[i].
    std::vector<engine::LogLevel> levels_;
};

class EngineTest : public ::testing::Test {
protected:
    engine::Engine engine;
    // Declared after engine, so destroyed before it: the engine's construction and teardown go
    // unrecorded.
    LogCapture log;

    void Frames(int n = 1) { engine.RunFrames(n); }
};

}  // namespace wardtest
