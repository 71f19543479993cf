/*
 * Joins tree links, state and typed component lookup in one node. The object owns its components
 * and holds its Transform by value, while parent, children and scene are plain pointers it does
 * not own. Components enter through AddComponent, which hands them to Attach, and the lookups then
 * scan them in stored order with dynamic_cast, so asking for a base class matches derived
 * components too.
 */
#pragma once
// A named node of a scene: tag, active state, parent and children, a Transform, components.
// The scene owns it; hold a Handle<GameObject> to keep a reference across frames.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;
class Engine;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    std::string DebugName() const override { return Path(); }
    // "Root/Child/Grandchild".
    std::string Path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool IsDestroyed() const { return destroyed_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Moves this object (and its children) under `parent`, or to the top of its scene.
    void SetParent(GameObject* parent, bool keepWorldPosition = false);
    // A descendant by relative path "Child/Grandchild", active or not.
    GameObject* Find(std::string_view path) const;
    GameObject* Root();

    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    // The raw pointer is taken before ownership moves to Attach. On an active object, outside the
    // construction of a template or scene, Awake has already run when this returns, so values it
    // needs must come through the constructor arguments.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Gives the first match that is not destroyed, whether or not it is enabled or its object
    // active.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, with this object before its children. The walk goes on below an inactive
    // object, but its descendants then fail the same test, since activeInHierarchy looks at all
    // ancestors.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // Starts at this object itself, then climbs to the root; inactive ancestors count.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Unfiltered: destroyed components still in the list show up here, unlike in the lookups
    // above.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Lifecycle;
    friend class Engine;
    void Attach(std::unique_ptr<Component> c);
    // Appends to one shared vector through the recursion, parents before children.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy())
            for (auto& c : components_)
                if (!c->IsDestroyed())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (GameObject* child : children_) child->CollectInChildren(out, includeInactive);
    }

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    // Set for a whole subtree by Lifecycle::MarkDestroyed; lookups by name skip the object from
    // then on.
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
