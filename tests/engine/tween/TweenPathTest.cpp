/*
 * Tests a tween that moves an object along a line of waypoints, given as positions or as scene
 * objects. The path starts where the walker stands, and distance along it grows evenly with time,
 * whatever the length of the single legs. Frames of 0.25 s keep the expected positions easy to
 * work out by hand. Further tests cover facing the direction of travel, playing in reverse and a
 * waypoint that no longer exists.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenPath.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct Receiver : Component {
    int done = 0;
    void OnDone() { ++done; }
};

class TweenPathTest : public wardtest::EngineTest {
protected:
    GameObject* walker = engine.CreateObject("nurse");
    Receiver* rx = engine.CreateObject("rx")->AddComponent<Receiver>();
    Vec3 Pos() const { return walker->transform().localPosition(); }
    Handle<GameObject> Point(const char* name, Vec3 p, GameObject* parent = nullptr) {
        GameObject* g = engine.CreateObject(name, parent);
        g->transform().SetLocalPosition(p);
        return g;
    }
};

TEST_F(TweenPathTest, ConstantSpeedAlongPositionsThenCallbackOnce) {
    // 0,0,0 -> 3,0,0 -> 3,0,1: length 4; the corner is at 3/4 of the path.
    auto* t = TweenPath::Begin(*walker, 2.0f, std::vector<Vec3>{{3, 0, 0}, {3, 0, 1}});
    t->SetOnFinished(Callback::Of(rx, &Receiver::OnDone));
    EXPECT_FLOAT_EQ(t->length(), 4.0f);
    // Four units in two seconds is 2 units per second, so a frame of 0.25 s covers 0.5.
    engine.Tick(0.25f);
    EXPECT_TRUE(NearlyEqual(Pos(), {0.5f, 0, 0}));
    // Six frames in total make 1.5 s or 3 units, which is exactly the corner.
    engine.RunFrames(5, 0.25f);
    EXPECT_TRUE(NearlyEqual(Pos(), {3, 0, 0}));
    engine.Tick(0.25f);
    EXPECT_TRUE(NearlyEqual(Pos(), {3, 0, 0.5f}));
    engine.Tick(0.25f);
    EXPECT_TRUE(NearlyEqual(Pos(), {3, 0, 1}));
    EXPECT_EQ(rx->done, 1);
    EXPECT_FALSE(t->enabled());
    engine.RunFrames(4, 0.25f);
    EXPECT_EQ(rx->done, 1);
}

TEST_F(TweenPathTest, ObjectWaypointsAtSpeedWithLookAheadAndWorldSpace) {
    GameObject* room = engine.CreateObject("room");
    room->transform().SetLocalPosition({10, 0, 0});
    walker->transform().SetPosition({10, 0, 0});
    auto a = Point("a", {0, 0, 2}, room);
    auto b = Point("b", {2, 0, 2}, room);
    // The points are local to the room, so in world space they are (10,0,2) and (12,0,2); the
    // walker starts at (10,0,0).
    auto* t = TweenPath::BeginAtSpeed(*walker, 2.0f, {a, b}, /*worldSpace=*/true);
    t->orientToPath = true;
    t->SetOnFinished(Callback::Of(rx, &Receiver::OnDone));
    EXPECT_FLOAT_EQ(t->duration, 2.0f);  // 4 units at 2 per second
    engine.Tick(0.25f);
    EXPECT_TRUE(NearlyEqual(walker->transform().position(), {10, 0, 0.5f}));
    EXPECT_TRUE(NearlyEqual(walker->transform().Forward(), {0, 0, 1}));
    // 1.5 s at speed 2: two units along z, then one along x.
    engine.RunFrames(5, 0.25f);  // 3 units: past the corner, heading +x
    EXPECT_TRUE(NearlyEqual(walker->transform().position(), {11, 0, 2}));
    EXPECT_TRUE(NearlyEqual(walker->transform().Forward(), {1, 0, 0}));
    engine.RunFrames(2, 0.25f);
    EXPECT_TRUE(NearlyEqual(walker->transform().position(), {12, 0, 2}));
    EXPECT_TRUE(NearlyEqual(walker->transform().Forward(), {1, 0, 0}));  // heading kept at the end
    EXPECT_EQ(rx->done, 1);
}

TEST_F(TweenPathTest, ReverseWalksBackAndRestartKeepsTheOriginalStart) {
    auto* t = TweenPath::Begin(*walker, 1.0f, std::vector<Vec3>{{2, 0, 0}});
    t->AddOnFinished(Callback::Of(rx, &Receiver::OnDone));
    engine.RunFrames(4, 0.25f);
    EXPECT_TRUE(NearlyEqual(Pos(), {2, 0, 0}));
    t->PlayReverse();
    engine.Tick(0.25f);
    EXPECT_TRUE(NearlyEqual(Pos(), {1.5f, 0, 0}));
    engine.RunFrames(3, 0.25f);
    EXPECT_TRUE(NearlyEqual(Pos(), {0, 0, 0}));
    // Reaching the start in reverse counts as a finish too, so the callback has run once at each
    // end.
    EXPECT_EQ(rx->done, 2);
    t->PlayForward();
    engine.RunFrames(4, 0.25f);
    t->PlayForward();
    t->ResetToBeginning();  // back to where the path was set, not where the walker stands
    EXPECT_TRUE(NearlyEqual(Pos(), {0, 0, 0}));
}

TEST_F(TweenPathTest, DestroyedWaypointIsLoggedAndTheWalkGivesUp) {
    auto a = Point("a", {1, 0, 0});
    auto b = Point("b", {2, 0, 0});
    engine.Destroy(b.Get());
    // The destroyed point is really gone only after a frame has ended.
    engine.Tick(0.001f);
    auto* t = TweenPath::Begin(*walker, 1.0f, std::vector<Handle<GameObject>>{a, b});
    t->AddOnFinished(Callback::Of(rx, &Receiver::OnDone));
    // Begin already checks the waypoints, and the number in the message counts from zero: b is
    // waypoint 1.
    EXPECT_TRUE(log.Contains("waypoint 1 of 2 no longer exists"));
    EXPECT_FALSE(t->enabled());
    engine.RunFrames(8, 0.25f);
    // The whole path is dropped, so the walker does not even go to the waypoint that still exists.
    EXPECT_EQ(Pos(), (Vec3{0, 0, 0}));
    EXPECT_EQ(rx->done, 0);
}

}  // namespace
