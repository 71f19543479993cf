/*
 * Owns the loaded scenes and swaps them by running registered builder functions. Immediate and
 * queued loads meet in Build, which empties the old scenes for a single load, adds the new one,
 * runs its builder and raises sceneLoaded. The persistent scene is held outside the list of loaded
 * scenes, so a single load leaves it in place.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/Lifecycle.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    persistentScene_ = std::make_unique<Scene>(engine, "DontDestroyOnLoad", true);
    persistent_ = persistentScene_.get();
    // Gives active_ a target before the first load, since ActiveScene dereferences it.
    scenes_.push_back(std::make_unique<Scene>(engine, "Untitled"));
    active_ = scenes_.back().get();
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

void SceneManager::Unregister(std::string_view name) {
    if (auto it = builders_.find(name); it != builders_.end()) builders_.erase(it);
}

bool SceneManager::IsRegistered(std::string_view name) const { return builders_.find(name) != builders_.end(); }

// Does not see the persistent scene; with several scenes of one name, the earliest loaded wins.
Scene* SceneManager::GetScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_);
    return out;
}

void SceneManager::DestroyScene(Scene& scene) {
    // Objects already waiting for destruction go too; a hook may create new ones, so repeat.
    for (int pass = 0; pass < 8 && !scene.objects_.empty(); ++pass) {
        // Scene::Roots would not do here, as it leaves out objects already marked destroyed.
        std::vector<GameObject*> roots;
        for (auto& o : scene.objects_)
            if (!o->parent()) roots.push_back(o.get());
        engine_.DestroyNow(roots);
    }
    if (!scene.objects_.empty()) Log::Error("scene \"{}\": objects kept being created while it was unloaded", scene.name());
}

Scene* SceneManager::Build(const std::string& name, LoadMode mode) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("no scene named \"{}\" is registered", name);
        return nullptr;
    }
    if (mode == LoadMode::Single) {
        // Objects marked persistent in an OnDestroy survive too; copies keep this safe.
        std::vector<Scene*> old;
        for (auto& s : scenes_) old.push_back(s.get());
        for (Scene* s : old) DestroyScene(*s);
        scenes_.clear();
        active_ = nullptr;
    }
    scenes_.push_back(std::make_unique<Scene>(engine_, name));
    Scene* scene = scenes_.back().get();
    if (mode == LoadMode::Single || !active_) active_ = scene;
    {
        // Saved and put back because a builder may itself load a scene; CreationScene then returns
        // to the outer one.
        Scene* outer = building_;
        building_ = scene;
        // Hooks wait while this lives. It ends with the block, before sceneLoaded is raised.
        Engine::Construction constructing(engine_);
        try {
            it->second(*scene);
        } catch (const std::exception& e) {
            // The scene stays loaded with whatever was built so far, and the caller still gets it.
            Log::Error("scene \"{}\" failed to build: {}", name, e.what());
        }
        building_ = outer;
    }
    sceneLoaded.Raise(name);
    return scene;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadMode mode) { return Build(name, mode); }

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name, LoadMode mode) {
    auto op = std::make_shared<SceneLoad>();
    op->name = name;
    op->mode = mode;
    op->requestedFrame = engine_.clock().CurrentFrame();
    if (!IsRegistered(name)) {
        Log::Error("no scene named \"{}\" is registered", name);
        // Finished at once, so a routine waiting on it is not held up.
        op->done = op->failed = true;
        return op;
    }
    pending_.push_back(op);
    return op;
}

void SceneManager::FinishDueLoads() {
    if (pending_.empty()) return;
    long frame = engine_.clock().frameCount();
    std::vector<std::shared_ptr<SceneLoad>> due;
    // A load with requestedFrame 10 stays queued while the count is 10 and is taken at 11. Due
    // loads leave pending_ before they are built, so a builder may queue more without disturbing
    // the loop below.
    std::erase_if(pending_, [&](auto& op) {
        if (op->requestedFrame >= frame) return false;
        due.push_back(op);
        return true;
    });
    for (auto& op : due) {
        // failed is written before done, so it already holds when IsDone turns true.
        op->failed = Build(op->name, op->mode) == nullptr;
        op->done = true;
    }
}

void SceneManager::UnloadScene(const std::string& name) {
    Scene* s = GetScene(name);
    if (!s) return;
    DestroyScene(*s);
    std::erase_if(scenes_, [s](auto& p) { return p.get() == s; });
    if (active_ == s) {
        // active_ must keep pointing at a scene, so an empty one is made when the last is gone.
        if (scenes_.empty()) scenes_.push_back(std::make_unique<Scene>(engine_, "Untitled"));
        active_ = scenes_.front().get();
    }
}

void SceneManager::MarkPersistent(GameObject& object) {
    // The whole tree moves, because parent and children share one scene.
    GameObject* root = object.Root();
    root->scene().MoveTree(*root, *persistent_);
}

GameObject* SceneManager::Find(std::string_view nameOrPath) const {
    // Load order, persistent scene last: on equal names the loaded scene's object wins.
    for (Scene* s : LoadedScenes())
        if (GameObject* g = s->Find(nameOrPath)) return g;
    return nullptr;
}

GameObject* SceneManager::FindWithTag(std::string_view tag) const {
    for (Scene* s : LoadedScenes())
        for (auto& o : s->Objects())
            if (o->tag() == tag && !o->IsDestroyed() && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> SceneManager::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (Scene* s : LoadedScenes())
        for (auto& o : s->Objects())
            if (o->tag() == tag && !o->IsDestroyed() && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

}  // namespace engine
