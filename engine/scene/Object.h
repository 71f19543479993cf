#pragma once
// Base of everything a Handle can point at (game objects and components).
// The life link is shared with every Handle, so a handle knows when its target is gone.
#include <memory>
#include <string>

namespace engine {

struct LifeLink {
    class Object* target;
};

class Object {
public:
    Object() : life_(std::make_shared<LifeLink>(LifeLink{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->target = nullptr; }

    const std::shared_ptr<LifeLink>& Life() const { return life_; }
    // The name used in log lines: a game object's name, a component's "Object/Type".
    virtual std::string DebugName() const = 0;

private:
    friend class Engine;
    // Handles stop seeing the object before its memory goes (it may be freed at frame end).
    void Expire() { life_->target = nullptr; }
    std::shared_ptr<LifeLink> life_;
};

}  // namespace engine
