/*
 * Runs a program under test and watches it through its log file. Start forks, then polls the log
 * until the caller's check accepts it; Output rereads the whole file for each poll. Wait clears
 * pid_ once it has reaped the child, which turns later Signal calls and the destructor into
 * no-ops.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace wardtest {

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::string ChildProcess::Output() const {
    std::ifstream in(log_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool ChildProcess::Start(const std::vector<std::string>& args, const std::function<bool(const std::string&)>& ready,
                         double seconds) {
    // Output left by an earlier run must not satisfy ready.
    std::filesystem::remove(log_);
    std::vector<std::string> argv = args;
    std::vector<char*> raw;
    // These point into argv's strings, so argv must stay unchanged until the exec.
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    std::string log = log_.string();
    pid_ = fork();
    if (pid_ == 0) {
        // Only calls that are safe after a fork of a threaded process: another thread may have
        // held the allocator's lock at the fork, and the child would wait for it forever.
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) _exit(126);
        // The duplicates don't inherit O_CLOEXEC: 1 and 2 survive the exec while fd closes.
        dup2(fd, 1);
        dup2(fd, 2);
        execv(raw[0], raw.data());
        _exit(127);
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (ready(Output())) return true;
        if (Wait(0) != -1) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void ChildProcess::Signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
}

int ChildProcess::Wait(double seconds) {
    if (pid_ <= 0) return -1;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The body runs before the time check, so Wait(0) polls exactly once.
    do {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            // A child killed by SIGKILL (9) gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < until);
    return -1;
}

}  // namespace wardtest
