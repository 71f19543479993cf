#include "game/flow/AttemptLog.h"

#include <nlohmann/json.hpp>

namespace ward {
namespace {
// Long enough to recognise the line, short enough to keep the log small.
std::string Shorten(const std::string& text) {
    constexpr std::size_t kMax = 60;
    if (text.size() <= kMax) return text;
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
    int tries = 1;
    for (auto& e : entries_)
        if (e.kind == "try" && e.what.empty() && e.detail == std::to_string(id)) ++tries;
    entries_.push_back({time, "try", "", std::to_string(id), tries, correct});
}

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

}  // namespace ward
