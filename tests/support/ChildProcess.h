#pragma once
// A program run as a child process with its standard output and error going to a log file,
// killed when this goes away: the real servers under test.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace wardtest {

class ChildProcess {
public:
    explicit ChildProcess(std::filesystem::path log) : log_(std::move(log)) {}
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs `args` (the program first) and reads its output until `ready` accepts it; false when
    // the program ended first or `seconds` passed.
    bool Start(const std::vector<std::string>& args, const std::function<bool(const std::string&)>& ready,
               double seconds = 20);
    void Signal(int sig);
    // The exit status (128 + the signal when killed), waiting up to `seconds`; -1 if still running.
    int Wait(double seconds);
    std::string Output() const;

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
};

}  // namespace wardtest
