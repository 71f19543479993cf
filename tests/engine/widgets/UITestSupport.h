#pragma once
// A 1280 × 720 screen with a root of the same design size, so one UI unit is one pixel and
// UI (0, 0) is the screen centre; helpers make widgets and play taps and drags through input.
#include <string>
#include <vector>

#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISystem.h"
#include "engine/widgets/Widget.h"
#include "support/EngineFixture.h"

namespace wardtest {

// Counts calls of Hit(); bound as a Callback target.
struct Counter : engine::Component {
    int hits = 0;
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void Hit() {
        ++hits;
        if (journal) journal->push_back(label);
    }
};

class UITest : public EngineTest {
protected:
    engine::UIRoot* root = nullptr;

    void SetUp() override {
        engine.application().SetScreenSize(1280, 720);
        root = engine.CreateObject("UIRoot")->AddComponent<engine::UIRoot>();
    }

    engine::UISystem& ui() { return engine.Service<engine::UISystem>(); }

    template <class W>
    W* Make(const std::string& name, engine::GameObject* parent = nullptr, engine::Vec2 pos = {0, 0},
            engine::Vec2 size = {100, 100}, int depth = 0) {
        engine::GameObject* g = engine.CreateObject(name, parent ? parent : &root->gameObject());
        g->transform().SetLocalPosition({pos.x, pos.y, 0});
        W* w = g->AddComponent<W>();
        if constexpr (std::is_base_of_v<engine::Widget, W>) {
            w->SetSize(size.x, size.y);
            w->SetDepth(depth);
        }
        return w;
    }
    engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr, engine::Vec2 pos = {0, 0}) {
        engine::GameObject* g = engine.CreateObject(name, parent ? parent : &root->gameObject());
        g->transform().SetLocalPosition({pos.x, pos.y, 0});
        return g;
    }

    engine::Vec2 Screen(engine::Vec2 u) { return root->UIToScreen(u); }
    engine::GameObject* HitAt(engine::Vec2 u) {
        ui().Layout();
        return ui().Raycast(Screen(u)).object();
    }
    void Press(engine::Vec2 u, engine::InputEvent::Type type) {
        if (type == engine::InputEvent::Type::PointerDown) ui().Layout();
        engine::InputEvent e;
        e.type = type;
        e.position = Screen(u);
        engine.input().Queue(e);
    }
    // Taps meet the layout the screen last showed; lay out as a front end draws, so changes
    // made since the last frame count.
    void Tap(engine::Vec2 u) {
        ui().Layout();
        engine.input().QueueTap(Screen(u));
        Frames(1);
    }
    // Press at `from`, move in `steps` frames to `to`, release there.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 4) {
        ui().Layout();
        Press(from, engine::InputEvent::Type::PointerDown);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            Press(from + (to - from) * t, engine::InputEvent::Type::PointerMove);
            Frames(1);
        }
        Press(to, engine::InputEvent::Type::PointerUp);
        Frames(1);
    }
};

}  // namespace wardtest
