// A tap resolved against 2,000 buttons in nested clipped panels (target: under 20 µs).
// 20 clipped columns, each with 10 clipped cells of 10 buttons; the taps land on buttons,
// between them and in clipped-away parts, spread over the screen.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/platform/Input.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISystem.h"

namespace {

using namespace engine;

struct Scene2000 {
    Engine e;
    UIRoot* root;
    std::vector<Vec2> taps;
    Scene2000() {
        e.application().SetScreenSize(1280, 720);
        root = e.CreateObject("UIRoot")->AddComponent<UIRoot>();
        int n = 0;
        for (int c = 0; c < 20; ++c) {
            GameObject* column = e.CreateObject("Column", &root->gameObject());
            column->transform().SetLocalPosition({-608.0f + 64.0f * static_cast<float>(c), 0, 0});
            auto* p = column->AddComponent<Panel>();
            p->SetClipping(Panel::Clipping::Clip);
            p->SetClipRegion({0, 0}, {60, 700});
            p->SetDepth(c);
            for (int k = 0; k < 10; ++k) {
                GameObject* cell = e.CreateObject("Cell", column);
                cell->transform().SetLocalPosition({0, 315.0f - 70.0f * static_cast<float>(k), 0});
                auto* q = cell->AddComponent<Panel>();
                q->SetClipping(Panel::Clipping::Clip);
                q->SetClipRegion({0, 0}, {60, 60});
                for (int b = 0; b < 10; ++b) {
                    GameObject* g = e.CreateObject("Button" + std::to_string(n++), cell);
                    g->transform().SetLocalPosition({0, 27.0f - 6.0f * static_cast<float>(b), 0});
                    auto* s = g->AddComponent<Sprite>();
                    s->SetSize(80, 8);  // wider than the column: clipping decides
                    s->SetDepth(b);
                    g->AddComponent<Button>();
                }
            }
        }
        e.Service<UISystem>().Layout();
        for (int i = 0; i < 64; ++i)
            taps.push_back({static_cast<float>((i * 97) % 1280), static_cast<float>((i * 53) % 720)});
    }
};

void BM_TapResolve(benchmark::State& state) {
    Scene2000 s;
    UISystem& ui = s.e.Service<UISystem>();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto hit = ui.Raycast(s.taps[i++ % s.taps.size()]);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TapResolve)->Unit(benchmark::kMicrosecond);

// The whole input path of a tap: press and release delivered, each laying the tree out first.
void BM_TapThroughInput(benchmark::State& state) {
    Scene2000 s;
    std::size_t i = 0;
    for (auto _ : state) {
        s.e.input().QueueTap(s.taps[i++ % s.taps.size()]);
        s.e.input().Deliver();
    }
}
BENCHMARK(BM_TapThroughInput)->Unit(benchmark::kMicrosecond);

void BM_LayoutOf2000(benchmark::State& state) {
    Scene2000 s;
    UISystem& ui = s.e.Service<UISystem>();
    for (auto _ : state) ui.Layout();
}
BENCHMARK(BM_LayoutOf2000)->Unit(benchmark::kMicrosecond);

}  // namespace
