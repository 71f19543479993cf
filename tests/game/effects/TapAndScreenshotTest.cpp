/*
 * Checks that a press on an item is reported, that a screenshot is requested, and that graphs can
 * find the effect operations by name. A queued pointer event passes through the camera to an
 * item's box collider, and the ItmClick beside it fires OnItmClicked. The fixture subscribes to
 * both items and gathers the names in `clicked`. Events are queued, so a frame has to run before
 * the list is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fsm/OperationRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Camera.h"
#include "game/effects/ItmClick.h"
#include "game/effects/EffectsOperations.h"
#include "game/effects/captueSS.h"
#include "support/EngineFixture.h"

using namespace engine;
using ward::ItmClick;

namespace {

// A camera at the origin looking down +Z at a stethoscope and a chart side by side.
class TapAndScreenshotTest : public wardtest::EngineTest {
protected:
    ItmClick* stethoscope = nullptr;
    ItmClick* chart = nullptr;
    Vec2 stethoscopePx, chartPx;
    std::vector<std::string> clicked;

    void SetUp() override {
        // Set before the items are projected below, because pixel positions depend on the screen's
        // size.
        engine.application().SetScreenSize(800, 600);
        GameObject* c = engine.CreateObject("Camera");
        c->SetTag("MainCamera");
        auto* cam = c->AddComponent<Camera>();
        stethoscope = Item("Stethoscope", -2);
        chart = Item("Chart", 2);
        // Projecting the items' own positions keeps the taps on target if the camera or the screen
        // size changes.
        Vec3 s = cam->WorldToScreenPoint({-2, 0, 10}), h = cam->WorldToScreenPoint({2, 0, 10});
        stethoscopePx = {s.x, s.y};
        chartPx = {h.x, h.y};
        ward::RegisterEffectsOperations(engine.Service<OperationRegistry>());
    }
    ItmClick* Item(const char* name, float x) {
        GameObject* g = engine.CreateObject(name);
        g->transform().SetPosition({x, 0, 10});
        // The boxes are 2 wide and their items 4 apart, so they do not overlap and a tap on one
        // cannot hit the other.
        g->AddComponent<BoxCollider>()->size = {2, 1, 2};
        auto* click = g->AddComponent<ItmClick>();
        // A missing object is recorded as a word, so it would show up in the compared list and not
        // crash the test.
        click->OnItmClicked.Subscribe([this](GameObject* o) { clicked.push_back(o ? o->name() : "null"); });
        return click;
    }
    void Pointer(InputEvent::Type type, Vec2 at) {
        InputEvent e;
        e.type = type;
        e.position = at;
        engine.input().Queue(e);
        Frames();
    }
};

TEST_F(TapAndScreenshotTest, APressOnTheColliderReportsTheObjectAtOnce) {
    LogLevel level = Log::Level();
    // The level is shared by the whole process, so the old one is put back at the end. A failed
    // EXPECT does not leave the test early, so that line is still reached.
    Log::SetLevel(LogLevel::Debug);
    Pointer(InputEvent::Type::PointerDown, stethoscopePx);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Stethoscope"}));
    // Dragging away and releasing elsewhere takes nothing back.
    Pointer(InputEvent::Type::PointerMove, chartPx);
    // The release lies over the chart and still adds nothing; Chart enters the list through the
    // tap queued next.
    Pointer(InputEvent::Type::PointerUp, chartPx);
    engine.input().QueueTap(chartPx);
    engine.input().QueueTap({400, 50});  // the floor above them
    Frames();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Stethoscope", "Chart"}));
    EXPECT_TRUE(log.Contains("Stethoscope clicked"));
    Log::SetLevel(level);
}

TEST_F(TapAndScreenshotTest, AHiddenItemHearsNoPress) {
    chart->SetEnabled(false);
    engine.input().QueueTap(chartPx);
    // The frame uses up the tap while the item is disabled, so enabling it later does not bring
    // the press back. The list ends with one Chart and not two.
    Frames();
    chart->SetEnabled(true);
    engine.input().QueueTap(chartPx);
    Frames();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Chart"}));
}

TEST_F(TapAndScreenshotTest, ScreenshotIsRequestedAsTabletPng) {
    GameObject* go = engine.CreateObject("Camera Button");
    // Asked for once directly and once by operation name. Each call leaves its own request, so the
    // same file name is recorded twice.
    go->AddComponent<ward::captueSS>()->CaptureSS();
    CallOperation(*go, "CaptureSS");
    EXPECT_EQ(engine.application().ScreenshotRequests(), (std::vector<std::string>{"tablet.png", "tablet.png"}));
}

TEST_F(TapAndScreenshotTest, GraphsFindEveryEffectOperation) {
    const auto& ops = engine.Service<OperationRegistry>();
    using VT = ValueType;
    struct Case {
        const char* type;
        const char* op;
        std::vector<ValueType> args;
    };
    // Graphs name operations as text, which the compiler cannot check. The table therefore spells
    // out the component, the operation and the argument types, in the order in which they are
    // passed.
    const Case cases[] = {
        {"PropBlinking", "StartBlinking", {}},
        {"PropBlinking", "StartBlinkingRed", {}},
        {"PropBlinking", "StopBlinking", {}},
        {"PropBlinking1", "StartBlinking", {}},
        {"PropBlinking1", "StopBlinking", {}},
        {"TweenColorEmission", "PlayForward", {}},
        {"TweenColorEmission", "PlayReverse", {}},
        {"CustomAnimation", "PlayAnimationBetween", {VT::Object, VT::String, VT::Float, VT::Float, VT::String}},
        {"CustomAnimation", "StopAnimation", {}},
        {"captueSS", "CaptureSS", {}},
    };
    for (const Case& c : cases) EXPECT_TRUE(ops.Has(c.type, c.op, c.args)) << c.type << "." << c.op;
}

}  // namespace
