/*
 * Turns a drop into a call on the exercise; a drop without an item component, an exercise or a
 * readable index in its name ends here.
 */
#include "game/quiz/DragDropSurfaceForDialog.h"

#include "engine/scene/GameObject.h"
#include "engine/widgets/DragDropItem.h"
#include "game/quiz/DragDropDialog.h"
#include "game/quiz/DragItemName.h"

namespace ward {

void DragDropSurfaceForDialog::OnDrop(engine::GameObject* dropObject) {
    if (!dropObject || !dropObject->GetComponent<engine::DragDropItem>() || !dragDropDialog) return;
    if (auto index = DragItemName::Read(*dropObject)) dragDropDialog->SelectObject(*index);
}

}  // namespace ward
