// The window as the real wardsim process draws it, on a virtual display with Mesa's software
// renderer (llvmpipe): each run starts the app, which writes a screenshot after its last frame.
//   BM_FirstFrame/menu, /asthma: from starting the process to its first frame on disk (the PNG
//     appearing), at 1280x720. Target: under 1 s.
//   BM_AsthmaDialogFrame: the asthma scene with the dialog panel open at 1280x720. Two runs,
//     10 and 610 frames after the same script, timed to their screenshots; the difference is
//     600 frames of ticking and drawing. Target: at least 60 frames per second. Also the peak
//     resident memory of the long run. Target: under 200 MB.
// Uses $DISPLAY when set, else starts Xvfb itself. Frames run at a fixed 1/60 s and without
// waiting for vertical sync, so the figure is what the machine can draw, not the display rate.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// $DISPLAY when set, else one Xvfb of our own for the whole run.
const std::string& Display() {
    static const std::string given = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    if (!given.empty()) return given;
    static wardtest::VirtualDisplay own("1920x1080x24");
    return own.name();
}

struct Run {
    bool ok = false;
    double firstPng = 0;  // seconds from fork to the screenshot on disk
    double total = 0;     // seconds from fork to exit
    long maxRssKb = 0;
    std::string error;
};

// A folder of this run's own, removed at exit.
struct Work {
    fs::path dir = fs::temp_directory_path() / ("wardsim-bench-frame-" + std::to_string(getpid()));
    Work() {
        fs::create_directories(dir);
        std::ofstream(dir / "open_dialog.txt") << "wait-visible UIRoot/Panel_Dialog/Box/NextButton 900\n";
    }
    ~Work() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const fs::path& WorkDir() {
    static Work w;
    return w.dir;
}

Run App(std::vector<std::string> args) {
    Run r;
    const std::string& display = Display();
    if (display.empty()) {
        r.error = "no display: set DISPLAY or install Xvfb";
        return r;
    }
    fs::path png = WorkDir() / "frame.png";
    fs::remove(png);
    args.insert(args.begin(), WARDSIM_BINARY);
    args.insert(args.end(), {"--size", "1280x720", "--dt", "0.0166667", "--screenshot", png.string()});
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        setenv("WARDSIM_CONTENT_DIR", WARDSIM_CONTENT_DIR, 1);
        setenv("WARDSIM_DATA_DIR", (WorkDir() / "data").c_str(), 1);
        setenv("WARDSIM_COURSEWARE_URL", "https://127.0.0.1:9/", 1);  // nobody answers; the menu waits
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    bool seen = false;
    for (;;) {
        // The PNG is written at the end of the last frame; the file appearing marks that frame.
        if (!seen && fs::exists(png)) {
            seen = true;
            r.firstPng = std::chrono::duration<double>(Clock::now() - start).count();
        }
        pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    r.total = std::chrono::duration<double>(Clock::now() - start).count();
    if (!seen) r.firstPng = r.total;
    r.maxRssKb = usage.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(png);
    if (!r.ok) r.error = "wardsim exited with " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + " or wrote no screenshot";
    return r;
}

void BM_FirstFrame(benchmark::State& state, std::vector<std::string> args) {
    double sum = 0, rss = 0;
    for (auto _ : state) {
        Run r = App(args);
        if (!r.ok) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        state.SetIterationTime(r.firstPng);
        sum += r.firstPng;
        rss = std::max(rss, static_cast<double>(r.maxRssKb) / 1024);
    }
    state.counters["first_frame_ms"] = 1000 * sum / static_cast<double>(state.iterations());
    state.counters["max_rss_MB"] = rss;
}
BENCHMARK_CAPTURE(BM_FirstFrame, menu, std::vector<std::string>{"--frames", "1"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_FirstFrame, asthma, std::vector<std::string>{"--scene", "NS1A", "--frames", "1"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AsthmaDialogFrame(benchmark::State& state) {
    constexpr int kShort = 10, kLong = 610;
    const std::string script = (WorkDir() / "open_dialog.txt").string();
    double frames = 0, seconds = 0, rss = 0;
    for (auto _ : state) {
        Run a = App({"--scene", "NS1A", "--script", script, "--frames", std::to_string(kShort)});
        Run b = App({"--scene", "NS1A", "--script", script, "--frames", std::to_string(kLong)});
        if (!a.ok || !b.ok) {
            state.SkipWithError((a.ok ? b.error : a.error).c_str());
            return;
        }
        double perFrame = (b.firstPng - a.firstPng) / (kLong - kShort);
        state.SetIterationTime(perFrame);
        frames += kLong - kShort;
        seconds += b.firstPng - a.firstPng;
        rss = std::max(rss, static_cast<double>(b.maxRssKb) / 1024);
    }
    state.counters["fps"] = seconds > 0 ? frames / seconds : 0;
    state.counters["max_rss_MB"] = rss;
}
BENCHMARK(BM_AsthmaDialogFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
