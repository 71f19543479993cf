#pragma once
// The operations of one component type, and its base types whose operations it inherits.
// Filled through OperationRegistry::Type<T>(name):
//   ops.Type<ScenarioFlowManager>("ScenarioFlowManager")
//       .Op("AddCurrentScore", &ScenarioFlowManager::AddCurrentScore)
//       .Op("Twice", [](ScenarioFlowManager& f, int n) { f.AddCurrentScore(2 * n); });
//   ops.Type<NS1A_SceneHandler>("NS1A_SceneHandler").Base<SceneHandler>();
// An overloaded member function needs a static_cast to name one overload (or use a lambda);
// registering the same name again with other argument types adds an overload.
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/fsm/Operation.h"

namespace engine {

class Component;

class OperationType {
public:
    OperationType(std::type_index id, std::function<bool(const Component&)> is) : id_(id), is_(std::move(is)) {}

    const std::string& name() const { return name_; }
    std::type_index id() const { return id_; }
    bool Matches(const Component& c) const { return is_(c); }
    const std::vector<Operation>& ops() const { return ops_; }
    const std::vector<const OperationType*>& bases() const { return bases_; }
    // This type or one of its bases, transitively, is named `name`.
    bool IsA(std::string_view name) const;
    // How many base steps lie below this type (0 without bases): picks the most derived match.
    int Depth() const;

private:
    friend class OperationRegistry;
    template <class T>
    friend class OperationTypeBuilder;
    std::string name_;
    std::type_index id_;
    std::function<bool(const Component&)> is_;
    std::vector<Operation> ops_;
    std::vector<const OperationType*> bases_;
};

class OperationRegistry;

template <class T>
class OperationTypeBuilder {
public:
    OperationTypeBuilder(OperationRegistry& registry, OperationType& type) : registry_(registry), type_(type) {}

    template <class R, class C, class... A>
    OperationTypeBuilder& Op(std::string name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T>, "the operation is not a member of this type or a base");
        type_.ops_.push_back(detail::MakeOperation<T, R, A...>(
            std::move(name), [fn](T& self, auto&&... a) -> R { return (self.*fn)(std::forward<decltype(a)>(a)...); }));
        return *this;
    }
    template <class R, class C, class... A>
    OperationTypeBuilder& Op(std::string name, R (C::*fn)(A...) const) {
        static_assert(std::is_base_of_v<C, T>, "the operation is not a member of this type or a base");
        type_.ops_.push_back(detail::MakeOperation<T, R, A...>(
            std::move(name), [fn](T& self, auto&&... a) -> R { return (self.*fn)(std::forward<decltype(a)>(a)...); }));
        return *this;
    }
    // A lambda taking the component first: [](T& self, int n) { ... }.
    template <class F, class = decltype(&F::operator())>
    OperationTypeBuilder& Op(std::string name, F fn) {
        using Traits = detail::LambdaTraits<F>;
        static_assert(std::is_base_of_v<typename Traits::self, T>, "the lambda's first parameter must be T&");
        type_.ops_.push_back(Traits::template Make<T>(std::move(name), std::move(fn)));
        return *this;
    }
    // T inherits B's operations (B's own, registered before or after this call).
    template <class B>
    OperationTypeBuilder& Base();

private:
    OperationRegistry& registry_;
    OperationType& type_;
};

}  // namespace engine
