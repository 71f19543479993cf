// The primitives' winding: the renderer culls by it, so a triangle turned the wrong way would
// vanish when seen from outside and show from inside.
#include <gtest/gtest.h>

#include "apps/wardsim/sdl/Primitives.h"

namespace {

using engine::Primitive;
using engine::Vec3;

TEST(Primitives, EveryTriangleTurnsAboutItsOutwardNormal) {
    for (Primitive shape : {Primitive::Box, Primitive::Sphere, Primitive::Capsule, Primitive::Cylinder, Primitive::Plane}) {
        std::vector<float> v;
        std::vector<unsigned> idx;
        ASSERT_TRUE(wardsim::sdl::BuildPrimitive(shape, v, idx));
        ASSERT_EQ(idx.size() % 3, 0u);
        auto pos = [&](unsigned i) { return Vec3{v[i * 6], v[i * 6 + 1], v[i * 6 + 2]}; };
        auto normal = [&](unsigned i) { return Vec3{v[i * 6 + 3], v[i * 6 + 4], v[i * 6 + 5]}; };
        int wrong = 0, counted = 0;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            Vec3 a = pos(idx[t]), b = pos(idx[t + 1]), c = pos(idx[t + 2]);
            Vec3 face = engine::Cross(b - a, c - a);
            if (face.Length() < 1e-7f) continue;  // the poles' slivers
            ++counted;
            Vec3 n = normal(idx[t]) + normal(idx[t + 1]) + normal(idx[t + 2]);
            if (engine::Dot(face, n) <= 0) ++wrong;
        }
        EXPECT_GT(counted, 0) << static_cast<int>(shape);
        EXPECT_EQ(wrong, 0) << "shape " << static_cast<int>(shape) << ": " << wrong << " of " << counted << " triangles face inwards";
    }
    std::vector<float> v;
    std::vector<unsigned> idx;
    EXPECT_FALSE(wardsim::sdl::BuildPrimitive(Primitive::Mesh, v, idx));
}

}  // namespace
