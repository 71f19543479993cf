#pragma once
// A patient who changes out of her own clothes into a hospital gown: two models of one person
// under one root, exactly one shown, both with the posture clips "Sit", "SitPain",
// "SitDrowsy", "Lay" and "LayPain" (aliases of the library's poses). The current posture
// (`curAnim`) is kept here, so the model that shows after a change takes it at once. The
// root carries the tween between the lying and the seated place. A scene handler derives from
// it (with SceneHandler) so its fields keep the names the handlers use.
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/scene/Handle.h"
#include "game/ward/PatientFigure.h"

namespace engine {
class Animation;
class Engine;
class GameObject;
class TweenPosition;
}  // namespace engine

namespace ward {

struct TwoModelPatient {
    static constexpr const char* ANIM_SIT = "Sit";
    static constexpr const char* ANIM_SIT_PAIN = "SitPain";
    static constexpr const char* ANIM_SIT_DROWSY = "SitDrowsy";
    static constexpr const char* ANIM_LAY = "Lay";
    static constexpr const char* ANIM_LAY_PAIN = "LayPain";

    struct Looks {
        PatientFigure::Look person;  // sex, skin, hair and the gown's colour
        engine::Color top{0.55f, 0.35f, 0.5f, 1};       // her own clothes
        engine::Color trousers{0.2f, 0.25f, 0.4f, 1};
        engine::Vec3 lyingPlace{};   // on the mattress, relative to the bed space
        engine::Vec3 seatedPlace{};  // against the raised back rest
    };

    engine::Handle<engine::GameObject> patientNormal, patientGown;   // own clothes, gown
    engine::Handle<engine::Animation> patientAnim, patientAnimGown;  // their body players
    engine::Handle<engine::TweenPosition> patientTween;  // on the root: from = lying, to = seated
    std::string curAnim = ANIM_LAY;

    // Builds "<name>" under `space` at the lying place with "PatientNormal" (shown) and
    // "PatientGown" (hidden) and fills the fields of `into`; returns the root.
    static engine::GameObject* Build(TwoModelPatient& into, engine::Engine& e, engine::GameObject* space, const Looks& looks,
                                     const std::string& name = "Patient");

    // Records `anim` as the posture and cross-fades each model that has the clip to it; false
    // (and a log line) when neither has it.
    bool AnimSet(std::string_view anim, float duration);
    // Shows the gown model (or her own clothes) and the shown model takes `curAnim` at once.
    void WearGown(bool wearGown);
    // Tweens the patient to the lying place (flat) or the seated place.
    void PlaceFor(bool isFlat);
    bool wearingGown() const;
    // The model shown now (the clothes one when neither is marked shown).
    engine::GameObject* shownModel() const;
};

}  // namespace ward
