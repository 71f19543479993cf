#pragma once
// A weak reference to a game object or component: Get() is null once the target is destroyed.
#include <memory>

#include "engine/scene/Object.h"

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : link_(target ? static_cast<const Object*>(target)->Life() : nullptr), cached_(target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return link_ && link_->target ? cached_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { link_.reset(); cached_ = nullptr; }
    // True when it was set to an object that no longer exists.
    bool Expired() const { return link_ && !link_->target; }

private:
    std::shared_ptr<LifeLink> link_;
    T* cached_ = nullptr;
};

}  // namespace engine
