#include "ServerProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"

namespace wardtest {

ServerProcess::ServerProcess(std::filesystem::path dataDir, std::vector<std::string> extraArgs)
    : dataDir_(std::move(dataDir)), extra_(std::move(extraArgs)), log_(dataDir_ / "server.log") {
    std::filesystem::create_directories(dataDir_);
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::string ServerProcess::Output() const {
    std::ifstream in(log_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool ServerProcess::Start(std::string* output) {
    std::filesystem::remove(log_);
    std::vector<std::string> args = {COURSEWARE_BINARY, "--dev", "--listen", "127.0.0.1:0", "--data-dir",
                                     dataDir_.string(), "--threads", "2"};
    args.insert(args.end(), extra_.begin(), extra_.end());
    pid_ = fork();
    if (pid_ == 0) {
        FILE* f = std::fopen(log_.c_str(), "w");
        dup2(fileno(f), 1);
        dup2(fileno(f), 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        std::string out = Output();
        const std::string mark = "\"listening\",\"address\":\"127.0.0.1:";
        auto at = out.find(mark);
        if (at != std::string::npos) {
            port_ = std::stoi(out.substr(at + mark.size()));
            return true;
        }
        if (Wait(0) != -1) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (output) *output = Output();
    return false;
}

void ServerProcess::Signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
}

int ServerProcess::Wait(double seconds) {
    if (pid_ <= 0) return -1;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < until);
    return -1;
}

int ServerProcess::Command(const std::string& args, const std::string& input) {
    std::string cmd = std::string(COURSEWARE_BINARY) + " " + args + " >/dev/null 2>&1";
    FILE* p = popen(cmd.c_str(), "w");
    std::fwrite(input.data(), 1, input.size(), p);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
