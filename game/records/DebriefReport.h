#pragma once
// The debrief of one attempt, read like a report: the score by section, the time taken, every
// quiz and exercise in the order it came with each try, the right answer and the rationale,
// the key actions on a timeline (missed ones marked), the sources and the reflection question.
// Built from the attempt log and the scenario's documents; the panel and the PDF both draw it.
#include <optional>
#include <string>
#include <vector>

#include "game/core/DocValue.h"
#include "game/core/ScenarioBrief.h"
#include "game/flow/AttemptLog.h"

namespace engine {
class Resources;
}

namespace ward {

struct DebriefReport {
    struct Try {
        int number = 0;
        bool correct = false;
        double time = 0;
    };
    struct Item {
        std::string key;  // the quiz id or the exercise name
        bool exercise = false;
        bool reached = false;  // shown or tried in this attempt
        std::string question;
        std::vector<Try> tries;
        std::string rightAnswer;
        std::string rationale;
        int points = 0;
        int offered = 0;
    };
    struct Section {
        std::string title;
        int points = 0;
        int offered = 0;
    };
    struct KeyAction {
        std::string name;
        bool done = false;
        double time = 0;  // of the right answer; for a missed one, of its last try (or 0)
    };

    std::string scenario, title;
    double startTime = 0, endTime = 0;
    int points = 0, offered = 0;
    std::vector<Section> sections;
    std::vector<Item> items;
    std::vector<KeyAction> keyActions;
    std::vector<std::string> sources;
    std::string reflectionQuestion;
    std::string reflection;  // the student's answer, when there is one

    double timeTaken() const { return endTime - startTime; }

    // Items the brief names but the quiz document lacks keep their key and an empty question
    // (logged); points follow the try rule from the logged tries.
    static DebriefReport Build(const std::string& scenario, const ScenarioBrief& brief, const DocDict* quizDocument,
                               const AttemptLog& attempt);
    // The items alone, tries and points but no texts: what the attempt shows of each quiz and
    // exercise, in the order they came (then the brief's items never reached).
    static std::vector<Item> Items(const ScenarioBrief& brief, const AttemptLog& attempt);
    // The item's question, right answer and rationale from the brief and the quiz document.
    static void Describe(Item& item, const std::string& scenario, const ScenarioBrief& brief, const DocDict* quizDocument);
    // Reads the scenario's brief and quiz document from `resources`; nothing (logged) when the
    // scenario has no valid brief.
    static std::optional<DebriefReport> ForScenario(const engine::Resources& resources, const std::string& scenario,
                                                    const AttemptLog& attempt);

    // "12 min 5 s"
    static std::string FormatDuration(double seconds);
    // Plain text of the whole report, for logs and tests.
    std::string ToText() const;
};

}  // namespace ward
