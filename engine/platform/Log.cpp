/*
 * Writes log lines to stderr, to an optional file that rotates by size, and to registered sinks.
 * One process-wide state holds these targets, and its mutex guards the file and the sink list. A
 * message below the current level is dropped before its line is built. Sinks are called last,
 * after the mutex is released.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// Matches the exact lower-case names; an unset or unknown value means info.
LogLevel LevelFromEnv() {
    const char* v = std::getenv("WARDSIM_LOG_LEVEL");
    if (!v) return LogLevel::Info;
    std::string s(v);
    if (s == "debug") return LogLevel::Debug;
    if (s == "warn") return LogLevel::Warn;
    if (s == "error") return LogLevel::Error;
    return LogLevel::Info;
}

struct LogState {
    std::mutex mutex;  // the room client's receive thread may log too
    LogLevel level = LevelFromEnv();
    bool toStderr = true;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSink = 1;
    std::string filePath;
    std::size_t maxBytes = 1 << 20;
    std::ofstream file;
};

// A local static is built on first use, so code that logs during static initialisation finds it
// ready.
LogState& State() {
    static LogState s;
    return s;
}

const char* Tag(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
    }
    return "?";
}

// The caller must hold the mutex. Older files move first, .2 to .3 and then .1 to .2, since the
// other order would overwrite .2. The former .3 is replaced, so at most three old files remain.
// Errors are ignored because the numbered files may not exist yet.
void RotateLocked(LogState& s) {
    s.file.close();
    std::error_code ec;
    for (int i = 2; i >= 1; --i) {
        std::filesystem::rename(s.filePath + "." + std::to_string(i), s.filePath + "." + std::to_string(i + 1), ec);
    }
    std::filesystem::rename(s.filePath, s.filePath + ".1", ec);
    s.file.open(s.filePath, std::ios::app);
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (level < s.level) return;
    std::string line = fmt::format("[{}] {}", Tag(level), message);
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
        if (s.file.is_open()) {
            s.file << line << '\n';
            s.file.flush();
            if (static_cast<std::size_t>(s.file.tellp()) > s.maxBytes) RotateLocked(s);
        }
        // Copied so that sinks run without the lock: one that adds or removes a sink would
        // otherwise lock the mutex a second time on the same thread.
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(level, line);
}

void Log::SetLevel(LogLevel level) { State().level = level; }
LogLevel Log::Level() { return State().level; }

void Log::OpenFile(const std::string& path, std::size_t maxBytes) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
    s.filePath = path;
    s.maxBytes = maxBytes;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    s.file.open(path, std::ios::app);
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextSink++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}

void Log::SetStderr(bool on) { State().toStderr = on; }

}  // namespace engine
