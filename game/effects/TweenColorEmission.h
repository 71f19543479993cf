#pragma once
// Fades the emission colour of several objects together between `from` and `to`, as a tween:
// the tween base plays it forward and back, this class turns the factor into a colour. The
// targets' own material instances are taken when the component is created (or when the
// targets are set again), with global illumination turned off so the glow shows at once.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

namespace ward {

class TweenColorEmission : public engine::Tween {
public:
    std::vector<engine::Handle<engine::GameObject>> targets;
    engine::Color from = engine::Color::White();
    engine::Color to = engine::Color::White();
    // In target order; a target without a renderer is a log line and is left out.
    std::vector<std::weak_ptr<engine::Material>> mats;

    // Sets "_EmissionColor" of every material that still exists.
    void ColorSet(engine::Color color);
    // Replaces the targets and takes their materials again.
    void SetTargets(std::vector<engine::Handle<engine::GameObject>> objects);

protected:
    void Awake() override { CollectMaterials(); }
    void OnUpdate(float factor, bool isFinished) override;

private:
    void CollectMaterials();
};

}  // namespace ward
