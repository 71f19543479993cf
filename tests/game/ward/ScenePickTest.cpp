// Picking in the ward goes through the engine's 3D tap path with a 100-unit ray: a release on
// a widget over an object picks nothing, and an object beyond the range is not picked.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Camera.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISystem.h"
#include "game/GameFixture.h"
#include "game/ward/ScenePick.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

class ScenePickTest : public wardtest::GameTest {
protected:
    engine::Camera* cam = nullptr;
    // Names in the order picked, so one comparison checks which objects were picked, how often and
    // in what order.
    std::vector<std::string> picks;
    ward::ScenePick pick;
    int clicks = 0;

    void SetUp() override {
        GameTest::SetUp();
        GameObject* c = engine.CreateObject("Main Camera");
        c->SetTag("MainCamera");
        // The camera stays where it was created, so the z values given to the boxes below serve as
        // their rough distances from it.
        cam = c->AddComponent<engine::Camera>();
        pick.Start(engine, [this](GameObject* o) { picks.push_back(o->name()); });
    }
    // A collider with nothing to draw is enough, since the pick ray tests colliders.
    GameObject* Box(const char* name, Vec3 at, Vec3 size) {
        GameObject* g = engine.CreateObject(name);
        g->transform().SetPosition(at);
        g->AddComponent<engine::BoxCollider>()->size = size;
        return g;
    }
    // Drops the depth and keeps the pixel position a tap needs.
    Vec2 OnScreen(Vec3 p) {
        Vec3 s = cam->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    // Asserts that the tap was delivered, not that it hit anything, so it also serves for taps
    // that should pick nothing.
    void TapAt(Vec2 at) { ASSERT_TRUE(driver.TapAt(at).ok); }
};

TEST_F(ScenePickTest, OnlyTapsTheWidgetsLeftThroughAndWithinOneHundredUnits) {
    Box("Mask", {-1, 0, 10}, {1, 1, 1});
    Box("Monitor", {1, 0, 10}, {1, 1, 1});
    // The ray to its centre passes z = 10 at about (0, 0.2), through the gap between the boxes,
    // which end at x = -0.5 and 0.5. Neither can be picked in its place.
    Box("FarWall", {0, 3, 150}, {40, 4, 1});
    // A dialog's tick over the mask.
    GameObject* tick = engine.CreateObject("Tick", &uiRoot->gameObject());
    auto* sprite = tick->AddComponent<engine::Sprite>();
    sprite->SetSize(100, 100);
    sprite->raycastTarget = true;
    // The tick's position is measured in the UI root's units, so the mask's pixel position has to
    // be converted first.
    Vec2 over = uiRoot->ScreenToUI(OnScreen({-1, 0, 10}));
    tick->transform().SetLocalPosition({over.x, over.y, 0});
    auto* button = tick->AddComponent<engine::Button>();
    button->AddOnClick(engine::Callback::Bind(tick, [this] { ++clicks; }));
    Frames(1);
    // Brings the widget layout up to date, so that the raycast below finds the tick in its new
    // place.
    engine.Service<engine::UISystem>().Layout();
    Vec2 mask = OnScreen({-1, 0, 10});
    ASSERT_EQ(engine.Service<engine::UISystem>().Raycast(mask).object(), tick) << "the tick must cover the mask";

    TapAt(mask);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(picks.empty());  // the button took it

    TapAt(OnScreen({1, 0, 10}));
    TapAt(OnScreen({0, 3, 150}));  // hit, but 150 units away
    // One comparison settles both taps: had the wall been picked, its name would follow "Monitor".
    EXPECT_EQ(picks, std::vector<std::string>{"Monitor"});

    // The same point picks the mask once the tick is gone, so it was the button alone that kept
    // the first tap from it.
    tick->SetActive(false);
    TapAt(mask);
    EXPECT_EQ(picks, (std::vector<std::string>{"Monitor", "Mask"}));

    pick.Stop();
    TapAt(mask);
    // The tap is still delivered after Stop, but the list stays at its two names.
    EXPECT_EQ(picks.size(), 2u);
}

}  // namespace
