// The asthma scenario played headless with every answer right, from its first line to the
// summary's score: the scenario part of tests/playthroughs/NS1A_perfect.script (the menu part and
// the submission wait for the courseware server's answers in real time, so they are left out). About 122 s of game
// time at the 1/60 s frame. Target: under 1 s of wall time per run in a release build.
// Run from the source folder (or set WARDSIM_CONTENT_DIR) so the script and content are found.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "apps/wardsim/AppContent.h"
#include "apps/wardsim/driver/Driver.h"
#include "apps/wardsim/driver/Script.h"
#include "engine/Engine.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/ManagerCenter.h"

namespace {

std::string ScenarioPart() {
    std::ifstream in("tests/playthroughs/NS1A_perfect.script");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    auto at = text.find("# ---- Section 1");
    if (at == std::string::npos) return {};
    // Up to the summary's score: the submission needs a courseware server.
    auto summary = text.find("# ---- The summary", at);
    std::string part = text.substr(at, summary == std::string::npos ? std::string::npos : summary - at);
    return part + "wait-visible UIRoot/Panel_Summary 60\n"
                  "expect-text UIRoot/Panel_Summary/Window/NewScoreLabel \"140 / 140\"\n";
}

void BM_NS1APerfectRun(benchmark::State& state) {
    std::string error;
    auto script = wardsim::Script::Parse(ScenarioPart(), "NS1A_perfect.script", error);
    if (!script) {
        state.SkipWithError(("cannot read the script: " + error).c_str());
        return;
    }
    engine::Log::SetStderr(false);
    auto dir = std::filesystem::temp_directory_path() / "wardsim-bench-playthrough";
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        engine::Engine engine;
        engine.Service<engine::Platform>().UseDataDirectory(dir);
        wardsim::RegisterAppContent(engine);
        engine.scenes().LoadScene("NS1A");
        ward::ManagerCenter::gameManager();
        ward::ManagerCenter::flowManager();
        engine.Tick(0);
        wardsim::Driver driver(engine);
        std::ostringstream err;
        if (script->Play(driver, err) != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        benchmark::DoNotOptimize(engine.Service<engine::GlobalVariables>().Find("currentScore"));
    }
    engine::Log::SetStderr(true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NS1APerfectRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
