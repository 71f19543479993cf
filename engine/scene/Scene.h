#pragma once
// A loaded scene: owns its game objects, in creation order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class Scene {
public:
    Scene(Engine& engine, std::string name, bool persistent = false)
        : engine_(engine), name_(std::move(name)), persistent_(persistent) {}
    ~Scene();

    const std::string& name() const { return name_; }
    bool IsPersistent() const { return persistent_; }
    Engine& engine() const { return engine_; }

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    std::vector<GameObject*> Roots() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    // First active object named `name`, or at path "Root/Child".
    GameObject* Find(std::string_view nameOrPath) const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Engine;
    // Moves `root` and its descendants into `to`.
    void MoveTree(GameObject& root, Scene& to);
    // Hands the objects to `graveyard` (freed when the frame is over).
    void Erase(const std::vector<GameObject*>& dead, std::vector<std::unique_ptr<GameObject>>& graveyard);

    Engine& engine_;
    std::string name_;
    bool persistent_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
