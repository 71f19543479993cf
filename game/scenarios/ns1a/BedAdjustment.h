#pragma once
// The bed prompt: both beds glow and the story waits until the student taps one of them.
#include <array>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/effects/ItmClick.h"
#include "game/effects/TweenColorEmission.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class BedAdjustment : public engine::Component {
public:
    std::array<engine::Handle<engine::GameObject>, 2> beds;
    engine::Handle<TweenColorEmission> tweenEmission;
    std::array<engine::Handle<ItmClick>, 2> itmClicks;
    std::array<engine::Handle<engine::BoxCollider>, 2> bedCols;

    void Init();
    void UnInit();
    void OnBedClicked(engine::GameObject* bedObj);

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Awake() override;
};

}  // namespace ward
