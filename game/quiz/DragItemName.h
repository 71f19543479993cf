#pragma once
// The naming rule of drag-and-drop quizzes: a draggable item that a quiz creates is named with
// its zero-based index in decimal ("0", "1", ...), and a drop area reads the index back.
#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace ward {

class DragItemName {
public:
    static std::string Of(int index) { return std::to_string(index); }
    // The index in `item`'s name; nothing (and a log line) when the name is not one.
    static std::optional<int> Read(const engine::GameObject& item);
};

}  // namespace ward
