#pragma once
// The panel fixture with a scene atlas of known pictures, a recorder for the two verdict
// callbacks, and short ways to reach the quiz panels and their parts by path.
#include <functional>
#include <memory>
#include <string>

#include "engine/widgets/Atlas.h"
#include "engine/widgets/Sprite.h"
#include "game/core/Constants.h"
#include "game/ui/PanelFixture.h"

namespace wardtest {

// Counts the verdicts a panel gives; `seen` runs at each, to look at the panel right then.
struct Verdicts : engine::Component {
    int right = 0, wrong = 0;
    std::function<void()> seen;
    void Right() {
        ++right;
        if (seen) seen();
    }
    void Wrong() {
        ++wrong;
        if (seen) seen();
    }
    engine::Callback RightCallback() { return engine::Callback::Of(this, &Verdicts::Right); }
    engine::Callback WrongCallback() { return engine::Callback::Of(this, &Verdicts::Wrong); }
};

class QuizTest : public PanelTest {
protected:
    std::shared_ptr<engine::Atlas> atlas;
    Verdicts* verdicts = nullptr;

    void SetUp() override {
        PanelTest::SetUp();
        atlas = std::make_shared<engine::Atlas>("TestScene");
        for (const char* name : {"a", "b", "c", "d", "e"}) atlas->Add(name, {200, 200});
        atlas->Add("wide", {800, 600});
        atlas->Add("tall", {300, 900});
        ward::ManagerCenter::gameManager()->SetProperty(ward::Enums::Properties::SceneAtlas, atlas);
        verdicts = engine.CreateObject("Verdicts")->AddComponent<Verdicts>();
    }
    template <class T>
    T* Panel(std::string_view path) {
        return panels().GetController<T>(path);
    }
    // Taps and fails the test when the tap cannot land.
    void TapPath(const std::string& path) { Tap(path); }
    void Drag(const std::string& item, const std::string& surface) {
        auto r = driver.Drag(item, false, surface, false);
        ASSERT_TRUE(r.ok) << r.error;
    }
    std::string SpriteName(const std::string& path) {
        engine::GameObject* o = driver.FindPath(path);
        auto* s = o ? o->GetComponent<engine::Sprite>() : nullptr;
        return s ? s->spriteName() : "<no sprite>";
    }
    engine::Color Tint(const std::string& path) {
        engine::GameObject* o = driver.FindPath(path);
        auto* s = o ? o->GetComponent<engine::Sprite>() : nullptr;
        return s ? s->color() : engine::Color::Clear();
    }
};

}  // namespace wardtest
