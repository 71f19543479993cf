#pragma once
// A named piece of animation: a length, a wrap mode, and keyframed curves that move child
// transforms (by path relative to the animated object, "" for the object itself). Curves are
// sampled linearly between keys (rotation by spherical interpolation). Clips are shared
// between players; each player keeps its own AnimationState per clip.
#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

// What happens when the time passes the end. Default: the player's wrap mode.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

enum class CurveProperty { Position, Rotation, Scale };

struct VecKey {
    float time;
    Vec3 value;
};
struct QuatKey {
    float time;
    Quat value;
};

struct AnimationCurve {
    std::string path;
    CurveProperty property;
    std::vector<VecKey> vecKeys;   // position or scale
    std::vector<QuatKey> rotKeys;  // rotation
};

class AnimationClip {
public:
    AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Default);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode m) { wrapMode_ = m; }

    // Keys must be non-empty and in time order; otherwise the curve is logged and not added.
    bool AddPositionCurve(std::string path, std::vector<VecKey> keys);
    bool AddScaleCurve(std::string path, std::vector<VecKey> keys);
    bool AddRotationCurve(std::string path, std::vector<QuatKey> keys);
    const std::vector<AnimationCurve>& curves() const { return curves_; }

    static Vec3 Evaluate(const std::vector<VecKey>& keys, float time);
    static Quat Evaluate(const std::vector<QuatKey>& keys, float time);

private:
    template <class K>
    bool Check(const std::string& path, const std::vector<K>& keys) const;

    std::string name_;
    float length_;
    WrapMode wrapMode_;
    std::vector<AnimationCurve> curves_;
};

Quat Slerp(Quat a, Quat b, float t);

}  // namespace engine
