#pragma once
// The library of patient poses, made once and named by each scenario as it likes (a
// scenario's clip names are aliases of these): lying idle or in pain, seated at 45 degrees
// idle, in pain, talking, drowsy or restless, and upright; lifting a limb from lying; the eyes open, closed, half closed or
// blinking on their own player, whatever the body does. The patient root stands on the
// mattress (the scene places it there), as the asthma patient does.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

namespace ward {

struct PatientPoses {
    enum class Pose {
        LyingIdle,       // flat on the back, calm breaths
        LyingPain,       // flat, knees drawn up a little, quick breaths, a hand on the belly
        Seated45Idle,    // against a back rest at 45 degrees, calm breaths
        Seated45Pain,    // the same, bracing, the head turning, quicker breaths
        Seated45Talking, // the same, with nods
        Seated45Drowsy,  // the same, the head dropped to one side, slow breaths
        UprightTalking,  // sitting up straight (a chair or a raised bed), with nods
        Seated45Restless,       // seated, shifting and turning, quick breaths
        Seated45EyesClosedOpen, // seated, the head sinking as the eyes close (to 0.4) and lifting (from 0.6); once
        LyingLiftArmL,          // flat, one arm lifted off the bed and lowered again; once
        LyingLiftArmR,
        LyingLiftLegL,          // flat, one straight leg lifted and lowered; once
        LyingLiftLegR,
    };
    enum class Eyes { Open, Closed, HalfClosed, Blinking };

    // Adds the poses to the body player under the scenario's names; the first plays first.
    static void Add(engine::Animation& body, std::initializer_list<std::pair<std::string, Pose>> named);
    // Cross-fades the eyes' player of a patient figure (PatientFigure) in `fade` seconds; a
    // figure without one is a log line.
    static void SetEyes(engine::GameObject& patient, Eyes eyes, float fade = 0.2f);
    // Cross-fades `player` to `clip` only when it has that clip (other players are left as
    // they are, with no log line); false when it was left.
    static bool CrossFadeIfHas(engine::Animation* player, std::string_view clip, float fade = 0.1f);
};

}  // namespace ward
