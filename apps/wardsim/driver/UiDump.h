#pragma once
// The visible widget tree as JSON, so a person can see what a screen offers without a window:
// an array, in drawing-tree order, of {"path", "kind", "text", "enabled", "rect"} where rect
// is {"x", "y", "w", "h"} in UI units (x, y the bottom left corner; origin at the screen
// centre, y up).
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace wardsim {

class UiDump {
public:
    static nlohmann::json Visible(engine::Engine& engine);
};

}  // namespace wardsim
