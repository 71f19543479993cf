#pragma once
// Blends the emission colour of mesh renderers' materials from `from` to `to`. The targets are
// the listed objects (the tween's own object when the list is empty); each one's renderer gives
// its own material instance, taken on first use. Materials that no longer exist are skipped.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenEmission : public Tween {
public:
    Color from = Color::White(), to = Color::White();

    void SetTargets(std::vector<Handle<GameObject>> targets);
    // Takes the targets' material instances now; returns how many were found. An object
    // without a MeshRenderer is a log line and is left out.
    std::size_t CollectMaterials();
    std::size_t materialCount() const { return materials_.size(); }

    Color value();
    // Sets the emission colour of every material that still exists.
    void SetValue(Color c);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenEmission* Begin(GameObject& go, float duration, Color color);

protected:
    void OnUpdate(float factor, bool) override { SetValue(Lerp(from, to, factor)); }

private:
    std::vector<Handle<GameObject>> targets_;
    std::vector<std::weak_ptr<Material>> materials_;
    bool collected_ = false;
};

}  // namespace engine
