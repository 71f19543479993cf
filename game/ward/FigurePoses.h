#pragma once
// The pieces a figure's clips are made of, for the shared staff clips and each scenario's
// patient: joint angles, held poses, swings and breaths on the parts Figure builds.
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace ward {

struct FigurePoses {
    // A rotation about the x axis (a joint's bend), in degrees.
    static engine::Quat X(float degrees);
    static engine::Quat XZ(float x, float z);
    // Rotation keys about one axis (x) for a joint: pairs of (time, degrees).
    static std::vector<engine::QuatKey> SwingX(std::initializer_list<std::pair<float, float>> keys);
    // The pose held for the whole clip: one key at 0 and one at the end.
    static std::vector<engine::QuatKey> Hold(float length, engine::Quat q);
    static std::vector<engine::VecKey> Hold(float length, engine::Vec3 v);
    // Chest and shoulders of one breath: in over `inhale` seconds, out over the rest; the
    // chest grows to `chestIn` and the shoulders rise by `shoulderRise` metres.
    static void Breathe(engine::AnimationClip& c, float inhale, engine::Vec3 chestIn, float shoulderRise);
    static std::shared_ptr<engine::AnimationClip> Clip(const char* name, float length,
                                                       engine::WrapMode wrap = engine::WrapMode::Loop);

    // The figure's rest sizes and joints (what Breathe returns to).
    static constexpr engine::Vec3 kTorsoSize{0.42f, 0.6f, 0.24f};
    static constexpr engine::Vec3 kShoulderL{-0.27f, 0.56f, 0}, kShoulderR{0.27f, 0.56f, 0};
    static constexpr engine::Vec3 kHipL{-0.11f, 0, 0}, kHipR{0.11f, 0, 0};
};

}  // namespace ward
