/*
 * Parses an object's name as a whole decimal number.
 */
#include "game/quiz/DragItemName.h"

#include <charconv>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace ward {

std::optional<int> DragItemName::Read(const engine::GameObject& item) {
    const std::string& name = item.name();
    int index = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    // from_chars stops at the first character it cannot use, so "3a" yields 3 and is refused only
    // by the end check; "-1" parses fully and fails the range check.
    if (ec != std::errc() || end != name.data() + name.size() || index < 0) {
        engine::Log::Error("{}: a dragged item is named with its index (\"0\", \"1\", ...), not \"{}\"; drop ignored",
                           item.Path(), name);
        return std::nullopt;
    }
    return index;
}

}  // namespace ward
