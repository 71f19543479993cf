#pragma once
// A scenario's exercise words and numbers (instructions, captions, button texts, spot
// positions, accepted orders), read from its content document "XML/<ID>_Exercises" so an
// educator changes an exercise without a programmer. Each scenario registers the fields its
// scene reads (ExerciseSchemas); `wardsim check` holds the document against them.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vec.h"
#include "game/core/DocValue.h"

namespace engine {
class Resources;
}

namespace ward {

struct ContentField {
    enum class Kind { Text, Number, Position, IntList };
    // A further rule for the text once it has the kind's form: why it is refused, or nothing.
    using Rule = std::function<std::optional<std::string>(const std::string& text)>;
    ContentField(std::string path, Kind kind = Kind::Text, Rule rule = {})
        : path(std::move(path)), kind(kind), rule(std::move(rule)) {}

    std::string path;  // element names from the root, "LungExercise/Spot1"
    Kind kind;
    Rule rule;

    // The whole numbers of a text separated by white space, up to the first that is not one.
    static std::vector<int> IntsOf(const std::string& text);
    // An IntList whose numbers each name one of `count` pieces (an item, a marker, a spot),
    // 0 to count - 1, at least one.
    static ContentField Indexes(std::string path, int count);
};

// What each scenario's exercise document must hold, by scenario id
// (engine.Service<ExerciseSchemas>()).
struct ExerciseSchemas {
    std::map<std::string, std::vector<ContentField>> byScenario;
};

class ExerciseContent {
public:
    // A missing or malformed document is logged once; every read then gives its empty value.
    ExerciseContent(const engine::Resources& resources, const std::string& scenarioId);

    // Each read of a missing or malformed entry logs the file, the path and what was expected,
    // and gives "", 0, the origin or an empty list.
    std::string Text(std::string_view path) const;
    float Number(std::string_view path) const;
    // "x y" or "x y z" (z is 0 when left out).
    engine::Vec3 Position(std::string_view path) const;
    // Whole numbers separated by spaces: "1 2 4 3 5 6".
    std::vector<int> Ints(std::string_view path) const;
    // Reads `field` by its kind and rule; nothing (and the log line) when it is refused.
    std::optional<std::string> Checked(const ContentField& field) const;

    // Every field the document lacks or holds in the wrong form, as "path: why" (nothing logged).
    std::vector<std::string> Problems(const std::vector<ContentField>& fields) const;
    bool loaded() const { return doc_.has_value(); }
    // "XML/NS1A_Exercises.xml", for messages.
    const std::string& source() const { return source_; }

private:
    const std::string* Find(std::string_view path) const;
    std::optional<std::string> Why(const ContentField& field) const;
    void Complain(std::string_view path, std::string_view why) const;

    std::string source_;
    std::optional<DocDict> doc_;
    std::string error_;  // why there is no document
};

}  // namespace ward
