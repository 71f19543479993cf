#include "engine/fsm/Value.h"

#include <charconv>

#include <fmt/format.h>

namespace engine {

std::string_view ValueTypeName(ValueType type) {
    switch (type) {
        case ValueType::Bool: return "bool";
        case ValueType::Int: return "int";
        case ValueType::Float: return "float";
        case ValueType::String: return "text";
        case ValueType::Object: return "object";
    }
    return "?";
}

std::optional<ValueType> ParseValueType(std::string_view name) {
    for (ValueType t : {ValueType::Bool, ValueType::Int, ValueType::Float, ValueType::String, ValueType::Object})
        if (ValueTypeName(t) == name) return t;
    return std::nullopt;
}

Value Value::Default(ValueType type) {
    switch (type) {
        case ValueType::Bool: return Value(false);
        case ValueType::Int: return Value(0);
        case ValueType::Float: return Value(0.0f);
        case ValueType::String: return Value(std::string());
        case ValueType::Object: return Value(static_cast<GameObject*>(nullptr));
    }
    return Value();
}

std::optional<Value> Value::Parse(ValueType type, std::string_view text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    switch (type) {
        case ValueType::Bool:
            if (text == "true") return Value(true);
            if (text == "false") return Value(false);
            return std::nullopt;
        case ValueType::Int: {
            int i = 0;
            if (!text.empty() && *first == '+') ++first;
            auto [p, ec] = std::from_chars(first, last, i);
            if (ec != std::errc() || p != last || first == last) return std::nullopt;
            return Value(i);
        }
        case ValueType::Float: {
            float f = 0;
            if (!text.empty() && *first == '+') ++first;
            auto [p, ec] = std::from_chars(first, last, f);
            if (ec != std::errc() || p != last || first == last) return std::nullopt;
            return Value(f);
        }
        case ValueType::String: return Value(text);
        case ValueType::Object:
            if (text.empty()) return Default(ValueType::Object);
            return std::nullopt;
    }
    return std::nullopt;
}

std::string Value::ToString() const {
    switch (type()) {
        case ValueType::Bool: return AsBool() ? "true" : "false";
        case ValueType::Int: return std::to_string(AsInt());
        case ValueType::Float: return fmt::format("{}", std::get<float>(v_));
        case ValueType::String: return fmt::format("\"{}\"", AsString());
        case ValueType::Object: {
            GameObject* g = AsObject();
            return g ? g->Path() : "null";
        }
    }
    return "?";
}

bool Value::operator==(const Value& o) const {
    if (type() != o.type()) return false;
    if (type() == ValueType::Object) return AsObject() == o.AsObject();
    return v_ == o.v_;
}

}  // namespace engine
