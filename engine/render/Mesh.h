#pragma once
// Triangle mesh data for shapes that are not primitives. Shared between renderers.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;     // empty, or one per vertex
    std::vector<std::uint32_t> indices;  // three per triangle

    // Empty string when the data is consistent, else what is wrong (for a log line).
    std::string Problem() const;
    bool Valid() const { return Problem().empty(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
