#pragma once
// One operation a graph can call by name: its argument types, its result type and a
// type-erased call. Arguments convert from Value through ArgTraits; the supported C++ types
// are bool, int, float, std::string (also const& and string_view), GameObject*,
// Handle<GameObject>, std::vector<std::string> (a list of texts) and Vec2 (a 2D position).
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/fsm/Value.h"

namespace engine {

class Component;

// A call by name that cannot be made: no such operation or target component.
class OperationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Wrong number or types of arguments for every overload of the operation.
class ArgumentError : public OperationError {
public:
    using OperationError::OperationError;
};

// An argument type without a specialisation here does not compile: graphs cannot pass it.
template <class A>
struct ArgTraits;

template <> struct ArgTraits<bool> {
    static constexpr ValueType type = ValueType::Bool;
    static bool From(const Value& v) { return v.AsBool(); }
};
template <> struct ArgTraits<int> {
    static constexpr ValueType type = ValueType::Int;
    static int From(const Value& v) { return v.AsInt(); }
};
template <> struct ArgTraits<float> {
    static constexpr ValueType type = ValueType::Float;
    static float From(const Value& v) { return v.AsFloat(); }
};
template <> struct ArgTraits<std::string> {
    static constexpr ValueType type = ValueType::String;
    static const std::string& From(const Value& v) { return v.AsString(); }
};
template <> struct ArgTraits<std::string_view> : ArgTraits<std::string> {};
template <> struct ArgTraits<GameObject*> {
    static constexpr ValueType type = ValueType::Object;
    static GameObject* From(const Value& v) { return v.AsObject(); }
};
template <> struct ArgTraits<Handle<GameObject>> : ArgTraits<GameObject*> {};
template <> struct ArgTraits<std::vector<std::string>> {
    static constexpr ValueType type = ValueType::TextList;
    static const std::vector<std::string>& From(const Value& v) { return v.AsTextList(); }
};
template <> struct ArgTraits<Vec2> {
    static constexpr ValueType type = ValueType::Vector2;
    static Vec2 From(const Value& v) { return v.AsVector2(); }
};

template <class R>
constexpr bool kReturnsValue = std::is_same_v<R, bool> || std::is_same_v<R, int> || std::is_same_v<R, float> ||
                               std::is_same_v<R, std::string> || std::is_same_v<R, GameObject*> ||
                               std::is_same_v<R, Handle<GameObject>>;

// What one call offers towards a run's points, so content can be checked without running it.
// Arguments are named by their index; an amount or id read from an argument is known only when
// the graph passes a literal.
struct OperationPoints {
    int total = 0;             // added to the total offered by every call
    int totalArg = -1;         // this int argument is added to the total offered
    int oncePerArg = -1;       // with `total`: offered once per value of this argument on a path
    bool scoreOnly = false;    // adds to the score; the total is offered elsewhere
    std::vector<int> quizzes;  // quiz ids it opens
    int quizArg = -1;          // or: the quiz id is this int argument plus `quizOffset`
    int quizOffset = 0;
    int perQuiz = 0;           // points each opened quiz offers (0: the graph judges the quiz)
    bool endsRun = false;      // shows the result: everything must have been offered by now

    bool OpensQuizzes() const { return !quizzes.empty() || quizArg >= 0; }
    bool Offers() const { return total > 0 || totalArg >= 0 || perQuiz > 0; }
};

// The values an int argument may take; a literal outside them is a content error.
struct ArgRange {
    int arg = 0;
    int min = 0, max = 0;
};

struct Operation {
    using Invoke = std::function<std::optional<Value>(Component&, const std::vector<Value>&)>;

    std::string name;
    std::vector<ValueType> params;
    std::optional<ValueType> result;  // none: returns nothing a variable can hold
    Invoke invoke;
    OperationPoints points;
    std::vector<ArgRange> ranges;

    // "AddCurrentScore(int)".
    std::string Signature() const;
};

// "(int, text)".
std::string FormatTypes(const std::vector<ValueType>& types);

namespace detail {

template <class R, class F, class... A, std::size_t... I>
std::optional<Value> InvokeWith(F& f, const std::vector<Value>& args, std::index_sequence<I...>) {
    if constexpr (kReturnsValue<R>) {
        return Value(f(ArgTraits<std::remove_cvref_t<A>>::From(args[I])...));
    } else {
        f(ArgTraits<std::remove_cvref_t<A>>::From(args[I])...);
        return std::nullopt;
    }
}

// Builds the operation for `call(T&, A...) -> R`; `T` is checked with dynamic_cast so a
// base-type operation runs on a derived component.
template <class T, class R, class... A, class F>
Operation MakeOperation(std::string name, F call) {
    Operation op;
    op.name = std::move(name);
    op.params = {ArgTraits<std::remove_cvref_t<A>>::type...};
    if constexpr (kReturnsValue<R>) op.result = Value(R{}).type();
    op.invoke = [call](Component& c, const std::vector<Value>& args) -> std::optional<Value> {
        T* self = dynamic_cast<T*>(&c);
        if (!self) throw OperationError("operation called on a component of another type");
        auto bound = [&](auto&&... a) -> decltype(auto) { return call(*self, std::forward<decltype(a)>(a)...); };
        return InvokeWith<R, decltype(bound), A...>(bound, args, std::index_sequence_for<A...>{});
    };
    return op;
}

template <class F>
struct LambdaTraits : LambdaTraits<decltype(&F::operator())> {};
template <class L, class R, class Self, class... A>
struct LambdaTraits<R (L::*)(Self, A...) const> {
    using self = std::remove_cvref_t<Self>;
    template <class T, class Fn>
    static Operation Make(std::string name, Fn fn) { return MakeOperation<T, R, A...>(std::move(name), std::move(fn)); }
};
template <class L, class R, class Self, class... A>
struct LambdaTraits<R (L::*)(Self, A...)> : LambdaTraits<R (L::*)(Self, A...) const> {};

}  // namespace detail

}  // namespace engine
