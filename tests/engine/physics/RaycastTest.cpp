/*
 * Places boxes and spheres in a test engine, casts rays at them and compares the collider,
 * distance, point and normal that come back. The cases cover the choice of the nearest hit, the
 * effect of rotation, parent scale and local centre on a shape, and which colliders take part at
 * all. Expected distances are worked out by hand from the ray's start to the first surface, and a
 * ray that starts inside a shape counts as a miss.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RaycastTest : public wardtest::EngineTest {
protected:
    BoxCollider* Box(const char* name, Vec3 pos, Vec3 size = {1, 1, 1}, GameObject* parent = nullptr) {
        GameObject* g = engine.CreateObject(name, parent);
        g->transform().SetPosition(pos);
        auto* b = g->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    SphereCollider* Sphere(const char* name, Vec3 pos, float radius) {
        GameObject* g = engine.CreateObject(name);
        g->transform().SetPosition(pos);
        auto* s = g->AddComponent<SphereCollider>();
        s->radius = radius;
        return s;
    }
    // Gives an empty string when nothing is hit, so a miss can be compared like a name.
    std::string HitName(const Ray& ray, float maxDistance = 1e9f) {
        auto hit = Physics::Raycast(engine, ray, maxDistance);
        return hit ? hit->collider->gameObject().name() : "";
    }
    // Starts at z = -10, so a surface at depth z is z + 10 away.
    const Ray alongZ{{0, 0, -10}, {0, 0, 1}};
};

TEST_F(RaycastTest, NearestHitWinsWhateverTheCreationOrder) {
    Box("far", {0, 0, 6});
    Sphere("near", {0, 0, 2}, 1);
    Box("beside", {3, 0, -5});
    auto hit = Physics::Raycast(engine, alongZ);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "near");
    // The sphere's front is at 2 - 1 = 1, which is 11 from the start; the far box begins at 5.5,
    // and the one beside spans x 2.5 to 3.5, off the ray.
    EXPECT_NEAR(hit->distance, 11, 1e-5);
    EXPECT_TRUE(NearlyEqual(hit->point, {0, 0, 1}));
    EXPECT_TRUE(NearlyEqual(hit->normal, {0, 0, -1}));

    EXPECT_EQ(HitName(alongZ, 10.5f), "");  // the sphere starts 11 away
    // Coming from the other side, the box's back face at 6.5 is met before the sphere's at 3.
    EXPECT_EQ(HitName(Ray({0, 0, 20}, {0, 0, -1})), "far");
    EXPECT_EQ(HitName(Ray({0, 0, -10}, {0, 1, 0})), "");
}

TEST_F(RaycastTest, BoxesTurnWithRotationAndStretchWithLossyScale) {
    struct Case {
        const char* what;
        Vec3 parentScale;
        Vec3 euler;
        Vec3 size;
        Ray ray;
        float distance;  // < 0: miss
        // Left at zero for misses and for the corner hit, where two faces meet and neither normal
        // is the right one to demand.
        Vec3 normal;
    };
    // Half the diagonal of a 2 by 2 square: turned by 45 degrees, the box points an edge at the
    // ray, at z = -r2.
    const float r2 = std::sqrt(2.0f);
    // Half the scaled size gives the surface: depth 1 under a parent scale of 4 reaches z = -2, so
    // the distance is 10 - 2 = 8. A scale of -2 counts by its magnitude, giving 10 - 1 = 9. The
    // long box turned to Z is only 0.5 wide either side in x, so x = 1.5 misses it.
    const Case cases[] = {
        {"plain", {1, 1, 1}, {}, {2, 2, 2}, Ray({0, 0, -10}, {0, 0, 1}), 9, {0, 0, -1}},
        {"scaled by parent", {2, 3, 4}, {}, {1, 1, 1}, Ray({0, 0, -10}, {0, 0, 1}), 8, {0, 0, -1}},
        {"scaled, ray near edge", {2, 3, 4}, {}, {1, 1, 1}, Ray({0, 1.4f, -10}, {0, 0, 1}), 8, {0, 0, -1}},
        {"stretched in y reaches y=1.4", {1, 3, 1}, {}, {1, 1, 1}, Ray({0, 1.4f, -10}, {0, 0, 1}), 9.5f, {0, 0, -1}},
        {"turned 45 about Y: corner first", {1, 1, 1}, {0, 45, 0}, {2, 2, 2}, Ray({0, 0, -10}, {0, 0, 1}), 10 - r2, {}},
        {"long box turned to Z misses at x=1.5", {1, 1, 1}, {0, 90, 0}, {4, 1, 1}, Ray({1.5f, 0, -10}, {0, 0, 1}), -1, {}},
        {"long box unturned hits at x=1.5", {1, 1, 1}, {}, {4, 1, 1}, Ray({1.5f, 0, -10}, {0, 0, 1}), 9.5f, {0, 0, -1}},
        {"turned 90 about X, hit from above", {1, 1, 1}, {90, 0, 0}, {1, 4, 1}, Ray({0, 10, 0}, {0, -1, 0}), 9.5f, {0, 1, 0}},
        {"negative scale", {-2, 1, 1}, {}, {1, 1, 1}, Ray({-10, 0, 0}, {1, 0, 0}), 9, {-1, 0, 0}},
        {"ray from inside", {1, 1, 1}, {}, {2, 2, 2}, Ray({0, 0, 0}, {0, 0, 1}), -1, {}},
        {"pointing away", {1, 1, 1}, {}, {2, 2, 2}, Ray({0, 0, -10}, {0, 0, -1}), -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = engine.CreateObject("parent");
        // The scale sits on the parent and the rotation on the child, so the box has to combine
        // both through the hierarchy.
        parent->transform().SetLocalScale(c.parentScale);
        BoxCollider* box = Box("box", {}, c.size, parent);
        box->transform().SetLocalEulerAngles(c.euler);
        auto hit = Physics::Raycast(engine, c.ray);
        if (c.distance < 0) {
            EXPECT_FALSE(hit);
        } else if (!hit) {
            ADD_FAILURE() << "no hit";
        } else {
            EXPECT_NEAR(hit->distance, c.distance, 1e-4);
            if (c.normal.Length() > 0) {
                EXPECT_TRUE(NearlyEqual(hit->normal, c.normal));
            }
        }
        // Takes the child box with it; left in place, it would stand in the way of the next case's
        // ray.
        engine.Destroy(parent);
        Frames();
    }
}

TEST_F(RaycastTest, OffsetCentreAndScaledSphere) {
    BoxCollider* box = Box("box", {5, 0, 0});
    box->center = {-5, 0, 0};  // local centre brings it back onto the ray
    EXPECT_EQ(HitName(alongZ), "box");
    engine.Destroy(&box->gameObject());
    Frames();

    SphereCollider* s = Sphere("ball", {0, 2, 0}, 0.5f);
    s->transform().SetLocalScale({1, 1, 4});  // the largest axis sets the radius: 2
    auto hit = Physics::Raycast(engine, Ray({0, 0.5f, -10}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    // The radius is 0.5 * 4 = 2 and the ray passes 1.5 below the centre, so the half chord is
    // sqrt(4 - 2.25) = sqrt(1.75) and the hit is about 8.68 away.
    EXPECT_NEAR(hit->distance, 10 - std::sqrt(1.75f), 1e-4);
    EXPECT_EQ(HitName(Ray({0, 2, 0}, {1, 0, 0})), "");  // from inside
}

TEST_F(RaycastTest, OnlyEnabledCollidersOnActiveObjectsTakePart) {
    BoxCollider* front = Box("front", {0, 0, 0});
    Box("back", {0, 0, 5});
    GameObject* holder = engine.CreateObject("holder");
    Box("child", {0, 0, -3}, {1, 1, 1}, holder);
    holder->SetActive(false);
    // The child is nearest, but its inactive parent takes it out of the query.
    EXPECT_EQ(HitName(alongZ), "front");

    front->SetEnabled(false);
    EXPECT_EQ(HitName(alongZ), "back");
    front->SetEnabled(true);
    front->gameObject().SetActive(false);
    EXPECT_EQ(HitName(alongZ), "back");
    holder->SetActive(true);
    EXPECT_EQ(HitName(alongZ), "child");
    engine.Destroy(holder);  // gone at once for queries, though freed at the frame's end
    // The front box is still inactive, so with the child gone the back one is next.
    EXPECT_EQ(HitName(alongZ), "back");
}

TEST_F(RaycastTest, EqualDistancesGoToTheColliderEnabledFirst) {
    BoxCollider* a = Box("a", {0, 0, 0});
    Box("b", {0, 0, 0});
    EXPECT_EQ(HitName(alongZ), "a");
    a->SetEnabled(false);
    // Turning a off and on again does not put it behind b, so the tie does not go to whichever was
    // enabled longest without a break.
    a->SetEnabled(true);
    EXPECT_EQ(HitName(alongZ), "a");
}

}  // namespace
