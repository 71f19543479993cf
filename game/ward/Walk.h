#pragma once
// What the nurse's and the doctor's walks share: show the character, turn it towards the end
// point, play "Walk" and move it there in `duration` seconds, with the walk-end callback as the
// tween's only finish callback.
#include <vector>

#include "engine/scene/Callback.h"
#include "engine/scene/Handle.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace ward {

struct Walk {
    // `start` null: from where the character stands. False (and a log line for `owner`) when
    // the character or the end point is missing.
    static bool Start(const engine::Component& owner, engine::GameObject* character, engine::GameObject* start,
                      engine::GameObject* end, float duration, const engine::Callback& onArrive);
    // Entry `index` of `points`; null (and a log line) when there is none.
    static engine::GameObject* Point(const engine::Component& owner, const std::vector<engine::Handle<engine::GameObject>>& points,
                                     int index, const char* which);
};

}  // namespace ward
