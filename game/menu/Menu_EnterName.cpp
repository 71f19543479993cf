#include "game/menu/Menu_EnterName.h"

#include "engine/Engine.h"
#include "engine/net/RoomProtocol.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/widgets/InputField.h"
#include "game/core/Constants.h"
#include "game/core/ManagerCenter.h"
#include "game/menu/MenuCommon.h"
#include "game/menu/Menu_PanelControl.h"
#include "game/multiplayer/NetworkManager.h"

namespace ward {

namespace PK = Constants::PreferenceKey;

void Menu_EnterName::Start() {
    if (!nameLabel) return;
    // The room server's limit, counted the same way (characters), so a name that fits here
    // never fails the two-player login.
    nameLabel->characterLimit = static_cast<int>(engine::room::MaxUserNameChars);
    nameLabel->onSubmit.push_back(engine::Callback::Of(this, &Menu_EnterName::OnClick_SubmitButton));
    std::string stored = engine().Service<engine::Platform>().preferences().GetString(std::string(PK::LoginName));
    if (!stored.empty()) nameLabel->SetValue(stored, false);
}

void Menu_EnterName::OnClick_SubmitButton() {
    if (!nameLabel) {
        engine::Log::Error("{}: no name input; nothing done", DebugName());
        return;
    }
    // A name of nothing but spaces counts as empty: it would be stored and sent as "".
    std::string name = menu::Trim(nameLabel->value());
    if (name.empty()) {
        // Nothing is stored; the student is told why the panel stays.
        menu::PopUp(kNoName);
        return;
    }

    menu::SetGlobal(engine(), "loginDone", engine::Value(true), DebugName());
    engine::Preferences& prefs = engine().Service<engine::Platform>().preferences();
    std::string key(PK::LoginName);
    if (prefs.HasKey(key) && prefs.GetString(key) != name) prefs.DeleteAll();
    menu::SetGlobal(engine(), "playerName", engine::Value(name), DebugName());
    prefs.SetString(key, name);
    prefs.SetString(std::string(PK::StudentFullName), name);
    if (!prefs.Flush()) engine::Log::Error("{}: the preferences could not be written; the name is kept until the app ends", DebugName());
    ManagerCenter::networkManager().loginName = name;
    if (control) control->ShowSelectGame();
    else engine::Log::Error("{}: no panel control; the scenario selection is not shown", DebugName());
}

}  // namespace ward
