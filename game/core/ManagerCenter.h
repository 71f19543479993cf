#pragma once
// The one way to reach a manager. Each is made on first use: the game manager and the flow
// manager on persistent scene objects of the current engine, the plain managers as objects
// kept here for the whole run.
#include <memory>

#include "engine/scene/Handle.h"

namespace ward {

class GameManager;
class ScenarioFlowManager;
class LevelManager;
class NetworkManager;
class SoundManager;
class ControllerManager;
class UIManager;

class ManagerCenter {
public:
    ManagerCenter() = delete;

    // Found by the object name "GameManager", else made from "Prefabs/GameManager".
    static GameManager* gameManager();
    // Found by the object name "ScenarioFlowManager", else made on a new object of that name.
    static ScenarioFlowManager* flowManager();
    static LevelManager& levelManager();
    static NetworkManager& networkManager();
    static SoundManager& soundManager();
    // The panel registry (initialised once) and the UI manager.
    static ControllerManager& controllerManager();
    static UIManager& uiManager();

    // Nothing to do: called by the game manager before its first frame.
    static void Initialize() {}

    // For the layers that come later and for tests: put an implementation in a slot.
    static void Install(std::unique_ptr<NetworkManager> network);
    // Empties every slot (a new engine, a new test).
    static void Reset();

private:
    template <class T>
    static T& GetManager(std::unique_ptr<T>& slot);
};

}  // namespace ward
