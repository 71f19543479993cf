// One engine frame over a scene of 1,000 objects with 3 components each, 200 of them running
// tweens (the argument; 0 shows what the frame costs without them). Target: under 50 us per
// Tick with 200 tweens in a release build.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenPosition.h"

namespace {

// Stands for the per-frame game code of a prop: a little work in Update.
struct Spinner : engine::Component {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};
struct Marker : engine::Component {};

void BM_TickThousandObjects(benchmark::State& state) {
    const int tweens = int(state.range(0));
    engine::Engine e;
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* g = e.CreateObject("prop" + std::to_string(i));
        g->AddComponent<engine::MeshRenderer>();
        g->AddComponent<Spinner>();
        if (i < tweens) {
            auto* t = engine::TweenPosition::Begin(*g, 2.0f, {1, 0, 0});
            t->style = engine::Tween::Style::PingPong;
        } else {
            g->AddComponent<Marker>();
        }
    }
    e.Tick(1.0f / 60);  // Start runs here, not in the measured frames
    for (auto _ : state) e.Tick(1.0f / 60);
    state.counters["components"] = double(e.ComponentCount());
}
BENCHMARK(BM_TickThousandObjects)->Arg(200)->Arg(0)->Unit(benchmark::kMicrosecond);

// The ticker phase alone: what the 200 tweens add to a frame.
void BM_AdvanceTwoHundredTweens(benchmark::State& state) {
    engine::Engine e;
    std::vector<engine::Tween*> tweens;
    for (int i = 0; i < 200; ++i) {
        engine::GameObject* g = e.CreateObject("prop" + std::to_string(i));
        auto* t = engine::TweenPosition::Begin(*g, 2.0f, {1, 0, 0});
        t->style = engine::Tween::Style::PingPong;
        tweens.push_back(t);
    }
    e.Tick(1.0f / 60);
    for (auto _ : state)
        for (engine::Tween* t : tweens) t->Advance(e.clock());
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_AdvanceTwoHundredTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
