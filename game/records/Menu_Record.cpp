/*
 * Hands the row's record index to the debrief controller on a click, and does nothing if no
 * controller is returned.
 */
#include "game/records/Menu_Record.h"

#include "game/core/ManagerCenter.h"
#include "game/records/DebriefControl.h"
#include "game/records/RecordsContent.h"
#include "game/ui/ControllerManager.h"

namespace ward {

void Menu_Record::OnClick_Debrief() {
    if (auto* debrief = ManagerCenter::controllerManager().GetController<DebriefControl>(kDebriefTemplate))
        debrief->ShowStored(index);
}

}  // namespace ward
