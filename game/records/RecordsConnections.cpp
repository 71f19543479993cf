/*
 * Fills two hooks so that other layers can create a record store or open the summary without
 * knowing the records classes. The summary's controller is looked up on each call, and nothing
 * happens when the lookup gives null.
 */
#include "engine/Engine.h"
#include "game/core/Constants.h"
#include "game/core/CoreHooks.h"
#include "game/core/ManagerCenter.h"
#include "game/records/GameRecord.h"
#include "game/records/RecordsContent.h"
#include "game/records/SummaryControl.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/UIHooks.h"

namespace ward {

void RegisterRecordsConnections(engine::Engine& engine) {
    engine.Service<CoreHooks>().makeRecordStore = [](const std::filesystem::path& dataDirectory) {
        return std::make_shared<GameRecord>(dataDirectory);
    };
    engine.Service<UIHooks>().showSummary = [] {
        if (auto* summary = ManagerCenter::controllerManager().GetController<SummaryControl>(Constants::ResourcePath::Summary))
            summary->SetupSummary();
    };
}

}  // namespace ward
