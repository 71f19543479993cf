/*
 * Builds the body clips of a patient figure and switches its clips, with the eyes on a player
 * apart from the body's. Add runs Make for each name and pose; Make chooses the numbers and hands
 * them to Hold, which lays down fixed curves for trunk, legs and arms, the head's keys and the
 * breath. Poses in which a limb moves or rests elsewhere then add a further curve for that limb to
 * the clip Hold returned. SetEyes plays clips by name only, so the names in EyesClip must already
 * exist on the eyes' player.
 */
#include "game/ward/PatientPoses.h"

#include "engine/anim/Animation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/ward/Figure.h"
#include "game/ward/FigurePoses.h"

namespace ward {

using engine::Vec3;
using P = FigurePoses;

namespace {

constexpr Vec3 kPelvisLying{0, 0.14f, 0};  // above the root, which lies on the mattress
constexpr Vec3 kPelvisSitting{0, 0.08f, 0};

struct Posture {
    float body;  // the trunk's tilt about x, degrees (-90 lies flat)
    float legs;  // the legs' bend against the trunk
    float arms;
    Vec3 pelvis;
};

// One clip of `length` seconds holding `posture`, with a breath and the head's movement.
std::shared_ptr<engine::AnimationClip> Hold(const std::string& name, float length, Posture p, float inhale, Vec3 chestIn,
                                            float shoulderRise, std::vector<engine::QuatKey> head) {
    auto clip = P::Clip(name.c_str(), length);
    clip->AddPositionCurve("Body", P::Hold(length, p.pelvis));
    clip->AddRotationCurve("Body", P::Hold(length, P::X(p.body)));
    for (const char* leg : {"Body/LegL", "Body/LegR"}) clip->AddRotationCurve(leg, P::Hold(length, P::X(p.legs)));
    for (const char* arm : {"Body/ArmL", "Body/ArmR"}) clip->AddRotationCurve(arm, P::Hold(length, P::X(p.arms)));
    // The head's keys come ready made from the caller, so their last time has to match the length:
    // 2.5 for a quick clip, 1.6 for a talking one.
    clip->AddRotationCurve("Body/Head", std::move(head));
    P::Breathe(*clip, inhale, chestIn, shoulderRise);
    return clip;
}

std::shared_ptr<engine::AnimationClip> Make(const std::string& name, PatientPoses::Pose pose) {
    using Pose = PatientPoses::Pose;
    constexpr float calm = Figure::kCalmBreath, quick = 2.5f;
    const Vec3 calmChest{0.425f, 0.605f, 0.255f}, deepChest{0.44f, 0.61f, 0.28f};
    // The legs are children of Body, so the two tilts add up: seated45 gives -45 + -45 = -90,
    // level legs, just as lying does with -90 + 0 and the upright pose with 0 + -90. Change one
    // and the other must follow.
    const Posture lying{-90, 0, -8, kPelvisLying}, seated45{-45, -45, -10, kPelvisSitting};
    switch (pose) {
        case Pose::LyingIdle:
            return Hold(name, calm, lying, 1.6f, calmChest, 0, P::Hold(calm, P::X(-5)));
        case Pose::LyingPain: {
            // Knees drawn up: the thighs come up from the bed, the right hand over the belly.
            auto clip = Hold(name, quick, {-90, -25, -8, kPelvisLying}, 0.9f, deepChest, 0.02f,
                             P::SwingX({{0, -5}, {1.2f, -12}, {quick, -5}}));
            // Hold has already given both arms -8 degrees; this later curve on the same path is
            // what sets the right one apart, so it has to come after the call.
            clip->AddRotationCurve("Body/ArmR", P::Hold(quick, P::XZ(-40, 20)));
            return clip;
        }
        case Pose::Seated45Idle:
            return Hold(name, calm, seated45, 1.6f, calmChest, 0, P::Hold(calm, P::X(0)));
        case Pose::Seated45Pain: {
            auto clip = Hold(name, quick, seated45, 0.9f, deepChest, 0.03f, {{0, P::X(5)}, {1.2f, P::XZ(10, 8)}, {quick, P::X(5)}});
            clip->AddRotationCurve("Body/ArmR", P::Hold(quick, P::XZ(-55, 15)));
            return clip;
        }
        case Pose::Seated45Talking:
            // Two nods in one clip, 8 degrees at 0.4 s and 6 at 1.2 s. The first and last keys are
            // equal, so a repeat joins without a jerk.
            return Hold(name, 1.6f, seated45, 0.8f, calmChest, 0, P::SwingX({{0, 0}, {0.4f, 8}, {0.8f, 0}, {1.2f, 6}, {1.6f, 0}}));
        case Pose::Seated45Drowsy:
            return Hold(name, 6.0f, seated45, 2.4f, calmChest, 0, P::Hold(6.0f, P::XZ(18, 14)));
        case Pose::UprightTalking:
            return Hold(name, 1.6f, {0, -90, -10, kPelvisSitting}, 0.8f, calmChest, 0,
                        P::SwingX({{0, 0}, {0.4f, 8}, {0.8f, 0}, {1.2f, 6}, {1.6f, 0}}));
        case Pose::Seated45Restless: {
            auto clip = Hold(name, quick, seated45, 0.9f, deepChest, 0.03f,
                             {{0, P::XZ(0, -12)}, {1.25f, P::XZ(6, 12)}, {quick, P::XZ(0, -12)}});
            // Arm and leg start and end at seated45's own angles (-10 and -45) and are furthest
            // from them halfway, at 1.25 of 2.5 s, in time with the head's turn.
            clip->AddRotationCurve("Body/ArmL", P::SwingX({{0, -10}, {1.25f, -35}, {quick, -10}}));
            clip->AddRotationCurve("Body/LegR", P::SwingX({{0, -45}, {1.25f, -30}, {quick, -45}}));
            return clip;
        }
        case Pose::Seated45EyesClosedOpen: {
            // Closed from 0.4 to 0.6 of the clip: the handler holds it there to keep them shut.
            constexpr float length = 3.0f;
            // The head is down from 1.2 to 1.8 s, which is 0.4 and 0.6 of 3.0 s. These keys are
            // plain seconds: a new length needs new keys, or the fractions the handler relies on
            // will shift.
            auto clip = Hold(name, length, seated45, 1.6f, calmChest, 0, P::SwingX({{0, 0}, {1.2f, 14}, {1.8f, 14}, {length, 0}}));
            clip->SetWrapMode(engine::WrapMode::ClampForever);
            return clip;
        }
        case Pose::LyingLiftArmL:
        case Pose::LyingLiftArmR:
        case Pose::LyingLiftLegL:
        case Pose::LyingLiftLegR: {
            constexpr float length = 2.4f;
            auto clip = Hold(name, length, lying, 1.6f, calmChest, 0, P::Hold(length, P::X(-5)));
            // Two flags pick the limb out of the four poses. LyingLiftLegR gives arm false and
            // left false, hence "Body/LegR", a rest of 0 and a lift to -40 degrees.
            bool arm = pose == Pose::LyingLiftArmL || pose == Pose::LyingLiftArmR;
            bool left = pose == Pose::LyingLiftArmL || pose == Pose::LyingLiftLegL;
            const char* limb = arm ? (left ? "Body/ArmL" : "Body/ArmR") : (left ? "Body/LegL" : "Body/LegR");
            float rest = arm ? lying.arms : lying.legs, lifted = arm ? -80.0f : -40.0f;
            // Up within 1 s, held until 1.4, down again by 2.4. Both ends take the rest angle from
            // `lying`, so the limb leaves and rejoins the posture without a jump.
            clip->AddRotationCurve(limb, P::SwingX({{0, rest}, {1.0f, lifted}, {1.4f, lifted}, {length, rest}}));
            clip->SetWrapMode(engine::WrapMode::Once);
            return clip;
        }
    }
    // Reached only by a value outside the enum. A new Pose needs its own case above, since Add
    // passes the result straight on to AddClip.
    return nullptr;
}

const char* EyesClip(PatientPoses::Eyes eyes) {
    switch (eyes) {
        case PatientPoses::Eyes::Open: return "EyesOpen";
        case PatientPoses::Eyes::Closed: return "EyesClosed";
        case PatientPoses::Eyes::HalfClosed: return "EyesHalfClosed";
        case PatientPoses::Eyes::Blinking: return "EyesBlinking";
    }
    return "EyesOpen";
}

}  // namespace

// The order of the list matters: its first name becomes the default clip. An empty list leaves the
// default as it was, and a second call moves it to that list's first name.
void PatientPoses::Add(engine::Animation& body, std::initializer_list<std::pair<std::string, Pose>> named) {
    bool first = true;
    for (const auto& [name, pose] : named) {
        body.AddClip(Make(name, pose));
        if (first) body.defaultClip = name;
        first = false;
    }
}

void PatientPoses::SetEyes(engine::GameObject& patient, Eyes eyes, float fade) {
    engine::GameObject* lids = patient.Find("Body/Head/Eyes");
    // A figure without the eyes object and one whose eyes have no player both end as null here, so
    // one check covers the two.
    engine::Animation* player = lids ? lids->GetComponent<engine::Animation>() : nullptr;
    if (!player) {
        engine::Log::Error("{}: no eyes to open or close (not a patient figure)", patient.name());
        return;
    }
    player->CrossFade(EyesClip(eyes), fade);
}

bool PatientPoses::CrossFadeIfHas(engine::Animation* player, std::string_view clip, float fade) {
    // The player is tested before its clips, so null is a plain false. Past this line the answer
    // is whatever CrossFade returns.
    if (!player || !player->HasClip(clip)) return false;
    return player->CrossFade(clip, fade);
}

}  // namespace ward
