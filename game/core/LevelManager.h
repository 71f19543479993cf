#pragma once
// Knows the current scene and switches scenes.
#include "game/core/Enums.h"

namespace ward {

class LevelManager {
public:
    Enums::Scene currentScene() const { return _currentScene; }
    // The current scene becomes the one named like the engine's active scene.
    void Initialize();
    // Forgets the cached panels, starts loading the scene (not waited for) and reads the new
    // scenario's documents into the property store at once.
    void LoadScene(Enums::Scene scene);

private:
    Enums::Scene _currentScene = Enums::Scene::Menu;
};

}  // namespace ward
