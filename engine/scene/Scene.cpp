/*
 * Keeps the owning list of a scene's objects and searches it. Tree links live in the objects,
 * while ownership stays flat here, so moving or erasing means picking entries out of the list by
 * set membership. An object's scene_ must name the scene that owns it, which creation and moves
 * both maintain.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

Scene::~Scene() = default;

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    // A parent in another scene decides where the object goes, so that parent and child end up in
    // the same scene.
    Scene& target = parent ? parent->scene() : *this;
    auto obj = std::make_unique<GameObject>(target, std::move(name));
    GameObject* raw = obj.get();
    target.objects_.push_back(std::move(obj));
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    }
    return raw;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->parent() && !o->IsDestroyed()) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    std::size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        // Root names may repeat, so a root without an active match does not end the search.
        for (auto& o : objects_)
            if (!o->parent() && o->name() == rootName && !o->IsDestroyed())
                if (GameObject* f = o->Find(nameOrPath.substr(slash + 1)); f && f->activeInHierarchy()) return f;
        return nullptr;
    }
    for (auto& o : objects_)
        if (o->name() == nameOrPath && !o->IsDestroyed() && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void Scene::MoveTree(GameObject& root, Scene& to) {
    if (&to == this) return;
    std::unordered_set<GameObject*> tree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.insert(g);
        for (GameObject* c : g->children()) stack.push_back(c);
    }
    // Keeps creation order in both scenes.
    auto split = std::stable_partition(objects_.begin(), objects_.end(), [&](auto& o) { return !tree.count(o.get()); });
    // With A, B, C, D listed and B the parent of D, moving B leaves A and C here and appends B,
    // then D, to the target.
    for (auto it = split; it != objects_.end(); ++it) {
        (*it)->scene_ = &to;
        to.objects_.push_back(std::move(*it));
    }
    objects_.erase(split, objects_.end());
}

void Scene::Erase(const std::vector<GameObject*>& dead, std::vector<std::unique_ptr<GameObject>>& graveyard) {
    if (dead.empty()) return;
    std::unordered_set<GameObject*> set(dead.begin(), dead.end());
    auto split = std::stable_partition(objects_.begin(), objects_.end(), [&](auto& o) { return !set.count(o.get()); });
    // Ownership passes on instead of ending here, so pointers to these objects stay valid until
    // the graveyard lets them go.
    for (auto it = split; it != objects_.end(); ++it) graveyard.push_back(std::move(*it));
    objects_.erase(split, objects_.end());
}

}  // namespace engine
