/*
 * Makes the child objects the ward is built of: Pivot creates and places one, and Add goes on from
 * there with scale, mesh and material. Since Add scales the object itself, whatever is later put
 * under it is stretched too; a group of parts in metres belongs under a Pivot.
 */
#include "game/ward/Shapes.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"

namespace ward {


engine::GameObject* Shapes::Add(engine::Engine& engine, engine::GameObject* parent, const std::string& name,
                                engine::Primitive shape, engine::Vec3 position, engine::Vec3 size, engine::Color color,
                                engine::Vec3 euler) {
    engine::GameObject* go = Pivot(engine, parent, name, position, euler);
    go->transform().SetLocalScale(size);
    auto* r = go->AddComponent<engine::MeshRenderer>(shape);
    // A new material at each call, so a change to one shape's colour does not reach the others.
    r->SetSharedMaterial(std::make_shared<engine::Material>("Ward", color));
    return go;
}

engine::GameObject* Shapes::Pivot(engine::Engine& engine, engine::GameObject* parent, const std::string& name,
                                  engine::Vec3 position, engine::Vec3 euler) {
    engine::GameObject* go = engine.CreateObject(name, parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalEulerAngles(euler);
    return go;
}

}  // namespace ward
