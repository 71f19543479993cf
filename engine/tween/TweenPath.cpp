/*
 * Turns waypoints into a polyline with running distances, then places the object on it by factor.
 * SetWaypoints stores the input, captures the start point and calls Resolve, which builds points_
 * and cumulative_ side by side; Prepare resolves again, and OnUpdate reads the result through
 * PointAt. An empty points_ means there is nothing to walk. Set worldSpace, startFromCurrent and
 * speed before the waypoints, because they are read while those are being set.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine {

Vec3 TweenPath::Current() const { return worldSpace ? transform().position() : transform().localPosition(); }

// Runs when waypoints are set but not in Prepare, so a replay starts from the same point even if
// the object has moved since.
void TweenPath::CaptureStart() {
    hasStart_ = startFromCurrent;
    start_ = Current();
}

void TweenPath::SetWaypoints(std::vector<Vec3> points) {
    fixed_ = std::move(points);
    objects_.clear();
    useObjects_ = false;
    CaptureStart();
    Resolve();
}

void TweenPath::SetWaypoints(std::vector<Handle<GameObject>> objects) {
    objects_ = std::move(objects);
    fixed_.clear();
    useObjects_ = true;
    CaptureStart();
    Resolve();
}

// cumulative_[i] is the distance walked from the first point to points_[i]. For (0,0,0), (3,0,0),
// (3,4,0) it holds 0, 3, 7, and a speed of 2 gives a duration of 3.5.
bool TweenPath::Resolve() {
    points_.clear();
    cumulative_.clear();
    if (hasStart_) points_.push_back(start_);
    if (useObjects_) {
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            GameObject* o = objects_[i].Get();
            if (!o) {
                Log::Error("{}: waypoint {} of {} no longer exists; the walk is not played", DebugName(), i,
                           objects_.size());
                points_.clear();
                return false;
            }
            points_.push_back(worldSpace ? o->transform().position() : o->transform().localPosition());
        }
    } else {
        points_.insert(points_.end(), fixed_.begin(), fixed_.end());
    }
    float total = 0;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) total += (points_[i] - points_[i - 1]).Length();
        cumulative_.push_back(total);
    }
    if (speed > 0) duration = total / speed;
    return true;
}

bool TweenPath::Prepare() { return Resolve(); }

Vec3 TweenPath::PointAt(float factor) const {
    if (points_.empty()) return Current();
    float total = length();
    if (points_.size() == 1 || total <= 0) return points_.front();
    float d = std::clamp(factor, 0.0f, 1.0f) * total;
    // First point whose distance along the path is past d: the segment ends there.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    // At factor 1, d equals the total and no entry lies past it.
    if (it == cumulative_.end()) return points_.back();
    // i is at least 1, because cumulative_[0] is 0 and d is not negative. With distances 0, 3, 7
    // and factor 0.5, d is 3.5, i is 2 and t is 0.5 / 4 = 0.125.
    std::size_t i = std::size_t(it - cumulative_.begin());
    float seg = cumulative_[i] - cumulative_[i - 1];
    float t = seg > 0 ? (d - cumulative_[i - 1]) / seg : 1.0f;
    return Lerp(points_[i - 1], points_[i], t);
}

void TweenPath::OnUpdate(float factor, bool) {
    if (points_.empty()) return;
    Vec3 here = PointAt(factor);
    if (worldSpace) transform().SetPosition(here);
    else transform().SetLocalPosition(here);
    if (!orientToPath) return;
    float ahead = direction() == Direction::Forward ? lookAhead : -lookAhead;
    // PointAt clamps its factor, so beyond an end the point ahead equals here and gives no
    // direction. If the look back gives none either, the rotation stays as it was.
    Vec3 dir = PointAt(factor + ahead) - here;
    if (dir.Length() < 1e-5f) dir = here - PointAt(factor - ahead);  // at the far end: keep the heading
    if (dir.Length() < 1e-5f) return;
    Quat q = Quat::LookRotation(dir);
    if (worldSpace) transform().SetRotation(q);
    else transform().SetLocalRotation(q);
}

TweenPath* TweenPath::Begin(GameObject& go, float duration, std::vector<Vec3> points, bool worldSpace) {
    auto* t = Tween::Begin<TweenPath>(go, duration);
    t->worldSpace = worldSpace;
    t->speed = 0;
    t->SetWaypoints(std::move(points));
    return t;
}

TweenPath* TweenPath::Begin(GameObject& go, float duration, std::vector<Handle<GameObject>> objects,
                            bool worldSpace) {
    auto* t = Tween::Begin<TweenPath>(go, duration);
    t->worldSpace = worldSpace;
    t->speed = 0;
    t->SetWaypoints(std::move(objects));
    if (t->points_.empty()) t->SetEnabled(false);
    return t;
}

TweenPath* TweenPath::BeginAtSpeed(GameObject& go, float speed, std::vector<Handle<GameObject>> objects,
                                   bool worldSpace) {
    // Begin zeroes speed, so it is set afterwards, yet before SetWaypoints, where Resolve derives
    // the duration from it.
    auto* t = Begin(go, 0, std::vector<Vec3>{}, worldSpace);
    t->speed = speed;
    t->SetWaypoints(std::move(objects));
    if (t->points_.empty()) t->SetEnabled(false);
    return t;
}

}  // namespace engine
