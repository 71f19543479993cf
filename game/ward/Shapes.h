#pragma once
// One primitive shape as a child object: the building block of the ward, its props and its
// characters. Each shape gets a material of its own colour.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class GameObject;
class Engine;
}  // namespace engine

namespace ward {

struct Shapes {
    // A child of `parent` at local `position`, scaled to `size`, turned by `euler` degrees.
    static engine::GameObject* Add(engine::Engine& engine, engine::GameObject* parent, const std::string& name,
                                   engine::Primitive shape, engine::Vec3 position, engine::Vec3 size, engine::Color color,
                                   engine::Vec3 euler = {});
    // An empty child (a pivot or a group) at local `position`.
    static engine::GameObject* Pivot(engine::Engine& engine, engine::GameObject* parent, const std::string& name,
                                     engine::Vec3 position, engine::Vec3 euler = {});
};

}  // namespace ward
