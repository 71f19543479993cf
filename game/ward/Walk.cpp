/*
 * Looks up walk points and sets a character walking. Start returns at once: true means only that
 * the walk has begun, and the arrival comes later through the tween's callback.
 */
#include "game/ward/Walk.h"

#include "engine/anim/Animation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenPosition.h"

namespace ward {

engine::GameObject* Walk::Point(const engine::Component& owner, const std::vector<engine::Handle<engine::GameObject>>& points,
                                     int index, const char* which) {
    // The range is tested before the entry is read, with negatives ruled out before the cast to an
    // unsigned index. An empty handle within the range counts as missing too.
    if (index < 0 || index >= static_cast<int>(points.size()) || !points[static_cast<std::size_t>(index)]) {
        engine::Log::Error("{}: walk {} has no {} point (the scene has {})", owner.DebugName(), index, which, points.size());
        return nullptr;
    }
    return points[static_cast<std::size_t>(index)].Get();
}

bool Walk::Start(const engine::Component& owner, engine::GameObject* character, engine::GameObject* start,
                      engine::GameObject* end, float duration, const engine::Callback& onArrive) {
    if (!character || !end) {
        engine::Log::Error("{}: a walk needs its character and an end point", owner.DebugName());
        return false;
    }
    character->SetActive(true);
    engine::Transform& t = character->transform();
    if (start) t.SetLocalPosition(start->transform().localPosition());
    // Turn about the vertical only: the end point may stand higher or lower.
    engine::Vec3 goal = end->transform().position();
    // Comes after the move to `start`, so the heading is taken from there and not from where the
    // character stood before.
    t.LookAt({goal.x, t.position().y, goal.z});
    if (auto* anim = character->GetComponent<engine::Animation>()) anim->Play("Walk");
    // Start and end are both read as local positions, so the points and the character need parents
    // that share one frame.
    auto* tween = engine::TweenPosition::Begin(*character, duration, end->transform().localPosition());
    tween->SetOnFinished(onArrive);
    tween->ResetToBeginning();
    return true;
}

}  // namespace ward
