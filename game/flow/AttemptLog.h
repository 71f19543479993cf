#pragma once
// What happened in one attempt at a scenario, in order, with the simulated time: dialog lines
// shown, quizzes and exercises with their tries and points, flow events sent to the graph.
// Entries are made only when something happens, never per frame.
//
// As JSON (ToJson, and what the courseware's attempt page stores) the log is a list of objects,
// each with "time" (seconds, a number) and "kind", and by kind:
//   "dialog"  "speaker", "text" (shortened to 60 bytes)
//   "quiz"    "id" (the quiz document's id), "type", "offered" (10 under the full flow, else 0)
//   "try"     the item: "id" (a quiz) or "exercise" (its name, as the brief's ExerciseList
//             names it), never both; "try" (1 for the first, 2 ...) and "correct" (true/false)
//   "score"   "which", "amount"
//   "event"   "name"
// FromJson refuses a log that breaks this (the entry's index and what is wrong), so a try always
// names its item and its try.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ward {

class AttemptLog {
public:
    struct Entry {
        double time = 0;
        std::string kind;    // "dialog", "quiz", "try", "score", "event"
        std::string what;    // speaker, quiz type, event name, exercise name
        std::string detail;  // line text (shortened), quiz id
        int value = 0;       // points, try number
        bool correct = false;
    };

    void Dialog(double time, const std::string& speaker, const std::string& text);
    void QuizShown(double time, int id, const std::string& type, bool fullFlow);
    void QuizTry(double time, int id, bool correct);
    // A try at an exercise of the scene (a graph's exercise, the grid question), by its name.
    void ExerciseTry(double time, const std::string& exercise, int tryNumber, bool correct);
    void Score(double time, const std::string& which, int amount);
    void FlowEvent(double time, const std::string& name);
    void Clear() { entries_.clear(); }

    const std::vector<Entry>& Entries() const { return entries_; }
    // The entries from `first` on, as a log of their own (one scenario's attempt).
    AttemptLog Tail(std::size_t first) const;
    nlohmann::json ToJson() const;
    // The log ToJson wrote; nothing (and `error` says why) when an entry is malformed.
    static std::optional<AttemptLog> FromJson(const nlohmann::json& json, std::string* error = nullptr);

private:
    std::vector<Entry> entries_;
};

}  // namespace ward
