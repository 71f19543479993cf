#pragma once
// The real courseware server as a child process on a free loopback port, with its own data
// directory (and so its own CA from --dev), and an app engine pointed at it.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace wardtest {

class ServerProcess {
public:
    // `logName`: its output, in the data directory (servers sharing one directory need their own).
    explicit ServerProcess(std::filesystem::path dataDir, std::vector<std::string> extraArgs = {},
                           const std::string& logName = "server.log");

    // Starts it and waits for its "listening" line; false (with the output) when it did not come.
    bool Start(std::string* output = nullptr);
    void Signal(int sig) { child_.Signal(sig); }
    // The exit status after a signal or on its own (waits up to `seconds`); -1 if still running.
    int Wait(double seconds) { return child_.Wait(seconds); }
    std::string Output() const { return child_.Output(); }

    int port() const { return port_; }
    std::string url() const { return "https://localhost:" + std::to_string(port_) + "/"; }
    std::filesystem::path caFile() const { return dataDir_ / "dev-ca.pem"; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Runs the server binary with `args` (a subcommand) and `input` on standard input; its
    // standard output goes to `output` when given.
    static int Command(const std::string& args, const std::string& input = "", std::string* output = nullptr);

private:
    std::filesystem::path dataDir_;
    std::vector<std::string> extra_;
    ChildProcess child_;
    int port_ = 0;
};

// Ticks `engine` in real time (pumping its HTTP client) until `done` or `seconds` passed.
template <class F>
bool RunUntil(engine::Engine& engine, F done, double seconds = 20);
bool RunUntilImpl(engine::Engine& engine, const std::function<bool()>& done, double seconds);
template <class F>
bool RunUntil(engine::Engine& engine, F done, double seconds) {
    return RunUntilImpl(engine, std::function<bool()>(done), seconds);
}

// Points the app's settings at a server.
void UseServer(engine::Engine& engine, const std::filesystem::path& appData, const std::string& url,
               const std::filesystem::path& caFile, int timeoutSeconds = 10);

}  // namespace wardtest
