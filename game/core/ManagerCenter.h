#pragma once
// The one way to reach a manager. Each is made on first use: the game manager and the flow
// manager on persistent scene objects of the current engine, the plain managers as objects
// kept here for the whole run. The locator knows only the core layer: each layer above says
// at start-up how its manager is made (Provide), so nothing here includes a later folder.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {
class Component;
class Engine;
}  // namespace engine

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
    // Found by the object name "ScenarioFlowManager", else made on a new object of that name
    // (by the finder the flow layer provides).
    static ScenarioFlowManager* flowManager();
    static LevelManager& levelManager();
    static NetworkManager& networkManager() { return Get<NetworkManager>("NetworkManager"); }
    static SoundManager& soundManager() { return Get<SoundManager>("SoundManager"); }
    // The panel registry (initialised once) and the UI manager.
    static ControllerManager& controllerManager() { return Get<ControllerManager>("ControllerManager"); }
    static UIManager& uiManager() { return Get<UIManager>("UIManager"); }

    // The engine the managers serve (the newest one alive); plain managers have no object of
    // their own to reach it through. Null between engines.
    static engine::Engine* currentEngine();

    // Nothing to do: called by the game manager before its first frame.
    static void Initialize() {}

    // How a later layer's plain manager is made on first use (Initialize() is called when it
    // has one). Kept across Reset.
    template <class T>
    static void Provide() {
        SlotOf(KeyOf<T>()).make = [] {
            auto made = std::make_shared<T>();
            if constexpr (requires(T& t) { t.Initialize(); }) made->Initialize();
            return std::shared_ptr<void>(made);
        };
    }
    // How the flow manager is found or made; the flow layer gives it at start-up.
    template <class T>
    static void ProvideFlowManager(std::function<T*()> findOrMake) {
        FlowFinder() = [findOrMake]() -> Found {
            T* found = findOrMake();
            return {found, found};
        };
    }
    // Puts an implementation in a slot (tests, a fake room client), initialised as above; the
    // slot is the room client's unless another is named.
    template <class T = NetworkManager, class U>
    static void Install(std::unique_ptr<U> manager) {
        std::shared_ptr<T> held(std::move(manager));
        if constexpr (requires(T& t) { t.Initialize(); }) {
            if (held) held->Initialize();
        }
        SlotOf(KeyOf<T>()).instance = std::move(held);
    }
    // Empties every slot (a new engine, a new test); what the layers provided stays.
    static void Reset();

private:
    struct Slot {
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>()> make;
    };
    struct Found {
        void* typed = nullptr;
        engine::Component* component = nullptr;
    };
    // A key per type that needs no complete type (typeid would).
    template <class T>
    static const void* KeyOf() {
        static const char key = 0;
        return &key;
    }
    static std::map<const void*, Slot>& PlainSlots();
    static Slot& SlotOf(const void* key);
    static std::function<Found()>& FlowFinder();

    template <class T>
    static T& Get(const char* name) {
        Slot& slot = SlotOf(KeyOf<T>());
        if (!slot.instance) {
            if (!slot.make) throw std::logic_error(std::string("no ") + name + " provided: its layer is not registered");
            slot.instance = slot.make();
        }
        return *static_cast<T*>(slot.instance.get());
    }
};

}  // namespace ward
