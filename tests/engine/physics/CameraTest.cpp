/*
 * Builds cameras in a test engine and checks the maths between screen pixels and world rays, and
 * how the main camera is picked. The screen size is set before the projections are read, because
 * aspect and pixel positions depend on it. Pixels start at the top left with y growing downwards,
 * and the z of a projected point is its depth ahead of the camera, negative behind it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Camera.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CameraTest : public wardtest::EngineTest {
protected:
    // The engine holds the object, so the returned pointer is borrowed and goes stale once the
    // object is destroyed and a frame has run.
    Camera* MakeCamera(const char* name, Vec3 pos = {}, Quat rot = {}) {
        GameObject* g = engine.CreateObject(name);
        g->transform().SetPosition(pos);
        g->transform().SetRotation(rot);
        auto* cam = g->AddComponent<Camera>();
        return cam;
    }
};

TEST_F(CameraTest, ScreenPointsMapToRaysAndBack) {
    engine.application().SetScreenSize(1600, 900);
    Camera* cam = MakeCamera("cam", {1, 2, -3}, Quat::Euler({20, -35, 10}));
    cam->fieldOfView = 50;
    // The centre, two opposite corners and two uneven points, so a swapped axis or a wrong sign
    // cannot cancel out.
    for (Vec2 p : {Vec2{800, 450}, Vec2{0, 0}, Vec2{1600, 900}, Vec2{123, 877}, Vec2{1500, 40}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        Ray r = cam->ScreenPointToRay(p);
        EXPECT_NEAR(r.direction.Length(), 1, 1e-5);
        // Points along one ray share a pixel, so the 7.5 is arbitrary.
        Vec3 back = cam->WorldToScreenPoint(r.GetPoint(7.5f));
        EXPECT_NEAR(back.x, p.x, 0.05);
        EXPECT_NEAR(back.y, p.y, 0.05);
        EXPECT_GT(back.z, 0);
    }
}

TEST_F(CameraTest, ProjectionFollowsFieldOfViewAspectAndPose) {
    engine.application().SetScreenSize(1600, 800);  // aspect 2
    Camera* cam = MakeCamera("cam", {0, 0, 5}, Quat::LookRotation({0, 0, -1}));  // looks towards -Z
    cam->fieldOfView = 90;                                                       // tan(45°) = 1
    cam->nearClipPlane = 0.5f;
    EXPECT_FLOAT_EQ(cam->aspect(), 2);

    Ray centre = cam->ScreenPointToRay({800, 400});
    EXPECT_TRUE(NearlyEqual(centre.direction, {0, 0, -1}));
    EXPECT_TRUE(NearlyEqual(centre.origin, {0, 0, 4.5f}));  // on the near plane

    // Top-left pixel: one unit up and two units left (the camera's right is world -X) per unit ahead.
    Ray corner = cam->ScreenPointToRay({0, 0});
    // At 90 degrees the view reaches tan(45°) = 1 up per unit ahead, and aspect 2 makes that 2
    // sideways.
    EXPECT_TRUE(NearlyEqual(corner.direction, Vec3{2, 1, -1}.Normalized()));

    Vec3 ahead = cam->WorldToScreenPoint({0, 1, 3});  // 2 ahead, 1 up: half way to the top edge
    EXPECT_NEAR(ahead.x, 800, 1e-3);
    // Two units ahead the top edge is 2 up, so 1 up covers half of the 400 pixels above the
    // centre: 400 - 200 = 200.
    EXPECT_NEAR(ahead.y, 200, 1e-3);
    EXPECT_NEAR(ahead.z, 2, 1e-5);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, 9}).z, 0);  // behind
}

TEST_F(CameraTest, MainPrefersTaggedEnabledCameraOnActiveObject) {
    EXPECT_EQ(Camera::Main(engine), nullptr);
    Camera* plain = MakeCamera("plain");
    EXPECT_EQ(Camera::Main(engine), plain);

    Camera* tagged = MakeCamera("tagged");
    EXPECT_EQ(Camera::Main(engine), plain);  // no tag yet: first enabled
    tagged->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(engine), tagged);

    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), plain);
    tagged->SetEnabled(true);
    tagged->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(engine), plain);
    tagged->gameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(engine), tagged);

    // Re-enabling keeps creation order among untagged cameras.
    tagged->gameObject().SetTag("Untagged");
    // If enabling put a camera at the end of the order, tagged would win here.
    plain->SetEnabled(false);
    plain->SetEnabled(true);
    EXPECT_EQ(Camera::Main(engine), plain);

    engine.Destroy(&plain->gameObject());
    engine.Destroy(&tagged->gameObject());
    Frames();
    EXPECT_EQ(Camera::Main(engine), nullptr);
}

}  // namespace
