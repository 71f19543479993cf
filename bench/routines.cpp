// 10,000 suspended routines resumed in one frame.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

namespace {

struct Host : engine::Component {};

engine::Routine EveryFrame() {
    for (;;) co_await engine::NextFrame{};
}

void BM_ResumeTenThousandRoutines(benchmark::State& state) {
    engine::Engine e;
    auto* host = e.CreateObject("host")->AddComponent<Host>();
    for (int i = 0; i < 10000; ++i) host->StartRoutine(EveryFrame());
    e.Tick(0.001f);
    // The loop calls only ResumeDue and EndFrame instead of a full Tick, so the component, ticker
    // and destroy phases stay out of the measured time.
    for (auto _ : state) e.routines().ResumeDue(), e.clock().EndFrame();
    // One iteration counts as 10,000 items.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ResumeTenThousandRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
