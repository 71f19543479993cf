#include "game/scenarios/ns1a/NS1A_PatientClips.h"

#include "engine/anim/Animation.h"
#include "game/ward/Figure.h"
#include "game/ward/FigurePoses.h"

namespace ward {

using engine::Vec3;
using P = FigurePoses;

void NS1A_PatientClips::Add(engine::Animation& player) {
    // Lying on the back, head towards the wall (-z); fast, shallow breaths with a long
    // breath out, the way a narrowed airway empties.
    auto lying = P::Clip("asthma_laydown", Figure::kLabouredBreath);
    float len = Figure::kLabouredBreath;
    Vec3 pelvisLying{0, 0.14f, 0};  // above the figure's root, which the scene sets on the mattress
    lying->AddPositionCurve("Body", P::Hold(len, pelvisLying));
    lying->AddRotationCurve("Body", P::Hold(len, P::X(-90)));
    for (const char* leg : {"Body/LegL", "Body/LegR"}) lying->AddRotationCurve(leg, P::Hold(len, P::X(0)));
    for (const char* arm : {"Body/ArmL", "Body/ArmR"}) lying->AddRotationCurve(arm, P::Hold(len, P::X(-8)));
    lying->AddRotationCurve("Body/Head", P::SwingX({{0, -5}, {0.7f, -14}, {len, -5}}));
    P::Breathe(*lying, 0.7f, {0.44f, 0.61f, 0.285f}, 0.03f);
    player.AddClip(lying);

    // Upright and leaning forward, hands braced on the knees, shoulders lifted by the neck
    // muscles with every breath.
    auto upright = P::Clip("asthma", Figure::kLabouredBreath);
    Vec3 pelvisSitting{0, 0.08f, 0};
    upright->AddPositionCurve("Body", P::Hold(len, pelvisSitting));
    upright->AddRotationCurve("Body", P::Hold(len, P::X(12)));
    for (const char* leg : {"Body/LegL", "Body/LegR"}) upright->AddRotationCurve(leg, P::Hold(len, P::X(-102)));
    for (const char* arm : {"Body/ArmL", "Body/ArmR"}) upright->AddRotationCurve(arm, P::Hold(len, P::X(-38)));
    upright->AddRotationCurve("Body/Head", P::SwingX({{0, -4}, {0.7f, -12}, {len, -4}}));
    P::Breathe(*upright, 0.7f, {0.44f, 0.615f, 0.29f}, 0.05f);
    player.AddClip(upright);

    // Resting against the raised backrest, slow even breaths.
    auto calm = P::Clip("normal", Figure::kCalmBreath);
    float calmLen = Figure::kCalmBreath;
    calm->AddPositionCurve("Body", P::Hold(calmLen, pelvisSitting));
    calm->AddRotationCurve("Body", P::Hold(calmLen, P::X(-25)));
    for (const char* leg : {"Body/LegL", "Body/LegR"}) calm->AddRotationCurve(leg, P::Hold(calmLen, P::X(-65)));
    for (const char* arm : {"Body/ArmL", "Body/ArmR"}) calm->AddRotationCurve(arm, P::Hold(calmLen, P::X(-10)));
    calm->AddRotationCurve("Body/Head", P::Hold(calmLen, P::X(5)));
    P::Breathe(*calm, 1.6f, {0.425f, 0.605f, 0.255f}, 0);
    player.AddClip(calm);

    player.defaultClip = "asthma_laydown";
}

}  // namespace ward
