/*
 * Converts type names and graph literals into types and Values, and prints Values for log lines.
 * Parse and ToString don't mirror each other: a text is printed in quotes and a list in brackets,
 * while Parse takes both bare. A literal that doesn't fit its type gives nothing, not a default,
 * so the caller can tell a bad literal from a real zero.
 */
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
        case ValueType::TextList: return "text[]";
        case ValueType::Vector2: return "vector2";
    }
    return "?";
}

std::optional<ValueType> ParseValueType(std::string_view name) {
    // Names are matched through ValueTypeName, so a new type needs an entry both there and in this
    // list, or its name is never found.
    for (ValueType t : {ValueType::Bool, ValueType::Int, ValueType::Float, ValueType::String, ValueType::Object,
                        ValueType::TextList, ValueType::Vector2})
        if (ValueTypeName(t) == name) return t;
    return std::nullopt;
}

Value Value::Default(ValueType type) {
    switch (type) {
        case ValueType::Bool: return Value(false);
        case ValueType::Int: return Value(0);
        case ValueType::Float: return Value(0.0f);
        case ValueType::String: return Value(std::string());
        // The cast picks the GameObject* constructor; a bare nullptr would fit const char* as
        // well.
        case ValueType::Object: return Value(static_cast<GameObject*>(nullptr));
        case ValueType::TextList: return Value(std::vector<std::string>());
        case ValueType::Vector2: return Value(Vec2{});
    }
    return Value();
}

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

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
            // from_chars takes no leading plus, so one is stepped over: "+7" gives 7. It stops at
            // the first character it can't use, so p != last refuses "12x"; an empty text or an
            // overflow sets ec.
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
        case ValueType::TextList: {
            std::vector<std::string> items;
            if (text.empty()) return Value(std::move(items));
            // "a| b |" gives "a", "b" and "": after the last bar, at equals the text's size,
            // substr returns an empty piece, and finding no further bar ends the loop.
            for (std::size_t at = 0;;) {
                std::size_t bar = text.find('|', at);
                items.emplace_back(Trim(text.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at)));
                if (bar == std::string_view::npos) break;
                at = bar + 1;
            }
            return Value(std::move(items));
        }
        case ValueType::Vector2: {
            // Only the first comma splits, so "1,2,3" leaves "2,3" for y, which the float parse
            // refuses. The halves are trimmed because that parse takes no spaces.
            std::size_t comma = text.find(',');
            if (comma == std::string_view::npos) return std::nullopt;
            auto x = Parse(ValueType::Float, Trim(text.substr(0, comma)));
            auto y = Parse(ValueType::Float, Trim(text.substr(comma + 1)));
            if (!x || !y) return std::nullopt;
            return Value(Vec2{x->AsFloat(), y->AsFloat()});
        }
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
        case ValueType::TextList: {
            std::string out = "[";
            // Once an item is written, even an empty one, out is longer than its opening bracket,
            // so only the first item goes without a comma.
            for (const std::string& item : AsTextList()) out += (out.size() > 1 ? ", \"" : "\"") + item + "\"";
            return out + "]";
        }
        case ValueType::Vector2: return fmt::format("({}, {})", AsVector2().x, AsVector2().y);
    }
    return "?";
}

// Values of different types are unequal, even int 1 and float 1.0. Objects compare by what their
// handles give now, so two that both read null are equal.
bool Value::operator==(const Value& o) const {
    if (type() != o.type()) return false;
    if (type() == ValueType::Object) return AsObject() == o.AsObject();
    return v_ == o.v_;
}

}  // namespace engine
