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
#include <stdexcept>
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

    // Metadata of the operation registered last, for content checks:
    //   .Op("AddTotalScore", &F::AddTotalScore).OffersArg(0)
    //   .Op("ShowQuiz_FullFlow", &F::ShowQuiz_FullFlow).OpensQuizArg(0, 0, 10)
    //   .Op("ScoreExercise", &F::ScoreExercise).OffersOncePer(10, 0)
    // Offers `n` to the total at every call.
    OperationTypeBuilder& Offers(int n) { return Last([n](Operation& o) { o.points.total = n; }); }
    // Offers the int argument `arg` to the total.
    OperationTypeBuilder& OffersArg(int arg) { return Last([arg](Operation& o) { o.points.totalArg = arg; }, arg); }
    // Offers `n` once per value of argument `arg` on a path (an exercise tried several times).
    OperationTypeBuilder& OffersOncePer(int n, int arg) {
        return Last([n, arg](Operation& o) { o.points.total = n; o.points.oncePerArg = arg; }, arg, false);
    }
    // Adds to the score alone; its total is offered by another call.
    OperationTypeBuilder& AddsScoreOnly() { return Last([](Operation& o) { o.points.scoreOnly = true; }); }
    // Opens the quiz `id`, which offers `points` (0: the graph judges it).
    OperationTypeBuilder& OpensQuiz(int id, int points) {
        return Last([id, points](Operation& o) { o.points.quizzes.push_back(id); o.points.perQuiz = points; });
    }
    // Opens the quiz whose id is the int argument `arg` plus `offset`.
    OperationTypeBuilder& OpensQuizArg(int arg, int offset, int points) {
        return Last([=](Operation& o) { o.points.quizArg = arg; o.points.quizOffset = offset; o.points.perQuiz = points; }, arg);
    }
    // Shows the result: every path must have offered the maximum by the time it runs.
    OperationTypeBuilder& EndsRun() { return Last([](Operation& o) { o.points.endsRun = true; }); }
    // The int argument `arg` takes only min..max.
    OperationTypeBuilder& Range(int arg, int min, int max) {
        return Last([=](Operation& o) { o.ranges.push_back({arg, min, max}); }, arg);
    }

private:
    template <class F>
    OperationTypeBuilder& Last(F set, int arg = -1, bool intArg = true) {
        if (type_.ops_.empty()) throw std::logic_error("operation metadata before any Op on " + type_.name_);
        Operation& op = type_.ops_.back();
        if (arg >= static_cast<int>(op.params.size()) ||
            (arg >= 0 && intArg && op.params[static_cast<std::size_t>(arg)] != ValueType::Int))
            throw std::logic_error(op.Signature() + " has no int argument " + std::to_string(arg));
        set(op);
        return *this;
    }

    OperationRegistry& registry_;
    OperationType& type_;
};

}  // namespace engine
