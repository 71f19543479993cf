#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Camera.h"
#include "engine/physics/TapDispatcher.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct TapCounter : Component {
    int taps = 0;
    std::function<void()> onTap;
    void OnTap() override {
        ++taps;
        if (onTap) onTap();
    }
};

// A camera at the origin looking down +Z at two beds, left and right of the screen centre.
class TapTest : public wardtest::EngineTest {
protected:
    Camera* cam = nullptr;
    TapCounter* left = nullptr;
    TapCounter* right = nullptr;
    Vec2 leftPx, rightPx;

    void SetUp() override {
        engine.application().SetScreenSize(800, 600);
        GameObject* c = engine.CreateObject("Camera");
        c->SetTag("MainCamera");
        cam = c->AddComponent<Camera>();
        left = Bed("BedLeft", -2);
        right = Bed("BedRight", 2);
        Vec3 l = cam->WorldToScreenPoint({-2, 0, 10}), r = cam->WorldToScreenPoint({2, 0, 10});
        leftPx = {l.x, l.y};
        rightPx = {r.x, r.y};
        TapDispatcher::Install(engine);
    }
    TapCounter* Bed(const char* name, float x) {
        GameObject* g = engine.CreateObject(name);
        g->transform().SetPosition({x, 0, 10});
        g->AddComponent<BoxCollider>()->size = {2, 1, 2};
        return g->AddComponent<TapCounter>();
    }
    void Pointer(InputEvent::Type type, Vec2 at) {
        InputEvent e;
        e.type = type;
        e.position = at;
        engine.input().Queue(e);
    }
    void Gesture(Vec2 from, Vec2 via, Vec2 to) {
        Pointer(InputEvent::Type::PointerDown, from);
        Pointer(InputEvent::Type::PointerMove, via);
        Pointer(InputEvent::Type::PointerUp, to);
        Frames();
    }
};

TEST_F(TapTest, TapReachesEveryLiveComponentOfTheHitObjectOnly) {
    auto* second = left->gameObject().AddComponent<TapCounter>();
    auto* disabled = left->gameObject().AddComponent<TapCounter>();
    disabled->SetEnabled(false);
    engine.input().QueueTap(leftPx);
    Frames();
    EXPECT_EQ(left->taps, 1);
    EXPECT_EQ(second->taps, 1);
    EXPECT_EQ(disabled->taps, 0);
    EXPECT_EQ(right->taps, 0);

    engine.input().QueueTap({400, 50});  // empty floor above the beds
    engine.input().QueueTap(rightPx);
    Frames();
    EXPECT_EQ(left->taps, 1);
    EXPECT_EQ(right->taps, 1);
}

TEST_F(TapTest, GesturesThatAreNotTaps) {
    struct Case {
        const char* what;
        Vec2 dFrom, dVia, dTo;  // offsets from the left bed's pixel
        bool tap;
    };
    const Case cases[] = {
        {"still", {0, 0}, {0, 0}, {0, 0}, true},
        {"jitter within slop", {0, 0}, {6, -5}, {4, 3}, true},
        {"drag that came back", {0, 0}, {60, 0}, {0, 0}, false},
        {"drag released far", {0, 0}, {0, 0}, {40, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        left->taps = right->taps = 0;
        Gesture(leftPx + c.dFrom, leftPx + c.dVia, leftPx + c.dTo);
        EXPECT_EQ(left->taps, c.tap ? 1 : 0);
        EXPECT_EQ(right->taps, 0);
    }
}

TEST_F(TapTest, PressAndReleaseMustHitTheSameObject) {
    // With drags out of the way, only the same-object rule decides.
    TapDispatcher::Install(engine).slop = 1e6f;
    Gesture(leftPx, rightPx, rightPx);
    EXPECT_EQ(left->taps + right->taps, 0);
    // The bed moved away between press and release: no tap either.
    Pointer(InputEvent::Type::PointerDown, leftPx);
    Frames();
    left->gameObject().transform().SetPosition({-2, 50, 10});
    Pointer(InputEvent::Type::PointerUp, leftPx);
    Frames();
    EXPECT_EQ(left->taps, 0);
}

TEST_F(TapTest, InstalledOnceAndWidgetsComeFirst) {
    TapDispatcher::Install(engine);
    TapDispatcher::Install(engine);
    engine.input().QueueTap(leftPx);
    Frames();
    EXPECT_EQ(left->taps, 1);

    // A widget under the pointer consumes the press: the bed behind it is not tapped.
    int widget = engine.input().AddHandler(10, [](const InputEvent& e) {
        return e.type == InputEvent::Type::PointerDown;
    });
    engine.input().QueueTap(leftPx);
    Frames();
    EXPECT_EQ(left->taps, 1);
    engine.input().RemoveHandler(widget);
}

TEST_F(TapTest, InactiveOrDestroyedTargetsAndFaultyHandlers) {
    // A handler that destroys its object and one that throws do not stop their neighbours.
    int afterTaps = 0;
    left->gameObject().AddComponent<TapCounter>()->onTap = [&] { ++afterTaps; };
    left->onTap = [&] {
        engine.Destroy(&left->gameObject());
        throw std::runtime_error("boom");
    };
    engine.input().QueueTap(leftPx);
    Frames();
    EXPECT_EQ(afterTaps, 1);  // the object is gone now
    EXPECT_TRUE(log.Contains("boom", LogLevel::Error));

    right->gameObject().SetActive(false);
    engine.input().QueueTap(rightPx);
    engine.input().QueueTap(leftPx);
    Frames();
    EXPECT_EQ(right->taps, 0);

    cam->gameObject().SetActive(false);  // no camera: taps reach nothing and nothing breaks
    right->gameObject().SetActive(true);
    engine.input().QueueTap(rightPx);
    Frames();
    EXPECT_EQ(right->taps, 0);
}

}  // namespace
