#include "game/ward/Figure.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/scene/GameObject.h"
#include "game/ward/Shapes.h"

namespace ward {

using engine::Primitive;
using engine::Quat;
using engine::QuatKey;
using engine::Vec3;
using engine::VecKey;

namespace {

constexpr Vec3 kTorsoSize{0.42f, 0.6f, 0.24f};
constexpr Vec3 kShoulderL{-0.27f, 0.56f, 0}, kShoulderR{0.27f, 0.56f, 0};
constexpr Vec3 kHipL{-0.11f, 0, 0}, kHipR{0.11f, 0, 0};

Quat X(float degrees) { return Quat::Euler({degrees, 0, 0}); }
Quat XZ(float x, float z) { return Quat::Euler({x, 0, z}); }

// Rotation keys about one axis (x) for a joint: pairs of (time, degrees).
std::vector<QuatKey> SwingX(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<QuatKey> out;
    for (auto [t, d] : keys) out.push_back({t, X(d)});
    return out;
}

// The pose held for the whole clip: one key at 0 and one at the end.
std::vector<QuatKey> Hold(float length, Quat q) { return {{0, q}, {length, q}}; }
std::vector<VecKey> Hold(float length, Vec3 v) { return {{0, v}, {length, v}}; }

// Chest and shoulders of one breath: in over `inhale` seconds, out over the rest.
void Breathe(engine::AnimationClip& c, float inhale, Vec3 chestIn, float shoulderRise) {
    float len = c.length();
    c.AddScaleCurve("Body/Torso", {{0, kTorsoSize}, {inhale, chestIn}, {len, kTorsoSize}});
    if (shoulderRise > 0) {
        Vec3 up{0, shoulderRise, 0};
        c.AddPositionCurve("Body/ArmL", {{0, kShoulderL}, {inhale, kShoulderL + up}, {len, kShoulderL}});
        c.AddPositionCurve("Body/ArmR", {{0, kShoulderR}, {inhale, kShoulderR + up}, {len, kShoulderR}});
    }
}

std::shared_ptr<engine::AnimationClip> Clip(const char* name, float length, engine::WrapMode wrap = engine::WrapMode::Loop) {
    return std::make_shared<engine::AnimationClip>(name, length, wrap);
}

}  // namespace

engine::GameObject* Figure::Build(engine::Engine& engine, engine::GameObject* parent, const std::string& name, const Look& look) {
    engine::GameObject* root = engine.CreateObject(name, parent);
    engine::GameObject* body = Shapes::Pivot(engine, root, "Body", {0, kPelvisHeight, 0});
    Shapes::Add(engine, body, "Torso", Primitive::Box, {0, 0.3f, 0}, kTorsoSize, look.top);
    engine::GameObject* head = Shapes::Pivot(engine, body, "Head", {0, 0.62f, 0});
    Shapes::Add(engine, head, "Skull", Primitive::Sphere, {0, 0.14f, 0}, {0.24f, 0.27f, 0.24f}, look.skin);
    Shapes::Add(engine, head, "Nose", Primitive::Sphere, {0, 0.13f, 0.12f}, {0.05f, 0.06f, 0.05f}, look.skin);
    for (auto [side, at] : {std::pair{"ArmL", kShoulderL}, std::pair{"ArmR", kShoulderR}}) {
        engine::GameObject* arm = Shapes::Pivot(engine, body, side, at);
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
    auto idle = Clip("Idle", 4.0f);
    Breathe(*idle, 1.6f, {0.425f, 0.605f, 0.25f}, 0);
    idle->AddRotationCurve("Body/Head", {{0, X(0)}, {2, XZ(3, 2)}, {4, X(0)}});
    player.AddClip(idle);

    // Three strides, a little longer than a walk between two points (2.8 s), and not a loop:
    // an "Idle" queued at the end of a walk starts once the steps are done.
    auto walk = Clip("Walk", 3.0f, engine::WrapMode::Once);
    std::vector<QuatKey> legL, legR, armL, armR;
    std::vector<VecKey> bob;
    for (int half = 0; half <= 6; ++half) {
        float t = 0.5f * static_cast<float>(half);
        float s = half % 2 == 0 ? 1.0f : -1.0f;
        legL.push_back({t, X(25 * s)});
        legR.push_back({t, X(-25 * s)});
        armL.push_back({t, X(-20 * s)});
        armR.push_back({t, X(20 * s)});
        bob.push_back({t, {0, kPelvisHeight, 0}});
        if (half < 6) bob.push_back({t + 0.25f, {0, kPelvisHeight + 0.03f, 0}});
    }
    walk->AddRotationCurve("Body/LegL", legL);
    walk->AddRotationCurve("Body/LegR", legR);
    walk->AddRotationCurve("Body/ArmL", armL);
    walk->AddRotationCurve("Body/ArmR", armR);
    walk->AddPositionCurve("Body", bob);
    player.AddClip(walk);

    // Nods and an open hand while speaking.
    auto talk = Clip("Talk", 1.6f);
    talk->AddRotationCurve("Body/Head", SwingX({{0, 0}, {0.4f, 8}, {0.8f, -2}, {1.2f, 6}, {1.6f, 0}}));
    talk->AddRotationCurve("Body/ArmR", {{0, X(0)}, {0.5f, XZ(-45, 10)}, {1.1f, XZ(-35, 5)}, {1.6f, X(0)}});
    player.AddClip(talk);

    // Both hands forward to work at the bedside, head bent to watch them, then back.
    auto operate = Clip("Operate", 2.4f, engine::WrapMode::Once);
    for (const char* arm : {"Body/ArmL", "Body/ArmR"})
        operate->AddRotationCurve(arm, SwingX({{0, 0}, {0.5f, -70}, {0.9f, -60}, {1.3f, -72}, {1.8f, -62}, {2.4f, 0}}));
    operate->AddRotationCurve("Body/Head", SwingX({{0, 0}, {0.5f, 18}, {1.9f, 18}, {2.4f, 0}}));
    operate->AddRotationCurve("Body", SwingX({{0, 0}, {0.5f, 10}, {1.9f, 10}, {2.4f, 0}}));
    player.AddClip(operate);

    player.defaultClip = "Idle";
}

void Figure::AddAsthmaPatientClips(engine::Animation& player) {
    // Lying on the back, head towards the wall (-z); fast, shallow breaths with a long
    // breath out, the way a narrowed airway empties.
    auto lying = Clip("asthma_laydown", kLabouredBreath);
    float len = kLabouredBreath;
    Vec3 pelvisLying{0, 0.14f, 0};  // above the figure's root, which the scene sets on the mattress
    lying->AddPositionCurve("Body", Hold(len, pelvisLying));
    lying->AddRotationCurve("Body", Hold(len, X(-90)));
    for (const char* leg : {"Body/LegL", "Body/LegR"}) lying->AddRotationCurve(leg, Hold(len, X(0)));
    for (const char* arm : {"Body/ArmL", "Body/ArmR"}) lying->AddRotationCurve(arm, Hold(len, X(-8)));
    lying->AddRotationCurve("Body/Head", SwingX({{0, -5}, {0.7f, -14}, {len, -5}}));
    Breathe(*lying, 0.7f, {0.44f, 0.61f, 0.285f}, 0.03f);
    player.AddClip(lying);

    // Upright and leaning forward, hands braced on the knees, shoulders lifted by the neck
    // muscles with every breath.
    auto upright = Clip("asthma", kLabouredBreath);
    Vec3 pelvisSitting{0, 0.08f, 0};
    upright->AddPositionCurve("Body", Hold(len, pelvisSitting));
    upright->AddRotationCurve("Body", Hold(len, X(12)));
    for (const char* leg : {"Body/LegL", "Body/LegR"}) upright->AddRotationCurve(leg, Hold(len, X(-102)));
    for (const char* arm : {"Body/ArmL", "Body/ArmR"}) upright->AddRotationCurve(arm, Hold(len, X(-38)));
    upright->AddRotationCurve("Body/Head", SwingX({{0, -4}, {0.7f, -12}, {len, -4}}));
    Breathe(*upright, 0.7f, {0.44f, 0.615f, 0.29f}, 0.05f);
    player.AddClip(upright);

    // Resting against the raised backrest, slow even breaths.
    auto calm = Clip("normal", kCalmBreath);
    float calmLen = kCalmBreath;
    calm->AddPositionCurve("Body", Hold(calmLen, pelvisSitting));
    calm->AddRotationCurve("Body", Hold(calmLen, X(-25)));
    for (const char* leg : {"Body/LegL", "Body/LegR"}) calm->AddRotationCurve(leg, Hold(calmLen, X(-65)));
    for (const char* arm : {"Body/ArmL", "Body/ArmR"}) calm->AddRotationCurve(arm, Hold(calmLen, X(-10)));
    calm->AddRotationCurve("Body/Head", Hold(calmLen, X(5)));
    Breathe(*calm, 1.6f, {0.425f, 0.605f, 0.255f}, 0);
    player.AddClip(calm);

    player.defaultClip = "asthma_laydown";
}

}  // namespace ward
