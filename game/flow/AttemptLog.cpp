/*
 * Records what happens as a flat list of entries and converts that list to and from JSON. The
 * recording methods share one entry layout, so the meaning of its text and number fields depends
 * on the kind. Writing picks its keys by kind, and reading refills the same fields, stopping at
 * the first entry it cannot accept. A try with an empty `what` belongs to a quiz, which counting,
 * writing and reading all rely on.
 */
#include "game/flow/AttemptLog.h"

#include <nlohmann/json.hpp>

namespace ward {
namespace {
// Long enough to recognise the line, short enough to keep the log small.
std::string Shorten(const std::string& text) {
    constexpr std::size_t kMax = 60;
    if (text.size() <= kMax) return text;
    // text[cut] is the first byte to be dropped. While it is a continuation byte, the cut moves
    // back to where its character starts: a three-byte character at bytes 59 to 61 gives a cut of
    // 59, so it goes as a whole. The dots come on top of the 60 bytes.
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 character
    return text.substr(0, cut) + "...";
}
}  // namespace

void AttemptLog::Dialog(double time, const std::string& speaker, const std::string& text) {
    entries_.push_back({time, "dialog", speaker, Shorten(text), 0, false});
}

void AttemptLog::QuizShown(double time, int id, const std::string& type, bool fullFlow) {
    entries_.push_back({time, "quiz", type, std::to_string(id), fullFlow ? 10 : 0, false});
}

void AttemptLog::QuizTry(double time, int id, bool correct) {
    // Counted from the log itself: after two logged tries at quiz 7 the next is number 3. Clear()
    // starts the count again.
    int tries = 1;
    for (auto& e : entries_)
        if (e.kind == "try" && e.what.empty() && e.detail == std::to_string(id)) ++tries;
    entries_.push_back({time, "try", "", std::to_string(id), tries, correct});
}

// The name must not be empty: the entry would pass for a quiz try, and std::stoi in ToJson throws
// on its empty detail.
void AttemptLog::ExerciseTry(double time, const std::string& exercise, int tryNumber, bool correct) {
    entries_.push_back({time, "try", exercise, "", tryNumber, correct});
}

void AttemptLog::Score(double time, const std::string& which, int amount) {
    entries_.push_back({time, "score", which, "", amount, false});
}

void AttemptLog::FlowEvent(double time, const std::string& name) {
    entries_.push_back({time, "event", name, "", 0, false});
}

nlohmann::json AttemptLog::ToJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (auto& e : entries_) {
        nlohmann::json j = {{"time", e.time}, {"kind", e.kind}};
        if (e.kind == "dialog") j["speaker"] = e.what, j["text"] = e.detail;
        if (e.kind == "quiz") j["id"] = std::stoi(e.detail), j["type"] = e.what, j["offered"] = e.value;
        if (e.kind == "try") {
            if (e.what.empty()) j["id"] = std::stoi(e.detail);
            else j["exercise"] = e.what;
            j["try"] = e.value, j["correct"] = e.correct;
        }
        if (e.kind == "score") j["which"] = e.what, j["amount"] = e.value;
        if (e.kind == "event") j["name"] = e.what;
        out.push_back(std::move(j));
    }
    return out;
}

AttemptLog AttemptLog::Tail(std::size_t first) const {
    AttemptLog out;
    // A `first` at or past the end gives an empty log.
    if (first < entries_.size()) out.entries_.assign(entries_.begin() + static_cast<std::ptrdiff_t>(first), entries_.end());
    return out;
}

std::optional<AttemptLog> AttemptLog::FromJson(const nlohmann::json& json, std::string* error) {
    auto fail = [&](std::size_t i, const std::string& why) -> std::optional<AttemptLog> {
        if (error) *error = "entry " + std::to_string(i) + ": " + why;
        return std::nullopt;
    };
    if (!json.is_array()) return fail(0, "the log is not a list");
    AttemptLog log;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto& j = json[i];
        if (!j.is_object() || !j.contains("time") || !j["time"].is_number() || !j.contains("kind") || !j["kind"].is_string())
            return fail(i, "needs a number \"time\" and a text \"kind\"");
        Entry e;
        e.time = j["time"].get<double>();
        e.kind = j["kind"].get<std::string>();
        // A missing or mistyped key reads as empty text or 0; only the checks below turn that into
        // a refusal.
        auto text = [&](const char* key) { return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string(); };
        auto number = [&](const char* key) { return j.contains(key) && j[key].is_number_integer() ? j[key].get<int>() : 0; };
        bool hasId = j.contains("id") && j["id"].is_number_integer();
        if (e.kind == "dialog") e.what = text("speaker"), e.detail = text("text");
        else if (e.kind == "quiz") {
            if (!hasId) return fail(i, "a quiz needs its \"id\"");
            e.what = text("type"), e.detail = std::to_string(j["id"].get<int>()), e.value = number("offered");
        } else if (e.kind == "try") {
            bool hasExercise = !text("exercise").empty();
            // Equal means that both or neither are there, and both cases are refused.
            if (hasId == hasExercise) return fail(i, "a try needs a quiz \"id\" or an \"exercise\", one of them");
            if (hasId) e.detail = std::to_string(j["id"].get<int>());
            else e.what = text("exercise");
            e.value = number("try");
            // A try number of 1.5 is no integer, so it was read as 0 and is refused here.
            if (e.value < 1) return fail(i, "a try needs its number \"try\", 1 or more");
            if (!j.contains("correct") || !j["correct"].is_boolean()) return fail(i, "a try needs \"correct\", true or false");
            e.correct = j["correct"].get<bool>();
        } else if (e.kind == "score") e.what = text("which"), e.value = number("amount");
        else if (e.kind == "event") e.what = text("name");
        else return fail(i, "unknown kind \"" + e.kind + "\"");
        log.entries_.push_back(std::move(e));
    }
    return log;
}

}  // namespace ward
