#pragma once
// A deferred call to one operation of a component, optionally with fixed arguments.
// Running it does nothing when it is unset or its target no longer exists.
#include <functional>
#include <string>
#include <type_traits>

#include "engine/scene/Handle.h"

namespace engine {

class Callback {
public:
    Callback() = default;

    // `method` may belong to a base of T.
    template <class T, class U, class... Bound, class... Args>
        requires std::is_base_of_v<U, T>
    static Callback Of(T* target, void (U::*method)(Args...), Bound&&... args) {
        Callback c;
        c.target_ = Handle<Object>(static_cast<Object*>(target));
        c.call_ = [target, method, ... a = std::forward<Bound>(args)]() { (target->*method)(a...); };
        return c;
    }
    // A callback tied to `owner`'s lifetime that runs any function.
    static Callback Bind(Object* owner, std::function<void()> fn) {
        Callback c;
        c.target_ = Handle<Object>(owner);
        c.call_ = std::move(fn);
        return c;
    }

    bool IsSet() const { return call_ != nullptr && target_.Get() != nullptr; }
    explicit operator bool() const { return IsSet(); }
    Object* Target() const { return target_.Get(); }
    // Exceptions from the call are logged with the target's name and not rethrown.
    void operator()() const;
    void Reset() { target_.Reset(); call_ = nullptr; }

private:
    Handle<Object> target_;
    std::function<void()> call_;
};

// Runs `fn`, logging an escaping exception as "<what> in <context>" instead of propagating it.
void RunGuarded(const std::string& context, const std::function<void()>& fn);

}  // namespace engine
