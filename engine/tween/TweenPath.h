#pragma once
// Moves the object along a polyline of waypoints: fixed positions, or scene objects whose
// positions are read each time the walk starts (Begin, Play, ResetToBeginning). The factor is
// spread by distance, so the speed along the path is constant; with `speed` set the duration
// follows from the length. With `orientToPath` the object faces a point a little ahead on the
// path (behind when playing in reverse). Finish callbacks as for every tween.
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class TweenPath : public Tween {
public:
    bool worldSpace = false;
    float speed = 0;            // units per second; 0: use `duration`
    bool startFromCurrent = true;  // the path begins where the object stands when it is set
    bool orientToPath = false;
    float lookAhead = 0.05f;    // fraction of the path

    void SetWaypoints(std::vector<Vec3> points);
    void SetWaypoints(std::vector<Handle<GameObject>> objects);

    // The resolved path (start point included) and its length.
    const std::vector<Vec3>& points() const { return points_; }
    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    Vec3 PointAt(float factor) const;

    static TweenPath* Begin(GameObject& go, float duration, std::vector<Vec3> points, bool worldSpace = false);
    static TweenPath* Begin(GameObject& go, float duration, std::vector<Handle<GameObject>> objects,
                            bool worldSpace = false);
    // Over the duration that `speed` needs for the path.
    static TweenPath* BeginAtSpeed(GameObject& go, float speed, std::vector<Handle<GameObject>> objects,
                                   bool worldSpace = false);

protected:
    bool Prepare() override;
    void OnUpdate(float factor, bool isFinished) override;

private:
    Vec3 Current() const;
    bool Resolve();
    void CaptureStart();

    std::vector<Vec3> fixed_;
    std::vector<Handle<GameObject>> objects_;
    bool useObjects_ = false;
    bool hasStart_ = false;
    Vec3 start_{};
    std::vector<Vec3> points_;
    std::vector<float> cumulative_;
};

}  // namespace engine
