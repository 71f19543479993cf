/*
 * Clears one student's records and the device's preferences in two steps: the button or Enter
 * checks the typed name and asks for confirmation, and the OK callback does the deletion. The name
 * travels between the steps in pending_ and is not read from the field again, so typing while the
 * question shows does not change whose data goes. Records are counted for the question and again
 * just before deletion, so the closing message gives the number found at that moment.
 */
#include "game/menu/ClearData.h"

#include <algorithm>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/widgets/InputField.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerCenter.h"
#include "game/menu/MenuCommon.h"
#include "game/records/AttemptStore.h"
#include "game/records/GameRecord.h"
#include "game/ui/ConfirmationController.h"
#include "game/ui/ControllerManager.h"

namespace ward {

namespace {

// The match is exact, letter case and spaces included. Without a game manager the count is 0.
int RecordsOf(const std::string& name) {
    GameManager* gm = ManagerCenter::gameManager();
    if (!gm) return 0;
    auto& list = gm->gameRecord().recordList();
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const GameRecordInfo& r) { return r.studentName == name; }));
}

std::string Records(int n) { return n == 1 ? "1 record" : std::to_string(n) + " records"; }

}  // namespace

std::string ClearData::Question(const std::string& name, int records) {
    if (records == 0) return "Clear the data of " + name + "? " + name + " has no records on this device; only the settings will be cleared.";
    return "Clear the data of " + name + "? " + Records(records) + " will be deleted.";
}

std::string ClearData::Done(const std::string& name, int records) {
    if (records == 0) return "The settings were cleared. " + name + " had no records on this device.";
    return "The data of " + name + " was cleared: " + Records(records) + " deleted.";
}

void ClearData::Start() {
    if (input) input->onSubmit.push_back(engine::Callback::Of(this, &ClearData::OnClick_this));
}

void ClearData::OnClick_this() {
    if (!input) {
        engine::Log::Error("{}: no name input; nothing cleared", DebugName());
        return;
    }
    const std::string& name = input->value();
    if (name.empty()) {
        menu::PopUp(kNoName);
        return;
    }
    ConfirmationController* confirm = ManagerCenter::controllerManager().confirmationControl();
    if (!confirm) {
        engine::Log::Error("{}: no confirmation panel; nothing cleared", DebugName());
        return;
    }
    pending_ = name;
    confirm->ShowPopMsgWin(Question(name, RecordsOf(name)), engine::Callback::Of(this, &ClearData::ClearNow), engine::Callback());
}

void ClearData::ClearNow() {
    std::string name = std::move(pending_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    pending_.clear();
    engine::Preferences& prefs = engine().Service<engine::Platform>().preferences();
    std::string key(Constants::PreferenceKey::Unlocked);
    // Read before DeleteAll, which would take this key too. Any value other than "Unlocked" is not
    // written back.
    bool unlocked = prefs.HasKey(key) && prefs.GetString(key) == "Unlocked";
    prefs.DeleteAll();
    if (unlocked) prefs.SetString(key, "Unlocked");
    // A failed write is logged but does not stop the records from being deleted.
    if (!prefs.Flush()) engine::Log::Error("{}: the preferences could not be written", DebugName());

    GameManager* gm = ManagerCenter::gameManager();
    // The preferences are already cleared at this point; without a game manager the records stay
    // and no closing message appears.
    if (!gm) {
        engine::Log::Error("{}: no game manager; no records deleted", DebugName());
        return;
    }
    int deleted = RecordsOf(name);
    gm->gameRecord().DeleteRecord(name);
    // The attempts and reflections of the deleted records go with them.
    AttemptStore(std::filesystem::path(gm->gameRecord().recordDataPath).parent_path()).Prune(gm->gameRecord().recordList());
    if (input) input->SetValue("", false);
    menu::PopUp(Done(name, deleted));
}

}  // namespace ward
