#pragma once
// Small helpers the menu panels share.
#include <string>
#include <string_view>

#include "engine/fsm/Value.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace ward::menu {

// Without white space (space, tab, line breaks) at both ends.
std::string Trim(std::string_view text);
// Sets a global state-machine variable; false, with a log line for `who`, when it is not
// declared or holds another type.
bool SetGlobal(engine::Engine& engine, std::string_view name, const engine::Value& value, std::string_view who);
// Shows or hides an optional object.
void SetShown(engine::GameObject* object, bool shown);
// The pop-up message of the panel registry, with no action and the caption "OK".
void PopUp(const std::string& msg);

}  // namespace ward::menu
