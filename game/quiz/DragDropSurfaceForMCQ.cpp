/*
 * Reads the index from the dropped item's name first, since the quiz is asked by index whether
 * that picture is already selected; an unreadable name registers nothing.
 */
#include "game/quiz/DragDropSurfaceForMCQ.h"

#include "engine/scene/GameObject.h"
#include "engine/widgets/DragDropItem.h"
#include "game/quiz/DragDropImageControl.h"
#include "game/quiz/DragItemName.h"

namespace ward {

void DragDropSurfaceForMCQ::OnDrop(engine::GameObject* dropObject) {
    if (!dropObject || !dropObject->GetComponent<engine::DragDropItem>() || !dragDropImageControl) return;
    auto index = DragItemName::Read(*dropObject);
    if (index && !dragDropImageControl->IsSelected(*index)) dragDropImageControl->SelectObject(*index);
}

}  // namespace ward
