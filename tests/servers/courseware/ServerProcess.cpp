/*
 * Runs the courseware server binary for tests, either as a long-lived child or as a one-off
 * subcommand, and sets up and ticks an app engine that talks to it. The child listens on port 0
 * and its real port is read from its output, so the port and URL mean something only after a
 * successful Start.
 */
#include "ServerProcess.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"

namespace wardtest {

// `child_` takes its log path from `dataDir_`, not from the moved-from parameter, so `dataDir_`
// must stay declared first in the class.
ServerProcess::ServerProcess(std::filesystem::path dataDir, std::vector<std::string> extraArgs, const std::string& logName)
    : dataDir_(std::move(dataDir)), extra_(std::move(extraArgs)), child_(dataDir_ / logName) {
    std::filesystem::create_directories(dataDir_);
}

bool ServerProcess::Start(std::string* output) {
    std::vector<std::string> args = {COURSEWARE_BINARY, "--dev", "--listen", "127.0.0.1:0", "--data-dir",
                                     dataDir_.string(), "--threads", "2"};
    args.insert(args.end(), extra_.begin(), extra_.end());
    bool up = child_.Start(args, [this](const std::string& out) {
        const std::string mark = "\"listening\",\"address\":\"127.0.0.1:";
        auto at = out.find(mark);
        if (at == std::string::npos) return false;
        port_ = std::stoi(out.substr(at + mark.size()));
        return true;
    });
    if (!up && output) *output = Output();
    return up;
}

// popen gives a pipe in one direction only, so input goes through it and standard output through a
// temporary file. `args` reaches the shell as is; callers quote their paths.
int ServerProcess::Command(const std::string& args, const std::string& input, std::string* output) {
    TempDir dir;
    auto out = dir / "out";
    std::string cmd = std::string(COURSEWARE_BINARY) + " " + args + " >'" + out.string() + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "w");
    std::fwrite(input.data(), 1, input.size(), p);
    // Closes the child's input and waits for its exit, so the file is complete when read below.
    int status = pclose(p);
    if (output) {
        std::ifstream in(out);
        output->assign(std::istreambuf_iterator<char>(in), {});
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `done` is tested before the deadline, so a condition already true succeeds without a tick, and a
// slow tick can overrun `seconds`.
bool RunUntilImpl(engine::Engine& engine, const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto& http = engine.Service<engine::HttpClient>();
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        engine.Tick(1.0f / 60.0f);
        http.Wait(5);
    }
    return true;
}

void UseServer(engine::Engine& engine, const std::filesystem::path& appData, const std::string& url,
               const std::filesystem::path& caFile, int timeoutSeconds) {
    auto& p = engine.Service<engine::Platform>();
    p.UseDataDirectory(appData);
    auto& s = p.mutableSettings();
    s.coursewareUrl = url;
    s.caFile = caFile.string();
    s.requestTimeoutSeconds = timeoutSeconds;
    s.fieldKey = "tHwOqLmPzYdK7cXb";
}

}  // namespace wardtest
