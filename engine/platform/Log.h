#pragma once
// Developer log: one line per message, to stderr and to a rotating file in the data directory.
// Tests add a sink to read what was logged; the level is set by WARDSIM_LOG_LEVEL
// (debug, info, warn, error; default info).
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    static void Write(LogLevel level, std::string_view message);

    template <class... A> static void Debug(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Debug, f, std::forward<A>(a)...); }
    template <class... A> static void Info(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Info, f, std::forward<A>(a)...); }
    template <class... A> static void Warn(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Warn, f, std::forward<A>(a)...); }
    template <class... A> static void Error(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Error, f, std::forward<A>(a)...); }

    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Mirror lines to `path`, rotating it to path.1 .. path.3 when it passes maxBytes.
    static void OpenFile(const std::string& path, std::size_t maxBytes = 1 << 20);
    static void CloseFile();
    // Returns an id for RemoveSink. Sinks see every line at or above the current level.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetStderr(bool on);

private:
    template <class... A> static void Emit(LogLevel level, fmt::format_string<A...> f, A&&... a) {
        if (level < Level()) return;
        Write(level, fmt::format(f, std::forward<A>(a)...));
    }
};

}  // namespace engine
