#pragma once
// The bed exercise: the student raises or lowers the patient's bed (two bed models, exactly
// one shown) and confirms; upright is right for a breathless patient. While the exercise is
// shown both beds pulse a green glow. The switch's caption says what a tap will do. Once the
// student has confirmed, the bed button and the confirm button are ignored until the exercise
// is shown again (the verdict gate): the graph hides it and plays the verdict, and a second tap
// must not judge again.
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenPosition.h"
#include "game/flow/VerdictGate.h"

namespace engine {
class Label;
class OperationRegistry;
}  // namespace engine

namespace ward {

class NS1A_BedAdjustmentControl : public engine::Component {
public:
    engine::Handle<engine::GameObject> bed1;  // flat
    engine::Handle<engine::GameObject> bed2;  // raised
    // Lying place at the start of the tween, upright place at its end.
    engine::Handle<engine::TweenPosition> patientTween;
    engine::Handle<engine::Animation> patientAnimation;
    bool isBed1 = false;
    std::shared_ptr<engine::Material> bed1Material, bed2Material;
    bool isGrowing = true;
    engine::Color blinkingColor = engine::Color::Black();
    float rate = 0.6666667f;
    engine::Handle<engine::Label> switchLabel;  // the caption of the raise / lower button

    // What the switch says while the flat bed is shown, and while the raised one is (content).
    std::string raiseCaption;
    std::string lowerCaption;

    void SetBedUp(bool isUp);
    void SwitchBed();
    void OnClick_NextButton();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    bool FlatBedShown() const;
    void Switch();
    void SetEmission(engine::Color c);

    VerdictGate verdict_;
    void UpdateCaption();
};

}  // namespace ward
