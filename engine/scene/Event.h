/*
 * Holds subscriptions as shared entries that both the live list and a running raise's copy point
 * to, so marking one dead is seen by both. Methods are identified by owner and method bytes and
 * carry token 0; functions get a token counted up from 1. Raise calls what is alive and has not
 * lost its owner, logs a standard exception and goes on to the next handler, then purges dead
 * entries.
 */
#pragma once
// A multicast event. Raise() walks a copy of the subscriber list taken when the raise starts
// and skips subscribers removed or destroyed since, so a handler may unsubscribe itself,
// subscribe others or load a scene in the middle of a raise.
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/Handle.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Token = int;

    // Subscribes `method` of `owner`; subscribing the same pair twice keeps one entry.
    template <class T>
    void Subscribe(T* owner, void (T::*method)(Args...)) {
        Key key = KeyOf(owner, method);
        for (auto& e : entries_)
            if (e->alive && e->key == key) return;
        auto entry = std::make_shared<Entry>();
        entry->owner = Handle<Object>(static_cast<Object*>(owner));
        entry->key = key;
        entry->fn = [owner, method](Args... a) { (owner->*method)(a...); };
        entries_.push_back(std::move(entry));
    }
    template <class T>
    void Unsubscribe(T* owner, void (T::*method)(Args...)) {
        Key key = KeyOf(owner, method);
        RemoveIf([&](const Entry& e) { return e.key == key; });
    }
    // Removes every subscription of `owner`.
    void UnsubscribeAll(const Object* owner) {
        RemoveIf([&](const Entry& e) { return e.key.owner == owner; });
    }
    // A free function; `owner` (optional) ends the subscription when destroyed.
    Token Subscribe(std::function<void(Args...)> fn, Object* owner = nullptr) {
        auto entry = std::make_shared<Entry>();
        entry->token = ++lastToken_;
        entry->key.owner = owner;
        // Tells a function given no owner, which runs until removed, from one whose owner has
        // since been destroyed; the handle is empty in both cases.
        entry->hasOwner = owner != nullptr;
        entry->owner = Handle<Object>(owner);
        entry->fn = std::move(fn);
        entries_.push_back(std::move(entry));
        return lastToken_;
    }
    void Unsubscribe(Token token) {
        RemoveIf([&](const Entry& e) { return e.token == token; });
    }
    void Clear() { RemoveIf([](const Entry&) { return true; }); }

    void Raise(Args... args) {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (!e->alive) continue;
            if ((e->token == 0 || e->hasOwner) && !e->owner.Get()) continue;
            try {
                // Passed as lvalues, not forwarded, since later handlers need the same arguments.
                e->fn(args...);
            } catch (const std::exception& ex) {
                Object* o = e->owner.Get();
                Log::Error("{}: event handler failed: {}", o ? o->DebugName() : std::string("event"), ex.what());
            }
        }
        // Works on the live list, so a handler subscribed during this raise stays in it for the
        // next one.
        std::erase_if(entries_, [](auto& e) { return !e->alive || ((e->token == 0 || e->hasOwner) && !e->owner.Get()); });
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& e : entries_)
            if (e->alive && (e->token != 0 && !e->hasOwner ? true : e->owner.Get() != nullptr)) ++n;
        return n;
    }

private:
    struct Key {
        const void* owner = nullptr;
        // Zero-filled, so a method pointer smaller than two words still compares equal over the
        // full array.
        unsigned char method[2 * sizeof(void*)] = {};
        bool operator==(const Key& o) const { return owner == o.owner && std::memcmp(method, o.method, sizeof method) == 0; }
    };
    struct Entry {
        Handle<Object> owner;
        Key key;
        int token = 0;
        bool hasOwner = false;
        bool alive = true;
        std::function<void(Args...)> fn;
    };

    template <class T, class M>
    static Key KeyOf(T* owner, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method));
        Key k;
        // Converted to Object first, because a base's address can differ from the derived one;
        // UnsubscribeAll compares against an Object pointer too.
        k.owner = static_cast<const Object*>(owner);
        std::memcpy(k.method, &method, sizeof(M));
        return k;
    }
    template <class P>
    void RemoveIf(P pred) {
        // Marking comes before erasing: a raise in progress holds its own pointers and learns of
        // the removal from the flag alone.
        for (auto& e : entries_)
            if (e->alive && pred(*e)) e->alive = false;
        std::erase_if(entries_, [](auto& e) { return !e->alive; });
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    int lastToken_ = 0;
};

}  // namespace engine
