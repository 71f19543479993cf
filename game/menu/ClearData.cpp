#include "game/menu/ClearData.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/widgets/InputField.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerCenter.h"
#include "game/records/AttemptStore.h"
#include "game/records/GameRecord.h"

namespace ward {

void ClearData::OnClick_this() {
    engine::Preferences& prefs = engine().Service<engine::Platform>().preferences();
    std::string key(Constants::PreferenceKey::Unlocked);
    bool unlocked = prefs.HasKey(key) && prefs.GetString(key) == "Unlocked";
    prefs.DeleteAll();
    if (unlocked) prefs.SetString(key, "Unlocked");
    if (!prefs.Flush()) engine::Log::Error("{}: the preferences could not be written", DebugName());

    if (!input) {
        engine::Log::Error("{}: no name input; no records deleted", DebugName());
        return;
    }
    GameManager* gm = ManagerCenter::gameManager();
    if (!gm) {
        engine::Log::Error("{}: no game manager; no records deleted", DebugName());
        return;
    }
    gm->gameRecord().DeleteRecord(input->value());
    // The attempts and reflections of the deleted records go with them.
    AttemptStore(std::filesystem::path(gm->gameRecord().recordDataPath).parent_path()).Prune(gm->gameRecord().recordList());
    input->SetValue("", false);
}

}  // namespace ward
