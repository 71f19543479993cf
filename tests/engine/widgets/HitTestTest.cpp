/*
 * Checks which object a point on the screen belongs to, and how screen pixels turn into UI units.
 * The early tests build overlapping widgets and panels and ask NameAt for the winner; later ones
 * send real taps and a key press through the engine to see whether widgets, colliders or listeners
 * receive them. Widgets come first, and a tap falls through to 3D objects when no widget takes it.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Camera.h"
#include "engine/physics/TapDispatcher.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Sprite.h"

using namespace engine;
using wardtest::Counter;

namespace {

class HitTest : public wardtest::UITest {
protected:
    Sprite* Target(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, int depth) {
        Sprite* s = Make<Sprite>(name, parent, pos, size, depth);
        // A plain sprite takes no taps, so without this flag HitAt would pass over it. Sprites
        // with a Button do not need it.
        s->raycastTarget = true;
        return s;
    }
    std::string NameAt(Vec2 p) {
        GameObject* g = HitAt(p);
        return g ? g->name() : "-";
    }
};

TEST_F(HitTest, DepthDecidesWithinAPanelAndPanelDepthAcrossPanels) {
    Target("low", nullptr, {0, 0}, {200, 200}, 5);
    // "low" spans x -100 to 100 and "high" -50 to 150: at 0 they overlap and depth 7 beats 5, at
    // -90 there is only "low".
    Target("high", nullptr, {50, 0}, {200, 200}, 7);
    EXPECT_EQ(NameAt({0, 0}), "high");
    EXPECT_EQ(NameAt({-90, 0}), "low");
    // A panel above draws all its widgets over the root's, whatever their own depth.
    GameObject* top = Object("Top");
    top->AddComponent<Panel>()->SetDepth(1);
    Target("inTopPanel", top, {0, 0}, {40, 40}, -100);
    EXPECT_EQ(NameAt({0, 0}), "inTopPanel");
    // Equal depth: the later one in the tree is on top.
    Target("sameDepthLater", top, {0, 0}, {40, 40}, -100);
    EXPECT_EQ(NameAt({0, 0}), "sameDepthLater");
    EXPECT_EQ(NameAt({500, 300}), "-");
}

TEST_F(HitTest, ClippingPanelsHideWhatLiesOutsideTheirRegion) {
    GameObject* outer = Object("Outer", nullptr, {100, 0});
    auto* p = outer->AddComponent<Panel>();
    p->SetClipping(Panel::Clipping::Clip);
    p->SetClipRegion({0, 0}, {200, 200});  // x 0..200 on screen
    p->SetDepth(2);
    GameObject* inner = Object("Inner", outer);
    auto* q = inner->AddComponent<Panel>();
    q->SetClipping(Panel::Clipping::Clip);
    q->SetClipRegion({-100, 0}, {200, 50});  // x -100..100, y -25..25: nested, cut by the outer
    q->SetDepth(3);
    Target("below", nullptr, {0, 0}, {800, 800}, 0);
    // Both sprites contain all the points probed below, so clipping alone decides the answers. The
    // two regions overlap at x 0 to 100, y -25 to 25, and "wide" can be hit only there.
    Target("wide", inner, {0, 0}, {600, 600}, 0);
    EXPECT_EQ(NameAt({50, 0}), "wide");      // inside both regions
    EXPECT_EQ(NameAt({-50, 0}), "below");    // inside the inner region, outside the outer
    EXPECT_EQ(NameAt({150, 0}), "below");    // inside the outer region, outside the inner
    EXPECT_EQ(NameAt({50, 40}), "below");    // above the inner region
    // The clip offset shifts the region (what scrolling does).
    q->SetClipOffset({0, 40});
    EXPECT_EQ(NameAt({50, 40}), "wide");
}

TEST_F(HitTest, DisabledAndHiddenWidgetsLetTapsThrough) {
    Sprite* back = Target("back", nullptr, {0, 0}, {300, 300}, 0);
    Sprite* buttonSprite = Make<Sprite>("button", nullptr, {0, 0}, {100, 50}, 5);
    auto* button = buttonSprite->gameObject().AddComponent<Button>();
    EXPECT_EQ(NameAt({0, 0}), "button");
    button->SetIsEnabled(false);
    EXPECT_EQ(NameAt({0, 0}), "back");
    button->SetIsEnabled(true);
    buttonSprite->SetEnabled(false);  // no widget, no target
    EXPECT_EQ(NameAt({0, 0}), "back");
    // Enabled again first, so that the next miss comes from the inactive object alone.
    buttonSprite->SetEnabled(true);
    buttonSprite->gameObject().SetActive(false);
    EXPECT_EQ(NameAt({0, 0}), "back");
    back->raycastTarget = false;  // a plain picture takes no taps
    EXPECT_EQ(NameAt({0, 0}), "-");
}

// Taps on 3D objects arrive when no widget took the press.
struct TapCount : Component {
    int taps = 0;
    void OnTap() override { ++taps; }
};

TEST_F(HitTest, TapsThatMissEveryWidgetReachTheColliders) {
    GameObject* cam = engine.CreateObject("Camera");
    cam->AddComponent<Camera>();
    cam->SetTag("MainCamera");
    GameObject* bed = engine.CreateObject("Bed");
    // Straight ahead of the camera, so a tap at the centre of the screen meets the box.
    bed->transform().SetLocalPosition({0, 0, 10});
    bed->AddComponent<BoxCollider>();
    auto* taps = bed->AddComponent<TapCount>();
    TapDispatcher::Install(engine);

    Tap({0, 0});
    EXPECT_EQ(taps->taps, 1);

    // The button covers the same point as the box. While enabled it takes the tap and the box's
    // count stays at 1; once disabled it lets the tap through and the count becomes 2.
    auto* button = Make<Sprite>("Button", nullptr, {0, 0}, {100, 100})->gameObject().AddComponent<Button>();
    auto* clicks = button->gameObject().AddComponent<Counter>();
    button->AddOnClick(Callback::Of(clicks, &Counter::Hit));
    Tap({0, 0});
    EXPECT_EQ(clicks->hits, 1);
    EXPECT_EQ(taps->taps, 1);

    button->SetIsEnabled(false);
    Tap({0, 0});
    EXPECT_EQ(clicks->hits, 1);
    EXPECT_EQ(taps->taps, 2);
}

TEST_F(HitTest, ScreenPixelsMapToTheActiveHeight) {
    struct Case {
        int sw, sh;
        bool fitWidth, fitHeight;
        int activeHeight;
    };
    // Design 1280 × 720.
    for (Case c : {Case{1280, 720, false, true, 720}, Case{1920, 1080, false, true, 720}, Case{1024, 768, false, true, 720},
                   Case{1024, 768, true, false, 960}, Case{1024, 768, true, true, 960}, Case{2560, 1080, true, true, 720},
                   Case{800, 600, false, false, 600}}) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " fitWidth " << c.fitWidth << " fitHeight " << c.fitHeight);
        engine.application().SetScreenSize(c.sw, c.sh);
        root->fitWidth = c.fitWidth;
        root->fitHeight = c.fitHeight;
        EXPECT_EQ(root->activeHeight(), c.activeHeight);
        // UI units per screen pixel. At 1920 x 1080 with height 720 this is 2/3, which puts the
        // top left corner at (-640, 360): UI coordinates start at the centre with y up, screen
        // pixels at the top left with y down.
        float s = static_cast<float>(c.activeHeight) / static_cast<float>(c.sh);
        EXPECT_FLOAT_EQ(root->pixelSizeAdjustment(), s);
        Vec2 topLeft = root->ScreenToUI({0, 0});
        EXPECT_FLOAT_EQ(topLeft.x, -0.5f * static_cast<float>(c.sw) * s);
        EXPECT_FLOAT_EQ(topLeft.y, 0.5f * static_cast<float>(c.activeHeight));
        Vec2 back = root->UIToScreen(root->ScreenToUI({100, 50}));
        EXPECT_NEAR(back.x, 100, 1e-3);
        EXPECT_NEAR(back.y, 50, 1e-3);
    }
}

TEST_F(HitTest, BackKeyGoesToItsListenersAndStaysReadable) {
    int heard = 0;
    ui().backKey.Subscribe([&] { ++heard; });
    bool polled = false;
    struct Poll : Component {
        bool* seen;
        // Keeps a hit once it is seen, so a later Update in which the key is no longer reported
        // cannot clear it.
        void Update() override { *seen = *seen || engine().input().GetKeyUp(Key::Escape); }
    };
    // The pointer has no initial value and Update writes through it, so it must be set before the
    // next frame runs.
    engine.CreateObject("poller")->AddComponent<Poll>()->seen = &polled;
    engine.input().QueueKeyPress(Key::Escape);
    Frames(1);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(polled);
}

}  // namespace
