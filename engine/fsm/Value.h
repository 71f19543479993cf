#pragma once
// A typed value of the state-machine runtime: bool, int, float, text, scene object, a list of
// texts (frame names, captions) or a 2D position.
// Scene objects are held weakly, so a variable never keeps a destroyed object alive.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine {

// The order is the order of Value's alternatives.
enum class ValueType { Bool, Int, Float, String, Object, TextList, Vector2 };

// "bool", "int", "float", "text", "object", "text[]", "vector2": the names graphs use in type
// attributes.
std::string_view ValueTypeName(ValueType type);
std::optional<ValueType> ParseValueType(std::string_view name);

class Value {
public:
    Value() : v_(false) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(i) {}
    Value(float f) : v_(f) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(const char* s) : v_(std::string(s)) {}  // not bool
    Value(GameObject* g) : v_(Handle<GameObject>(g)) {}
    Value(Handle<GameObject> g) : v_(std::move(g)) {}
    Value(std::vector<std::string> list) : v_(std::move(list)) {}
    Value(Vec2 p) : v_(p) {}

    // The zero of a type: false, 0, 0.0, "", no object.
    static Value Default(ValueType type);
    // A literal of `type` from its text; nothing when the text is not one. Objects only
    // parse from the empty text (no object): named objects are found at run time. A text list
    // is written with its items separated by | ("" is the empty list); a 2D position as two
    // numbers separated by a comma ("120, -40").
    static std::optional<Value> Parse(ValueType type, std::string_view text);

    ValueType type() const { return static_cast<ValueType>(v_.index()); }

    bool AsBool() const { return std::get<bool>(v_); }
    int AsInt() const { return std::get<int>(v_); }
    // Ints widen, so an int argument reaches a float parameter.
    float AsFloat() const { return type() == ValueType::Int ? static_cast<float>(AsInt()) : std::get<float>(v_); }
    const std::string& AsString() const { return std::get<std::string>(v_); }
    GameObject* AsObject() const { return std::get<Handle<GameObject>>(v_).Get(); }
    const std::vector<std::string>& AsTextList() const { return std::get<std::vector<std::string>>(v_); }
    Vec2 AsVector2() const { return std::get<Vec2>(v_); }

    // For log lines: true, 3, 1.5, "text", Ward/Bed or null, ["a", "b"], (120, -40).
    std::string ToString() const;
    bool operator==(const Value& o) const;

private:
    std::variant<bool, int, float, std::string, Handle<GameObject>, std::vector<std::string>, Vec2> v_;
};

}  // namespace engine
