/*
 * Generates vertices and indices for the built-in shapes. BuildPrimitive picks a generator, which
 * appends to the caller's two vectors; positions and normals go through AddVertex, so six floats
 * make one vertex. Faces that meet at a hard edge get separate vertices, because each vertex
 * carries a single normal.
 */
#include "apps/wardsim/sdl/Primitives.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace wardsim::sdl {
namespace {

void AddVertex(std::vector<float>& v, engine::Vec3 p, engine::Vec3 n) { v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }

void Box(std::vector<float>& v, std::vector<unsigned>& idx) {
    const engine::Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : normals) {
        // u must not be parallel to n, or the cross product would be zero. For n = (0, 1, 0), u is
        // +x and w = n x u is (0, 0, -1).
        engine::Vec3 u = std::fabs(n.y) > 0.5f ? engine::Vec3{1, 0, 0} : engine::Vec3{0, 1, 0};
        engine::Vec3 w = engine::Cross(n, u);  // u x w = n: the quad below turns about n
        // Indices count vertices, not floats, and start after whatever v already holds.
        auto base = static_cast<unsigned>(v.size() / 6);
        for (auto [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
            AddVertex(v, n * 0.5f + u * (0.5f * static_cast<float>(a)) + w * (0.5f * static_cast<float>(b)), n);
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

// A sphere of radius 0.5; `stretch` moves the upper half up and the lower half down (capsule).
void Sphere(std::vector<float>& v, std::vector<unsigned>& idx, float stretch) {
    constexpr int kRings = 16, kSegments = 24;
    const float pi = std::numbers::pi_v<float>;
    auto base = static_cast<unsigned>(v.size() / 6);
    for (int r = 0; r <= kRings; ++r) {
        float phi = pi * static_cast<float>(r) / kRings;
        // The last column repeats the first at a full turn, so a ring has 25 vertices for 24
        // segments.
        for (int s = 0; s <= kSegments; ++s) {
            float theta = 2 * pi * static_cast<float>(s) / kSegments;
            engine::Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            engine::Vec3 p = n * 0.5f;
            // With stretch 0.5 the poles move from 0.5 and -0.5 to 1 and -1, and the gap opened
            // between the halves becomes the capsule's straight wall. Normals are left as they
            // were.
            p.y += n.y >= 0 ? stretch : -stretch;
            AddVertex(v, p, n);
        }
    }
    // Rings run downwards and segments towards +z: (a, a + 1, b) turns about the outward normal.
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // b lies straight below a, one ring of 25 vertices further on: r = 1, s = 2 gives a =
            // base + 27 and b = base + 52.
            unsigned a = base + static_cast<unsigned>(r * (kSegments + 1) + s), b = a + kSegments + 1;
            idx.insert(idx.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
}

void Cylinder(std::vector<float>& v, std::vector<unsigned>& idx) {
    constexpr int kSegments = 24;
    const float pi = std::numbers::pi_v<float>;
    auto base = static_cast<unsigned>(v.size() / 6);
    for (int s = 0; s <= kSegments; ++s) {
        float t = 2 * pi * static_cast<float>(s) / kSegments;
        engine::Vec3 n{std::cos(t), 0, std::sin(t)};
        // The wall is stored in pairs, bottom then top, so segment s starts at base + 2 * s and
        // shares its far pair with the next segment.
        AddVertex(v, engine::Vec3{n.x * 0.5f, -1, n.z * 0.5f}, n);
        AddVertex(v, engine::Vec3{n.x * 0.5f, 1, n.z * 0.5f}, n);
    }
    for (unsigned s = 0; s < kSegments; ++s) {
        unsigned a = base + 2 * s;
        idx.insert(idx.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    for (float y : {-1.0f, 1.0f}) {
        // Caps repeat the rim positions because their normals point along y, not outwards like the
        // wall's.
        auto centre = static_cast<unsigned>(v.size() / 6);
        engine::Vec3 n{0, y, 0};
        AddVertex(v, engine::Vec3{0, y, 0}, n);
        for (int s = 0; s <= kSegments; ++s) {
            float t = 2 * pi * static_cast<float>(s) / kSegments;
            AddVertex(v, engine::Vec3{std::cos(t) * 0.5f, y, std::sin(t) * 0.5f}, n);
        }
        // The rim runs from +x towards +z, which turns about -y: the top cap goes the other way.
        for (unsigned s = 0; s < kSegments; ++s) {
            if (y < 0) idx.insert(idx.end(), {centre, centre + 1 + s, centre + 2 + s});
            else idx.insert(idx.end(), {centre, centre + 2 + s, centre + 1 + s});
        }
    }
}

void Plane(std::vector<float>& v, std::vector<unsigned>& idx) {
    engine::Vec3 n{0, 1, 0};
    for (auto [x, z] : {std::pair{-5, -5}, {-5, 5}, {5, 5}, {5, -5}})
        AddVertex(v, engine::Vec3{static_cast<float>(x), 0, static_cast<float>(z)}, n);
    // These indices are not offset by a base, so v must be empty on entry.
    idx.insert(idx.end(), {0, 1, 2, 0, 2, 3});
}

}  // namespace

// Output is appended, not replaced, and a shape without a generator leaves both vectors untouched.
bool BuildPrimitive(engine::Primitive shape, std::vector<float>& v, std::vector<unsigned>& idx) {
    switch (shape) {
        case engine::Primitive::Box: Box(v, idx); return true;
        case engine::Primitive::Sphere: Sphere(v, idx, 0); return true;
        case engine::Primitive::Capsule: Sphere(v, idx, 0.5f); return true;
        case engine::Primitive::Cylinder: Cylinder(v, idx); return true;
        case engine::Primitive::Plane: Plane(v, idx); return true;
        default: return false;
    }
}

}  // namespace wardsim::sdl
