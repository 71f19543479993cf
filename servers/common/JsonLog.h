#pragma once
// The servers' log lines: one JSON object per line on standard output, strings written by
// nlohmann_json, so valid UTF-8 (a student's name with accents) passes as it is and a byte that
// is not UTF-8 becomes U+FFFD instead of breaking the line. Kept free of the JSON header so that
// handler code can log without paying for it.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace servers {

// `text` as a JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view text);
std::string JsonString(std::string_view text);

// Writes `line` and a newline to standard output in one piece, whatever thread calls.
void WriteLogLine(std::string_view line);

// One line, its keys in the order they were added: JsonLine("login").Add("user", name).Write().
class JsonLine {
public:
    JsonLine() = default;
    explicit JsonLine(std::string_view event) { Add("event", event); }

    JsonLine& Add(std::string_view key, std::string_view text);
    JsonLine& Add(std::string_view key, const char* text) { return Add(key, std::string_view(text)); }
    JsonLine& Add(std::string_view key, bool value);
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    JsonLine& Add(std::string_view key, T value) {
        return Raw(key, std::to_string(value));
    }
    JsonLine& Add(std::string_view key, double value);
    // `json` is already a JSON value (a number formatted by the caller, a nested object).
    JsonLine& Raw(std::string_view key, std::string_view json);

    // The object, without the newline.
    std::string Text() const { return text_ + "}"; }
    void Write() const;

private:
    void Key(std::string_view key);
    std::string text_ = "{";
};

}  // namespace servers
