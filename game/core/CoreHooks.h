#pragma once
// Where the core layer meets the layers above it (engine.Service<CoreHooks>()). Each hook is
// set at start-up by the layer that owns what it reaches, so core includes none of them; an
// unset hook skips its step.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Callback.h"

namespace ward {

class GameRecord;

struct CoreHooks {
    // ui: shows the heads-up display.
    std::function<void()> showBasicUI;
    // ui: asks `question` on the confirmation panel.
    std::function<void(const std::string& question, engine::Callback ok, engine::Callback cancel)> confirm;
    // ui: forgets every panel (the scene that owns them is going).
    std::function<void()> clearPanels;
    // records: the record store kept in the data directory.
    std::function<std::shared_ptr<GameRecord>(const std::filesystem::path& dataDirectory)> makeRecordStore;
    // multiplayer: the room-server pump of the physics step.
    std::function<bool()> usingNetwork;
    std::function<void()> processNetworkEvents;
    std::function<void()> keepClientOnline;
    std::function<void()> disconnectFromServer;
};

}  // namespace ward
