/*
 * Keeps colliders and cameras in two lists sorted by serial, each item at most once.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/physics/Camera.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

template <class T>
void InsertBySerial(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) != list.end()) return;
    // Items can come back after being hidden, so appending is not enough: serial 2 added to 1 and
    // 3 lands between them. The serial must be set before Add.
    auto at = std::upper_bound(list.begin(), list.end(), item,
                               [](const T* a, const T* b) { return a->serial() < b->serial(); });
    list.insert(at, item);
}

}  // namespace

void PhysicsWorld::Add(Collider* c) { InsertBySerial(colliders_, c); }
void PhysicsWorld::Remove(Collider* c) { std::erase(colliders_, c); }
void PhysicsWorld::Add(Camera* c) { InsertBySerial(cameras_, c); }
void PhysicsWorld::Remove(Camera* c) { std::erase(cameras_, c); }

}  // namespace engine
