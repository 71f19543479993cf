/*
 * Writes one emission colour to the materials of several objects. They are collected on first use
 * and held weakly, so the tween does not keep them alive.
 */
#include "engine/tween/TweenEmission.h"

#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void TweenEmission::SetTargets(std::vector<Handle<GameObject>> targets) {
    targets_ = std::move(targets);
    // The new targets' materials are taken at the next read or write; the old ones keep their last
    // colour.
    materials_.clear();
    collected_ = false;
}

std::size_t TweenEmission::CollectMaterials() {
    materials_.clear();
    // Set even if nothing is found, so missing targets are logged once per collection and not on
    // each frame.
    collected_ = true;
    std::vector<GameObject*> objects;
    if (targets_.empty()) objects.push_back(&gameObject());
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        if (!targets_[i]) {
            Log::Error("{}: target {} no longer exists", DebugName(), i);
            continue;
        }
        objects.push_back(targets_[i].Get());
    }
    for (GameObject* o : objects) {
        auto* r = o->GetComponent<MeshRenderer>();
        if (!r) {
            Log::Error("{}: '{}' has no MeshRenderer to light", DebugName(), o->Path());
            continue;
        }
        materials_.push_back(r->materialInstance(0));
    }
    return materials_.size();
}

Color TweenEmission::value() {
    if (!collected_) CollectMaterials();
    // The first material still alive speaks for all; with none left the result is black.
    for (auto& w : materials_)
        if (auto m = w.lock()) return m->emissionColor();
    return Color::Black();
}

void TweenEmission::SetValue(Color c) {
    if (!collected_) CollectMaterials();
    for (auto& w : materials_)
        if (auto m = w.lock()) m->SetEmissionColor(c);
}

TweenEmission* TweenEmission::Begin(GameObject& go, float duration, Color color) {
    auto* t = Tween::Begin<TweenEmission>(go, duration);
    // Materials that differ at the start therefore jump to the first one's colour.
    t->from = t->value();
    t->to = color;
    return t;
}

}  // namespace engine
