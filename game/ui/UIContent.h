#pragma once
// What the panel layer puts into an engine: the panel templates ("Prefabs/Panel_Dialog", ...)
// built from the shared UI atlas, and the graph-callable operations of the scene-placed panels.
#include <memory>
#include <string_view>

namespace engine {
class Atlas;
class Engine;
}  // namespace engine

namespace ward {

// The pre-brief, made by the panel registry when the graph asks for it.
inline constexpr std::string_view kPreBriefTemplate = "Prefabs/Panel_PreBrief";

void RegisterUIContent(engine::Engine& engine);

// The shared UI atlas (content "art/UIAtlas"), read once per engine; null (logged) when it is
// missing or malformed, and the sprites then take their names as given.
std::shared_ptr<const engine::Atlas> UIAtlas(engine::Engine& engine);

// Any atlas by its content path, read once per engine; null (logged) when missing or malformed.
std::shared_ptr<const engine::Atlas> SharedAtlas(engine::Engine& engine, std::string_view path);

}  // namespace ward
