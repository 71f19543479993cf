#pragma once
// A scenario's pre-brief document ("XML/" + scene + "_Brief"): what the student reads before the
// first line, and what the debrief needs to read the attempt back: the graph's sections with the
// items (quiz ids, exercise names) each holds, the exercises' texts, the key actions drawn on the
// timeline and the reflection question.
#include <optional>
#include <string>
#include <vector>

#include "game/core/DocValue.h"

namespace ward {

struct ScenarioBrief {
    struct Section {
        std::string title;
        std::vector<std::string> items;  // "3" a quiz id, "bed" an exercise name
    };
    struct Exercise {
        std::string name;       // as the attempt log names it (ScoreExercise's first argument)
        std::string rationale;  // the quiz document's Exercise ID
        std::string task, expected;
    };
    struct KeyAction {
        std::string name;  // "Called for help"
        std::string item;  // done when this item was answered right
    };

    static constexpr int MinObjectives = 3;
    static constexpr int MaxObjectives = 5;

    std::string title;
    std::vector<std::string> objectives;
    std::string background, role;
    int expectedMinutes = 0;
    std::vector<std::string> sources;
    std::vector<Section> sections;
    std::vector<Exercise> exercises;
    std::vector<KeyAction> keyActions;
    std::string reflection;

    // Nothing when a required element is missing or malformed; every problem goes to `problems`
    // (or the log when it is null), each naming the element.
    static std::optional<ScenarioBrief> Read(const DocDict& document, std::vector<std::string>* problems = nullptr);
    // The resource path of a scene's brief: "XML/NS1A_Brief".
    static std::string ResourcePath(const std::string& scene) { return "XML/" + scene + "_Brief"; }

    static bool IsQuizItem(const std::string& item);
    const Exercise* FindExercise(const std::string& name) const;
    // Every item of every section, in order.
    std::vector<std::string> Items() const;
};

}  // namespace ward
