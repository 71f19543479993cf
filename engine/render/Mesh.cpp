/*
 * Checks the arrays against each other and stops at the first mismatch, so the text names one
 * problem even if there are more.
 */
#include "engine/render/Mesh.h"

#include <fmt/format.h>

namespace engine {

std::string Mesh::Problem() const {
    if (!normals.empty() && normals.size() != vertices.size())
        return fmt::format("{} normals for {} vertices", normals.size(), vertices.size());
    // An empty index list passes.
    if (indices.size() % 3 != 0) return fmt::format("{} indices is not a whole number of triangles", indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            return fmt::format("index {} at {} is past the {} vertices", indices[i], i, vertices.size());
    return {};
}

}  // namespace engine
