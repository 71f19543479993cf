#pragma once
// Reflection for graphs: which operations each component type offers, by name and argument
// types, registered explicitly from code. One registry per engine
// (engine.Service<OperationRegistry>()); a content checker can also make its own.
//
// Overloads: a name may have several signatures. A call takes the one whose parameter types
// equal the argument types; failing that, the only one that matches when int arguments
// widen to float parameters. Otherwise the call is an ArgumentError.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/fsm/OperationType.h"

namespace engine {

class Component;
class GameObject;

class OperationRegistry {
public:
    // Registers T under `name` (or returns its builder again to add more).
    template <class T>
    OperationTypeBuilder<T> Type(std::string name) {
        OperationType& t = Entry<T>();
        t.name_ = std::move(name);
        return OperationTypeBuilder<T>(*this, t);
    }

    const OperationType* FindType(std::string_view name) const;
    // The registered type of `c`: its exact type, else the most derived registered type it is.
    const OperationType* TypeOf(const Component& c) const;

    // Every signature of `op` on `type`, its own first, then its bases'.
    std::vector<const Operation*> Overloads(const OperationType& type, std::string_view op) const;
    // The overload a call with these argument types takes; null when none fits.
    const Operation* Resolve(const OperationType& type, std::string_view op, const std::vector<ValueType>& args) const;
    // For checking content without running it.
    bool Has(std::string_view typeName, std::string_view op, const std::vector<ValueType>& args) const;
    // Some registered type has `op` taking these arguments (when a graph's target is not typed).
    bool AnyHas(std::string_view op, const std::vector<ValueType>& args) const;
    // The operations a call with these arguments may run: the one of `typeName`, or with no type
    // name one per registered type that has it; with its metadata (points, ranges).
    std::vector<const Operation*> Candidates(std::string_view typeName, std::string_view op,
                                             const std::vector<ValueType>& args) const;

    // The component of `object` that a call goes to: the first of type `typeName` (or a type
    // derived from it); with no type name, the first that has `op`. Null when none.
    Component* FindTarget(const GameObject& object, std::string_view typeName, std::string_view op) const;

    // Calls `op` on `object`. Throws OperationError when no component offers it and
    // ArgumentError when no overload takes these arguments.
    std::optional<Value> Call(GameObject& object, std::string_view typeName, std::string_view op,
                              const std::vector<Value>& args) const;
    std::optional<Value> Call(Component& target, std::string_view op, const std::vector<Value>& args) const;

private:
    template <class T>
    friend class OperationTypeBuilder;
    template <class T>
    OperationType& Entry() {
        auto it = types_.find(std::type_index(typeid(T)));
        if (it != types_.end()) return *it->second;
        auto made = std::make_unique<OperationType>(
            std::type_index(typeid(T)), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        OperationType& ref = *made;
        types_.emplace(ref.id(), std::move(made));
        return ref;
    }

    std::map<std::type_index, std::unique_ptr<OperationType>> types_;
};

template <class T>
template <class B>
OperationTypeBuilder<T>& OperationTypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>, "Base<B>: B is not a base of this type");
    const OperationType* base = &registry_.template Entry<B>();
    for (const OperationType* b : type_.bases_)
        if (b == base) return *this;
    type_.bases_.push_back(base);
    return *this;
}

// Calls the operation `op` of a component of `target` (the first that offers it), through
// the registry of the target's engine; how game code forwards a tap by operation name.
// Throws OperationError or ArgumentError as OperationRegistry::Call does.
std::optional<Value> CallOperation(GameObject& target, std::string_view op, const std::vector<Value>& args = {});

}  // namespace engine
