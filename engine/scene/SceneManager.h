#pragma once
// Loads scenes by name from registered builders, singly (replacing all but persistent objects)
// or additively; asynchronous loads complete in the scene-load phase of a later frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/time/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Scene;

enum class LoadMode { Single, Additive };

class SceneLoad : public Pending {
public:
    std::string name;
    LoadMode mode = LoadMode::Single;
    long requestedFrame = 0;
    bool done = false;
    bool failed = false;
    bool IsDone() const override { return done; }
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void Register(std::string name, Builder builder);
    // For a build that leaves a scene out; a loaded scene of that name stays loaded.
    void Unregister(std::string_view name);
    bool IsRegistered(std::string_view name) const;

    // Builds the scene now. Returns null (and logs) for an unknown name.
    Scene* LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name, LoadMode mode = LoadMode::Single);
    void UnloadScene(const std::string& name);

    // The last scene loaded singly; an empty "Untitled" scene before any load.
    Scene& ActiveScene() const { return *active_; }
    Scene& PersistentScene() const { return *persistent_; }
    Scene* GetScene(std::string_view name) const;
    std::vector<Scene*> LoadedScenes() const;  // persistent scene last
    // Where objects created without a parent go: the scene being built, else the active one.
    Scene& CreationScene() const { return building_ ? *building_ : *active_; }

    // Survives every later scene change; applies to the object's root.
    void MarkPersistent(GameObject& object);

    // Search active objects of every loaded scene.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;

    // Raised with the scene's name after it is built.
    Event<const std::string&> sceneLoaded;

    // The scene-load phase of a frame.
    void FinishDueLoads();

private:
    Scene* Build(const std::string& name, LoadMode mode);
    void DestroyScene(Scene& scene);

    Engine& engine_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded, non-persistent
    std::unique_ptr<Scene> persistentScene_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<std::shared_ptr<SceneLoad>> pending_;
};

}  // namespace engine
