/*
 * Keeps a list of material slots, each marked as owned or as shared. Assigning a material stores
 * it as shared; asking for one to change clones it first and marks the slot owned, after which
 * later edits reuse that clone. The list starts with one slot and is never replaced by an empty
 * one, which SlotAt and GetColor rely on.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/platform/Log.h"

namespace engine {

MeshRenderer::MeshRenderer() : MeshRenderer(Primitive::Box) {}

MeshRenderer::MeshRenderer(Primitive shape) : shape_(shape) {
    slots_.push_back({std::make_shared<Material>(), true});
}

void MeshRenderer::SetShape(Primitive shape) {
    // mesh_ survives a switch to a primitive, so Mesh can be chosen again later without a new
    // SetMesh.
    if (shape == Primitive::Mesh && !mesh_) {
        Log::Error("{}: shape Mesh needs a mesh; set one with SetMesh", DebugName());
        return;
    }
    shape_ = shape;
}

bool MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    if (!mesh) {
        Log::Error("{}: SetMesh without a mesh", DebugName());
        return false;
    }
    if (std::string problem = mesh->Problem(); !problem.empty()) {
        Log::Error("{}: mesh '{}' not taken: {}", DebugName(), mesh->name, problem);
        return false;
    }
    mesh_ = std::move(mesh);
    shape_ = Primitive::Mesh;
    return true;
}

MeshRenderer::Slot& MeshRenderer::SlotAt(std::size_t index) {
    if (index >= slots_.size()) {
        // Reading past the list is a caller mistake; the last slot answers instead of a crash.
        Log::Error("{}: material {} asked for, the renderer has {}", DebugName(), index, slots_.size());
        index = slots_.size() - 1;
    }
    return slots_[index];
}

Material& MeshRenderer::material(std::size_t index) { return *materialInstance(index); }

std::shared_ptr<Material> MeshRenderer::materialInstance(std::size_t index) {
    Slot& s = SlotAt(index);
    if (!s.own) {
        s.material = s.material->Clone();
        s.own = true;
    }
    return s.material;
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial(std::size_t index) const {
    // SlotAt only looks up and logs, so the cast changes nothing, and no clone is made.
    return const_cast<MeshRenderer*>(this)->SlotAt(index).material;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m, std::size_t index) {
    if (!m) {
        Log::Error("{}: SetSharedMaterial without a material", DebugName());
        return;
    }
    if (index >= slots_.size()) slots_.resize(index + 1, {std::make_shared<Material>(), true});
    slots_[index] = {std::move(m), false};
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
    std::vector<Slot> slots;
    // Nulls are dropped and later materials move down: {a, null, b} gives two slots, with b at
    // index 1.
    for (auto& m : ms)
        if (m) slots.push_back({std::move(m), false});
    if (slots.empty()) {
        Log::Error("{}: SetSharedMaterials needs at least one material", DebugName());
        return;
    }
    slots_ = std::move(slots);
}

Color MeshRenderer::GetColor() const { return slots_.front().material->color(); }

// Goes through material(0), so a shared material is cloned before it is tinted.
void MeshRenderer::SetColor(Color color) { material(0).SetColor(color); }

}  // namespace engine
