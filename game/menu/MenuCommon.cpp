#include "game/menu/MenuCommon.h"

#include "engine/Engine.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/platform/Log.h"
#include "game/core/ManagerCenter.h"
#include "game/ui/UIManager.h"

namespace ward::menu {

std::string Trim(std::string_view text) {
    constexpr std::string_view space = " \t\n\r\v\f";
    std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(space);
    return std::string(text.substr(first, last - first + 1));
}

bool SetGlobal(engine::Engine& engine, std::string_view name, const engine::Value& value, std::string_view who) {
    auto var = engine.Service<engine::GlobalVariables>().Find(name);
    if (!var) {
        engine::Log::Error("{}: no global \"{}\"; not set", who, name);
        return false;
    }
    if (!var->Set(value)) {
        engine::Log::Error("{}: the global \"{}\" holds a {}; not set", who, name, engine::ValueTypeName(var->type()));
        return false;
    }
    return true;
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The caption is set each time: the pop-up keeps the last one, and "Try Again" from the
// version check would otherwise stay on a message that has nothing to try again.
void PopUp(const std::string& msg) { ManagerCenter::uiManager().ShowPopMsg(msg, "OK", engine::Callback()); }

}  // namespace ward::menu
