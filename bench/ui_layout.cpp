// Layout of a full panel of 200 word-wrapped labels (target: under 1 ms): every label lays out
// its text again (as after a change of font metrics or width) and the panel is laid out.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISystem.h"

namespace {

using namespace engine;

void BM_Layout200WrappedLabels(benchmark::State& state) {
    Engine e;
    e.application().SetScreenSize(1280, 720);
    auto* root = e.CreateObject("UIRoot")->AddComponent<UIRoot>();
    GameObject* panelObject = e.CreateObject("Panel_CaseNote", &root->gameObject());
    panelObject->AddComponent<Panel>();
    const std::string text =
        "Patient presents with shortness of breath and wheeze for two days, worse at night. "
        "Uses a salbutamol inhaler.\\nNo known allergies. SpO2 91% on room air.";
    std::vector<Label*> labels;
    for (int i = 0; i < 200; ++i) {
        GameObject* g = e.CreateObject("Label" + std::to_string(i), panelObject);
        g->transform().SetLocalPosition({0, 300.0f - 3.0f * static_cast<float>(i), 0});
        auto* l = g->AddComponent<Label>();
        l->SetSize(360, 120);
        l->SetFontSize(18);
        l->SetOverflow(i % 2 ? Label::Overflow::ResizeHeight : Label::Overflow::ShrinkContent);
        l->SetText(text + " #" + std::to_string(i));
        labels.push_back(l);
    }
    UISystem& ui = e.Service<UISystem>();
    std::size_t lines = 0;
    for (auto _ : state) {
        for (Label* l : labels) l->ProcessText();
        ui.Layout();
        lines = labels.back()->lines().size();
    }
    state.counters["lines_per_label"] = static_cast<double>(lines);
}
BENCHMARK(BM_Layout200WrappedLabels)->Unit(benchmark::kMicrosecond);

}  // namespace
