/*
 * Returns an object's existing listener if there is one, so callers share its events.
 */
#include "engine/widgets/EventListener.h"

#include "engine/scene/GameObject.h"

namespace engine {

EventListener* EventListener::Get(GameObject& object) {
    if (auto* l = object.GetComponent<EventListener>()) return l;
    return object.AddComponent<EventListener>();
}

}  // namespace engine
