/*
 * Switches its own object on or off, through two methods bound here to the operation names by
 * which a graph calls them.
 */
#include "game/ward/ObjectVisibility.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/GameObject.h"

namespace ward {

void ObjectVisibility::Show() { gameObject().SetActive(true); }
void ObjectVisibility::Hide() { gameObject().SetActive(false); }

void ObjectVisibility::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<ObjectVisibility>("ObjectVisibility").Op("Show", &ObjectVisibility::Show).Op("Hide", &ObjectVisibility::Hide);
}

}  // namespace ward
