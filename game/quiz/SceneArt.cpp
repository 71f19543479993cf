/*
 * Fetches the scene's sprite atlas from the game manager and vets it for a quiz's pictures. Every
 * failure is reported as a null result, so a caller has one thing to test.
 */
#include "game/quiz/SceneArt.h"

#include <exception>

#include "engine/platform/Log.h"
#include "engine/widgets/Atlas.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerCenter.h"

namespace ward {

std::shared_ptr<engine::Atlas> SceneArt::Atlas() {
    GameManager* gm = ManagerCenter::gameManager();
    if (!gm) return nullptr;
    // The property lookup can throw; the exception ends here as a log line and looks like a
    // missing atlas to the caller.
    try {
        return gm->GetProperty<engine::Atlas>(Enums::Properties::SceneAtlas);
    } catch (const std::exception& e) {
        engine::Log::Error("scene atlas: {}", e.what());
        return nullptr;
    }
}

std::shared_ptr<engine::Atlas> SceneArt::WithSprites(const std::vector<std::string>& names, const std::string& who) {
    auto atlas = Atlas();
    if (!atlas) {
        engine::Log::Error("Question setup error. {}: the scene has no sprite atlas for its pictures.", who);
        return nullptr;
    }
    // Collects all missing names before refusing, as in "a", "b", so one run shows the full list.
    std::string missing;
    for (const std::string& n : names)
        if (!atlas->Has(n)) missing += (missing.empty() ? "\"" : ", \"") + n + "\"";
    if (!missing.empty()) {
        engine::Log::Error("Question setup error. {}: the scene atlas \"{}\" has no sprite {}.", who, atlas->name(), missing);
        return nullptr;
    }
    return atlas;
}

}  // namespace ward
