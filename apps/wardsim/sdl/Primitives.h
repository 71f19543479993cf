#pragma once
// The geometry of the primitive shapes, as interleaved position and normal (six floats a
// vertex) and triangle indices. Every triangle winds counter-clockwise about its outward normal
// (right-hand rule in model space); the left-handed projection shows that as clockwise on
// screen, so the renderer takes clockwise as the front face and culls the rest.
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace wardsim::sdl {

// False for Primitive::Mesh, which has no built-in geometry.
bool BuildPrimitive(engine::Primitive shape, std::vector<float>& vertices, std::vector<unsigned>& indices);

}  // namespace wardsim::sdl
