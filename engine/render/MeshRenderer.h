#pragma once
// Draws a primitive shape or a mesh with one or more materials. Data only: a front end reads
// it after each tick. Visible while the component is active and enabled.
// Tinting (ColorTarget) acts on the renderer's own instance of its first material.
#include <memory>
#include <vector>

#include "engine/render/ColorTarget.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane, Mesh };

class MeshRenderer : public Component, public ColorTarget {
public:
    MeshRenderer();
    explicit MeshRenderer(Primitive shape);

    Primitive shape() const { return shape_; }
    void SetShape(Primitive shape);
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    // Also sets the shape to Mesh. An inconsistent mesh is logged and not taken.
    bool SetMesh(std::shared_ptr<const Mesh> mesh);

    bool visible() const { return isActiveAndEnabled(); }

    std::size_t materialCount() const { return slots_.size(); }
    // This renderer's own instance: a shared material is copied on first access, so changing
    // it leaves the other renderers alone.
    Material& material(std::size_t index = 0);
    std::shared_ptr<Material> materialInstance(std::size_t index = 0);
    // The material as assigned, possibly shared with other renderers.
    const std::shared_ptr<Material>& sharedMaterial(std::size_t index = 0) const;
    void SetSharedMaterial(std::shared_ptr<Material> m, std::size_t index = 0);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);

    Color GetColor() const override;
    void SetColor(Color color) override;

private:
    struct Slot {
        std::shared_ptr<Material> material;
        bool own = false;
    };
    Slot& SlotAt(std::size_t index);

    Primitive shape_ = Primitive::Box;
    std::shared_ptr<const Mesh> mesh_;
    std::vector<Slot> slots_;
};

}  // namespace engine
