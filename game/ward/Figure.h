#pragma once
// Characters as articulated figures of primitives, with keyframed clips that move the joints.
// A figure's root stands on the floor and faces +z; its parts are
//   Body (pelvis pivot) / Torso, Head, ArmL, ArmR, LegL, LegR   (limbs pivot at the joint)
// and its Animation component holds the clips by the names the scenes use.
#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace engine {
class Animation;
class AnimationClip;
class Engine;
class GameObject;
}  // namespace engine

namespace ward {

class Figure {
public:
    struct Look {
        engine::Color top;    // uniform or gown
        engine::Color legs;
        engine::Color skin{0.87f, 0.72f, 0.6f, 1};
    };
    static constexpr float kPelvisHeight = 0.95f;

    // The figure and its Animation player (no clips yet).
    static engine::GameObject* Build(engine::Engine& engine, engine::GameObject* parent, const std::string& name, const Look& look);

    // Nurse and doctor: "Idle" and "Talk" (loops), "Walk" (three strides) and "Operate" (once);
    // "Idle" plays first.
    static void AddStaffClips(engine::Animation& player);
    // A patient's clips are the scenario's own, made with FigurePoses.

    // One breath cycle of the laboured clips, seconds (30 breaths a minute).
    static constexpr float kLabouredBreath = 2.0f;
    static constexpr float kCalmBreath = 4.0f;  // 15 a minute
};

}  // namespace ward
