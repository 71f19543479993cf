/*
 * Builds clips from checked keyframe curves and samples them at a given time. The Add calls run
 * Check first, and the Evaluate functions lean on what it ensures: at least one key, in time
 * order. Evaluate finds the two keys around the time and blends them, with Lerp for vectors and
 * Slerp for rotations.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrapMode)
    : name_(std::move(name)), length_(length), wrapMode_(wrapMode) {
    // Written as a negated test so that NaN, which fails every comparison, is caught along with
    // negative lengths.
    if (!(length_ >= 0)) {
        Log::Error("animation clip '{}': length {} is not a time; using 0", name_, length);
        length_ = 0;
    }
}

template <class K>
bool AnimationClip::Check(const std::string& path, const std::vector<K>& keys) const {
    if (keys.empty()) {
        Log::Error("animation clip '{}': curve of '{}' has no keys", name_, path);
        return false;
    }
    // Equal times pass; two keys at the same time make the curve jump.
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (keys[i].time < keys[i - 1].time) {
            Log::Error("animation clip '{}': curve of '{}': key {} at {} s comes before key {} at {} s; keys must be "
                       "in time order",
                       name_, path, i, keys[i].time, i - 1, keys[i - 1].time);
            return false;
        }
    return true;
}

bool AnimationClip::AddPositionCurve(std::string path, std::vector<VecKey> keys) {
    if (!Check(path, keys)) return false;
    curves_.push_back({std::move(path), CurveProperty::Position, std::move(keys), {}});
    return true;
}

bool AnimationClip::AddScaleCurve(std::string path, std::vector<VecKey> keys) {
    if (!Check(path, keys)) return false;
    curves_.push_back({std::move(path), CurveProperty::Scale, std::move(keys), {}});
    return true;
}

bool AnimationClip::AddRotationCurve(std::string path, std::vector<QuatKey> keys) {
    if (!Check(path, keys)) return false;
    curves_.push_back({std::move(path), CurveProperty::Rotation, {}, std::move(keys)});
    return true;
}

namespace {
// Index of the first key after `time` (keys.size() past the last), with the ends clamped.
template <class K>
std::size_t After(const std::vector<K>& keys, float time) {
    // The binary search relies on the order Check enforces. With keys at 0, 1, 1 and 2, time 1
    // gives index 3, so the later of the twin keys is the one shown.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
    return std::size_t(it - keys.begin());
}
}  // namespace

// Outside the keys the nearest end value holds. Between keys at 1 s and 3 s, time 1.5 blends with
// factor 0.25. An empty list must not get here, as front() needs a key.
Vec3 AnimationClip::Evaluate(const std::vector<VecKey>& keys, float time) {
    std::size_t i = After(keys, time);
    if (i == 0) return keys.front().value;
    if (i == keys.size()) return keys.back().value;
    const VecKey& a = keys[i - 1];
    const VecKey& b = keys[i];
    float span = b.time - a.time;
    return span > 0 ? Lerp(a.value, b.value, (time - a.time) / span) : b.value;
}

Quat AnimationClip::Evaluate(const std::vector<QuatKey>& keys, float time) {
    std::size_t i = After(keys, time);
    if (i == 0) return keys.front().value;
    if (i == keys.size()) return keys.back().value;
    const QuatKey& a = keys[i - 1];
    const QuatKey& b = keys[i];
    float span = b.time - a.time;
    return span > 0 ? Slerp(a.value, b.value, (time - a.time) / span) : b.value;
}

Quat Slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation, so flipping b changes the path but not
    // the target.
    if (d < 0) {  // the short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    // Near-equal rotations have an angle close to 0, and dividing by its sine would lose precision
    // or fail, so plain linear weights are used.
    if (d > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(std::min(d, 1.0f));
        float s = std::sin(theta);
        // For rotations 90 degrees apart, theta is 0.785, and t = 0.5 gives both weights 0.541.
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    // Linear weights leave the result slightly short of unit length, so it is scaled back.
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 0 ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : Quat::Identity();
}

}  // namespace engine
