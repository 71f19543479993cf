/*
 * Turns a tween's factor into an emission colour and writes it to a set of materials. These are
 * gathered from the targets beforehand and held weakly, so one that has been freed is skipped.
 * Changing the targets gathers them anew.
 */
#include "game/effects/TweenColorEmission.h"

#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"

namespace ward {

void TweenColorEmission::CollectMaterials() {
    mats.clear();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        engine::GameObject* go = targets[i].Get();
        auto* r = go ? go->GetComponent<engine::MeshRenderer>() : nullptr;
        if (!r || r->materialCount() == 0) {
            engine::Log::Error("{}: target {} ({}) has no MeshRenderer to colour", DebugName(), i,
                               go ? go->Path() : std::string("gone"));
            continue;
        }
        auto m = r->materialInstance(0);
        m->SetGlobalIllumination(engine::GlobalIllumination::None);
        // Positions differ from those in `targets` once one is skipped: if the second of three has
        // no renderer, mats[1] belongs to the third.
        mats.push_back(m);
    }
}

void TweenColorEmission::SetTargets(std::vector<engine::Handle<engine::GameObject>> objects) {
    targets = std::move(objects);
    CollectMaterials();
}

void TweenColorEmission::ColorSet(engine::Color color) {
    for (auto& w : mats)
        if (auto m = w.lock()) m->SetColor("_EmissionColor", color);
}

void TweenColorEmission::OnUpdate(float factor, bool) { ColorSet(engine::Lerp(from, to, factor)); }

}  // namespace ward
