#pragma once
// One running game world. Tick(dt) runs a frame in this order:
//   1. input: queued taps, drags and keys go to the handlers (widgets, then 3D colliders)
//   2. FixedUpdate for each 0.02 s physics step due
//   3. Start for components that have not started
//   4. Update
//   5. routines whose wait is over
//   6. tweens and animations (tickers)
//   7. destruction of what was destroyed this frame (OnDisable, OnDestroy)
//   8. scene loads that are due
// The headless front end ticks with a fixed dt, so a run is the same on every machine.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/time/Clock.h"
#include "engine/time/RoutineRunner.h"

namespace engine {

class Preferences;
class Settings;

// Advanced once a frame after routines: tweens and animation players.
class Ticker {
public:
    virtual ~Ticker() = default;
    virtual void Advance(const Clock& clock) = 0;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine most recently created and still alive; only the static manager locator of
    // the game uses it, everything else reaches its engine through its objects.
    static Engine* Current();

    void Tick(float dt);
    void RunFrames(int frames, float dt = 1.0f / 60.0f);
    // Ticks until `seconds` of simulated time have passed.
    void RunFor(float seconds, float dt = 1.0f / 60.0f);

    Clock& clock() { return clock_; }
    Input& input() { return input_; }
    Application& application() { return application_; }
    SceneManager& scenes() { return *scenes_; }
    Templates& templates() { return templates_; }
    Resources& resources() { return resources_; }
    RoutineRunner& routines() { return routines_; }

    // In the scene being built, else the active scene (or under `parent`).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject* Instantiate(std::string_view templateName, GameObject* parent = nullptr) {
        return templates_.Instantiate(templateName, parent);
    }
    // Removed at the end of this frame; OnDisable and OnDestroy run then.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    void AddTicker(Ticker* t);
    void RemoveTicker(Ticker* t);

    // While a template or scene is being built, Awake and OnEnable wait until it is complete.
    class Construction {
    public:
        explicit Construction(Engine& e) : e_(e) { ++e_.constructionDepth_; }
        ~Construction();
    private:
        Engine& e_;
    };
    bool Constructing() const { return constructionDepth_ > 0; }

    std::size_t ComponentCount() const { return components_.size(); }

    // One instance of T per engine, made on first use (T(Engine&) or T()), destroyed after
    // every scene: how modules keep per-engine state (state-machine globals, audio backend,
    // UI roots) without globals.
    template <class T>
    T& Service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it != services_.end()) return *static_cast<T*>(it->second.get());
        std::shared_ptr<T> made;
        if constexpr (std::is_constructible_v<T, Engine&>) made = std::make_shared<T>(*this);
        else made = std::make_shared<T>();
        T& ref = *made;
        services_.emplace(std::type_index(typeid(T)), std::move(made));
        serviceOrder_.push_back(std::type_index(typeid(T)));
        return ref;
    }
    template <class T>
    T* FindService() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class SceneManager;
    void Register(Component* c);
    void DestroyNow(const std::vector<GameObject*>& roots);
    void DestroyPending();

    Clock clock_;
    Input input_;
    Application application_;
    Resources resources_;
    Templates templates_{*this};
    RoutineRunner routines_{clock_};
    std::unique_ptr<SceneManager> scenes_;

    // Creation order. Destroyed entries stay (flagged) until the frame is over, so the phases
    // walk it by index without copying: an idle frame allocates nothing.
    std::vector<Component*> components_;
    std::vector<Component*> unstarted_;
    bool componentsDirty_ = false;
    std::vector<Component*> pendingLifecycle_;
    std::vector<Handle<GameObject>> pendingDestroyObjects_;
    std::vector<Handle<Component>> pendingDestroyComponents_;
    std::vector<Ticker*> tickers_;
    std::vector<Ticker*> tickerSnapshot_;
    bool tickersDirty_ = false;
    int constructionDepth_ = 0;
    bool anyDestroyed_ = false;
    bool ticking_ = false;
    // Destroyed objects and components wait here until the frame is over, so raw pointers
    // taken for a phase stay valid; handles to them are already null.
    std::vector<std::unique_ptr<GameObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    void FreeDead();
    Engine* previous_ = nullptr;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::type_index> serviceOrder_;  // destroyed in reverse order of creation
};

}  // namespace engine
