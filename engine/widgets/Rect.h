/*
 * Holds four edges and derives size and centre from them; the operations return new rectangles and
 * leave their operands unchanged.
 */
#pragma once
// An axis-aligned rectangle in UI units (y up), as edges.
#include <algorithm>
#include <limits>

#include "engine/math/Vec.h"

namespace engine {

struct Rect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

    static constexpr Rect FromCenter(Vec2 c, Vec2 size) {
        return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, c.x + size.x * 0.5f, c.y + size.y * 0.5f};
    }
    // Intersecting with this leaves the other rectangle as it was.
    static constexpr Rect Infinite() {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return {-inf, -inf, inf, inf};
    }
    constexpr float width() const { return xMax - xMin; }
    constexpr float height() const { return yMax - yMin; }
    constexpr Vec2 center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
    constexpr Vec2 size() const { return {width(), height()}; }
    // Edges count as inside, so a tap on the border of two widgets goes to the top one.
    constexpr bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    // Strict comparisons: rectangles that merely share an edge do not overlap, though Contains
    // accepts a point on that edge for both.
    constexpr bool Overlaps(const Rect& o) const {
        return xMin < o.xMax && o.xMin < xMax && yMin < o.yMax && o.yMin < yMax;
    }
    // Disjoint inputs give crossed edges, which IsEmpty reports: x ranges 0..10 and 20..30 yield
    // xMin 20 and xMax 10.
    constexpr Rect Intersect(const Rect& o) const {
        return {std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax), std::min(yMax, o.yMax)};
    }
    // A default rectangle is the point (0, 0) and not a neutral start; joining with it stretches
    // the result to the origin.
    constexpr Rect Union(const Rect& o) const {
        return {std::min(xMin, o.xMin), std::min(yMin, o.yMin), std::max(xMax, o.xMax), std::max(yMax, o.yMax)};
    }
    constexpr Rect Offset(Vec2 d) const { return {xMin + d.x, yMin + d.y, xMax + d.x, yMax + d.y}; }
    constexpr bool IsEmpty() const { return xMax <= xMin || yMax <= yMin; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
