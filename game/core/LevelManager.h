#pragma once
// Knows the current scene and switches scenes.
#include <functional>
#include <map>
#include <string>

#include "game/core/Enums.h"

namespace ward {

// Per engine (a service): the graph each scenario scene runs, declared where the scene is
// registered, so a scenario whose graph does not load is refused before the menu is left.
struct SceneGraphs {
    std::map<std::string, std::string, std::less<>> byScene;  // "NS1A" -> "graphs/NS1A"
};

class LevelManager {
public:
    // What the student is told when a scenario cannot be opened; the log says why.
    static constexpr const char* CannotOpenText = "This scenario could not be opened.";

    Enums::Scene currentScene() const { return _currentScene; }
    // The current scene becomes the one named like the engine's active scene.
    void Initialize();
    // Forgets the cached panels, starts loading the scene (not waited for) and reads the new
    // scenario's documents into the property store at once.
    void LoadScene(Enums::Scene scene);
    // Why `scene` cannot be opened in this build (not registered, or its graph does not load;
    // the loader logs the graph's errors), or empty when it can.
    std::string WhyCannotLoad(Enums::Scene scene) const;

private:
    Enums::Scene _currentScene = Enums::Scene::Menu;
};

}  // namespace ward
