/*
 * Builds a figure as a tree of joint pivots with shapes hung from them, and makes clips that move
 * those joints. Clip curves name parts by path from the root, where the Animation component sits,
 * so the names given in Build and the paths in the clips must change together. Build comes first;
 * AddStaffClips then fills the player it added. The FigurePoses helpers turn angles, poses and
 * breaths into keys.
 */
#include "game/ward/Figure.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/scene/GameObject.h"
#include "game/ward/FigurePoses.h"
#include "game/ward/Shapes.h"

namespace ward {

using engine::Primitive;
using engine::Quat;
using engine::QuatKey;
using engine::Vec3;
using engine::VecKey;

using P = FigurePoses;
// Build places the parts with the same constants that Breathe uses as its rest keys, so a breath
// starts and ends exactly where the figure was built.
constexpr Vec3 kTorsoSize = P::kTorsoSize, kShoulderL = P::kShoulderL, kShoulderR = P::kShoulderR;
constexpr Vec3 kHipL = P::kHipL, kHipR = P::kHipR;

Quat FigurePoses::X(float degrees) { return Quat::Euler({degrees, 0, 0}); }
Quat FigurePoses::XZ(float x, float z) { return Quat::Euler({x, 0, z}); }

// Keys are kept in the order given, so callers list them by rising time.
std::vector<QuatKey> FigurePoses::SwingX(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<QuatKey> out;
    for (auto [t, d] : keys) out.push_back({t, X(d)});
    return out;
}

std::vector<QuatKey> FigurePoses::Hold(float length, Quat q) { return {{0, q}, {length, q}}; }
std::vector<VecKey> FigurePoses::Hold(float length, Vec3 v) { return {{0, v}, {length, v}}; }

// `inhale` must fall between 0 and the clip's length to keep the keys in order. First and last
// keys are equal, so a looping breath has no jump. With no shoulder rise the arms get no position
// curve at all; with a rise of 0.02 they go from 0.56 to 0.58 and back.
void FigurePoses::Breathe(engine::AnimationClip& c, float inhale, Vec3 chestIn, float shoulderRise) {
    float len = c.length();
    c.AddScaleCurve("Body/Torso", {{0, kTorsoSize}, {inhale, chestIn}, {len, kTorsoSize}});
    if (shoulderRise > 0) {
        Vec3 up{0, shoulderRise, 0};
        c.AddPositionCurve("Body/ArmL", {{0, kShoulderL}, {inhale, kShoulderL + up}, {len, kShoulderL}});
        c.AddPositionCurve("Body/ArmR", {{0, kShoulderR}, {inhale, kShoulderR + up}, {len, kShoulderR}});
    }
}

std::shared_ptr<engine::AnimationClip> FigurePoses::Clip(const char* name, float length, engine::WrapMode wrap) {
    return std::make_shared<engine::AnimationClip>(name, length, wrap);
}

engine::GameObject* Figure::Build(engine::Engine& engine, engine::GameObject* parent, const std::string& name, const Look& look) {
    engine::GameObject* root = engine.CreateObject(name, parent);
    // Everything else hangs from this pivot, so moving Body carries the whole figure while the
    // root stays on the floor. Heights add up: the shoulders, 0.56 above the pelvis, are 1.51
    // above the floor.
    engine::GameObject* body = Shapes::Pivot(engine, root, "Body", {0, kPelvisHeight, 0});
    Shapes::Add(engine, body, "Torso", Primitive::Box, {0, 0.3f, 0}, kTorsoSize, look.top);
    engine::GameObject* head = Shapes::Pivot(engine, body, "Head", {0, 0.62f, 0});
    Shapes::Add(engine, head, "Skull", Primitive::Sphere, {0, 0.14f, 0}, {0.24f, 0.27f, 0.24f}, look.skin);
    Shapes::Add(engine, head, "Nose", Primitive::Sphere, {0, 0.13f, 0.12f}, {0.05f, 0.06f, 0.05f}, look.skin);
    for (auto [side, at] : {std::pair{"ArmL", kShoulderL}, std::pair{"ArmR", kShoulderR}}) {
        engine::GameObject* arm = Shapes::Pivot(engine, body, side, at);
        // The shape's centre lies below the pivot, so turning the pivot swings the arm from the
        // shoulder rather than about its middle. The legs do the same from the hip.
        Shapes::Add(engine, arm, "Upper", Primitive::Capsule, {0, -0.29f, 0}, {0.1f, 0.29f, 0.1f}, look.top);
        Shapes::Add(engine, arm, "Hand", Primitive::Sphere, {0, -0.62f, 0}, {0.09f, 0.09f, 0.09f}, look.skin);
    }
    for (auto [side, at] : {std::pair{"LegL", kHipL}, std::pair{"LegR", kHipR}}) {
        engine::GameObject* leg = Shapes::Pivot(engine, body, side, at);
        Shapes::Add(engine, leg, "Limb", Primitive::Capsule, {0, -0.46f, 0}, {0.14f, 0.46f, 0.14f}, look.legs);
    }
    root->AddComponent<engine::Animation>();
    return root;
}

void Figure::AddStaffClips(engine::Animation& player) {
    auto idle = P::Clip("Idle", 4.0f);
    P::Breathe(*idle, 1.6f, {0.425f, 0.605f, 0.25f}, 0);
    idle->AddRotationCurve("Body/Head", {{0, P::X(0)}, {2, P::XZ(3, 2)}, {4, P::X(0)}});
    player.AddClip(idle);

    // Three strides, a little longer than a walk between two points (2.8 s), and not a loop:
    // an "Idle" queued at the end of a walk starts once the steps are done.
    auto walk = P::Clip("Walk", 3.0f, engine::WrapMode::Once);
    std::vector<QuatKey> legL, legR, armL, armR;
    std::vector<VecKey> bob;
    // Seven keys half a second apart, from 0 to 3 s, with `s` changing sign at each. At 0 the left
    // leg is at 25 degrees and the right at -25, at 0.5 s the reverse, and at 3 s the pose is that
    // of the start. Each arm swings against the leg on its side.
    for (int half = 0; half <= 6; ++half) {
        float t = 0.5f * static_cast<float>(half);
        float s = half % 2 == 0 ? 1.0f : -1.0f;
        legL.push_back({t, P::X(25 * s)});
        legR.push_back({t, P::X(-25 * s)});
        armL.push_back({t, P::X(-20 * s)});
        armR.push_back({t, P::X(20 * s)});
        bob.push_back({t, {0, kPelvisHeight, 0}});
        // The body is highest midway between two keys, as the legs pass each other. The last key
        // gets no rise, since 3.25 s would lie beyond the clip.
        if (half < 6) bob.push_back({t + 0.25f, {0, kPelvisHeight + 0.03f, 0}});
    }
    walk->AddRotationCurve("Body/LegL", legL);
    walk->AddRotationCurve("Body/LegR", legR);
    walk->AddRotationCurve("Body/ArmL", armL);
    walk->AddRotationCurve("Body/ArmR", armR);
    // This curve replaces Body's position rather than adding to it, which is why its keys include
    // the pelvis height.
    walk->AddPositionCurve("Body", bob);
    player.AddClip(walk);

    // Nods and an open hand while speaking.
    auto talk = P::Clip("Talk", 1.6f);
    talk->AddRotationCurve("Body/Head", P::SwingX({{0, 0}, {0.4f, 8}, {0.8f, -2}, {1.2f, 6}, {1.6f, 0}}));
    talk->AddRotationCurve("Body/ArmR", {{0, P::X(0)}, {0.5f, P::XZ(-45, 10)}, {1.1f, P::XZ(-35, 5)}, {1.6f, P::X(0)}});
    player.AddClip(talk);

    // Both hands forward to work at the bedside, head bent to watch them, then back.
    auto operate = P::Clip("Operate", 2.4f, engine::WrapMode::Once);
    // Arms hang below their pivots, so a negative angle brings them forward, while the head and
    // body, standing above theirs, bend forward with a positive one.
    for (const char* arm : {"Body/ArmL", "Body/ArmR"})
        operate->AddRotationCurve(arm, P::SwingX({{0, 0}, {0.5f, -70}, {0.9f, -60}, {1.3f, -72}, {1.8f, -62}, {2.4f, 0}}));
    operate->AddRotationCurve("Body/Head", P::SwingX({{0, 0}, {0.5f, 18}, {1.9f, 18}, {2.4f, 0}}));
    // The head is a child of Body, so its 18 degrees add to these 10 and it ends up bent by 28.
    operate->AddRotationCurve("Body", P::SwingX({{0, 0}, {0.5f, 10}, {1.9f, 10}, {2.4f, 0}}));
    player.AddClip(operate);

    player.defaultClip = "Idle";
}

}  // namespace ward
