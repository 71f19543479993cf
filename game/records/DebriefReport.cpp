/*
 * Turns one attempt's log and the scenario's documents into a scored report, and the report into
 * text. ForScenario loads the documents and hands them to Build, which gets the bare items from
 * Items, has Describe fill in their texts, and then derives the section scores and key actions
 * from the finished items. An item's key, a quiz id or exercise name, ties the log, the brief and
 * the quiz document together. Scores are worked out again from the logged tries, so they depend on
 * the entries being in the order they happened.
 */
#include "game/records/DebriefReport.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "game/core/DocumentReader.h"
#include "game/core/SceneDocuments.h"
#include "game/flow/TryRule.h"

namespace ward {

// Works in two passes: the first collects the keys in order and groups the tries by key, the
// second scores each key. Keys from the brief are added last, so an item that was never reached
// still counts in what was offered and lowers the result.
std::vector<DebriefReport::Item> DebriefReport::Items(const ScenarioBrief& brief, const AttemptLog& attempt) {
    // The order items came in: first shown or first tried.
    std::vector<std::string> order;
    std::map<std::string, std::vector<Try>> tries;
    // Keeps the first position of a key and ignores repeats, so each item appears once however
    // often it was shown or tried.
    auto seen = [&](const std::string& key) {
        if (std::find(order.begin(), order.end(), key) == order.end()) order.push_back(key);
    };
    const auto& entries = attempt.Entries();
    // A quiz shown without the flow (value 0) is judged by the graph, which scores the verdict
    // as an exercise of its own: it is an item only where the brief's sections name it.
    auto fullFlowQuiz = [](const AttemptLog::Entry& e) { return e.kind == "quiz" && e.value > 0; };
    for (const auto& e : entries) {
        // A quiz takes its place when it is shown, even if another item is tried before its own
        // first try.
        if (fullFlowQuiz(e)) seen(e.detail);
        if (e.kind != "try") continue;
        // A try with an empty "what" is keyed by its detail, the same string a quiz entry carries,
        // so showing a quiz and trying it fall on one item.
        std::string key = e.what.empty() ? e.detail : e.what;
        seen(key);
        tries[key].push_back({e.value, e.correct, e.time});
    }
    for (const auto& key : brief.Items()) seen(key);  // never reached: still offered and missed

    std::vector<Item> items;
    for (const auto& key : order) {
        Item item;
        item.key = key;
        item.exercise = !ScenarioBrief::IsQuizItem(key);
        item.tries = tries[key];
        // Unlike the ordering above, this accepts quiz entries of value 0 too: a quiz the brief
        // names counts as reached once shown, even with no try logged.
        item.reached = !item.tries.empty() ||
                       std::any_of(entries.begin(), entries.end(), [&](auto& e) { return e.kind == "quiz" && e.detail == key; });
        // Each item needs a fresh rule, as it is fed that item's tries in log order; the logged
        // try number plays no part in the points.
        TryRule rule;
        for (auto& t : item.tries) item.points += rule.Try(t.correct);
        item.offered = TryRule::kOffered;
        items.push_back(std::move(item));
    }
    return items;
}

// Fills only the texts and leaves tries and points alone. Without a quiz document, an exercise
// still gets its question and expected answer from the brief but no rationale, while a quiz keeps
// all three texts empty.
void DebriefReport::Describe(Item& item, const std::string& scenario, const ScenarioBrief& brief, const DocDict* quizDocument) {
    if (item.exercise) {
        if (const auto* ex = brief.FindExercise(item.key)) {
            item.question = ex->task;
            item.rightAnswer = ex->expected;
            if (quizDocument) item.rationale = SceneDocuments::FindExerciseRationale(*quizDocument, ex->rationale);
        } else {
            engine::Log::Warn("debrief {}: exercise \"{}\" is not in the pre-brief's ExerciseList", scenario, item.key);
            item.question = item.key;
        }
    } else if (quizDocument) {
        // Quiz keys are text but the document is searched by number; a key that does not parse
        // skips the search and leaves the texts empty.
        auto id = DocumentReader::ParseInt(item.key);
        if (auto quiz = id ? SceneDocuments::FindQuiz(*quizDocument, *id) : std::nullopt) {
            item.question = quiz->question;
            item.rightAnswer = SceneDocuments::RightAnswerText(*quiz);
            // The long form's options are whole paragraphs: the report quotes the right one.
            if (quiz->type == Enums::QuizType::MCQLong && quiz->answerIndex >= 0 &&
                static_cast<std::size_t>(quiz->answerIndex) < quiz->options.size())
                item.rightAnswer = quiz->options[static_cast<std::size_t>(quiz->answerIndex)];
            item.rationale = quiz->rationale;
        }
    }
}

// The order matters: sections and key actions look items up by key, so the items must be complete
// first. The totals are summed over the items and not the sections, so an item named in two
// sections adds to both of them but only once to the report's points.
DebriefReport DebriefReport::Build(const std::string& scenario, const ScenarioBrief& brief, const DocDict* quizDocument,
                                   const AttemptLog& attempt) {
    DebriefReport r;
    r.scenario = scenario;
    r.title = brief.title;
    r.sources = brief.sources;
    r.reflectionQuestion = brief.reflection;
    const auto& entries = attempt.Entries();
    // Time taken runs from the first log entry to the last; an empty log leaves both at 0 and the
    // duration at 0.
    if (!entries.empty()) r.startTime = entries.front().time, r.endTime = entries.back().time;
    r.items = Items(brief, attempt);
    for (auto& item : r.items) {
        Describe(item, scenario, brief, quizDocument);
        r.points += item.points;
        r.offered += item.offered;
    }

    // The pointer returned points into r.items, so that list must not grow or be reordered while
    // the sections and key actions are built.
    auto find = [&](const std::string& key) -> const Item* {
        for (auto& i : r.items)
            if (i.key == key) return &i;
        return nullptr;
    };
    for (const auto& s : brief.sections) {
        Section out{s.title, 0, 0};
        for (const auto& key : s.items)
            if (const Item* i = find(key)) out.points += i->points, out.offered += i->offered;
        r.sections.push_back(std::move(out));
    }
    for (const auto& k : brief.keyActions) {
        KeyAction out{k.name, false, 0};
        if (const Item* i = find(k.item)) {
            // The first right try sets the time: tries at 40 s wrong, 55 s right and 70 s right
            // give 55. With no right try it is the last one's time, and 0 when there was none.
            auto right = std::find_if(i->tries.begin(), i->tries.end(), [](const Try& t) { return t.correct; });
            out.done = right != i->tries.end();
            out.time = out.done ? right->time : i->tries.empty() ? 0 : i->tries.back().time;
        }
        r.keyActions.push_back(std::move(out));
    }
    return r;
}

std::optional<DebriefReport> DebriefReport::ForScenario(const engine::Resources& resources, const std::string& scenario,
                                                        const AttemptLog& attempt) {
    auto briefDoc = DocumentReader::XmlToDictionary(resources, ScenarioBrief::ResourcePath(scenario));
    if (!briefDoc) {
        engine::Log::Error("debrief {}: no pre-brief document {}", scenario, ScenarioBrief::ResourcePath(scenario));
        return std::nullopt;
    }
    auto brief = ScenarioBrief::Read(*briefDoc);
    if (!brief) return std::nullopt;
    // The quiz document is optional: without it the report is still built, with the scores intact
    // and the texts Describe can take from the brief.
    auto quizDoc = DocumentReader::XmlToDictionary(resources, "XML/" + scenario + "_Quiz");
    return Build(scenario, *brief, quizDoc ? &*quizDoc : nullptr, attempt);
}

std::string DebriefReport::FormatDuration(double seconds) {
    // Rounding comes before the split into minutes, so 59.6 gives "1 min 0 s" and not "60 s".
    // Negative input counts as 0, and there are no hours: 3725 gives "62 min 5 s".
    long s = std::lround(std::max(0.0, seconds));
    if (s < 60) return fmt::format("{} s", s);
    return fmt::format("{} min {} s", s / 60, s % 60);
}

std::string DebriefReport::ToText() const {
    std::string out = fmt::format("{}\nScore {} of {}, time taken {}\n", title, points, offered, FormatDuration(timeTaken()));
    for (auto& s : sections) out += fmt::format("{}: {} of {}\n", s.title, s.points, s.offered);
    for (auto& i : items) {
        out += fmt::format("\n{}{}\n", i.exercise ? "Exercise: " : "", i.question);
        if (!i.reached) out += "Not reached\n";
        for (auto& t : i.tries) out += fmt::format("Try {}: {}\n", t.number, t.correct ? "right" : "wrong");
        out += fmt::format("Expected: {}\nWhy: {}\nPoints: {} of {}\n", i.rightAnswer, i.rationale, i.points, i.offered);
    }
    out += "\nKey actions\n";
    // Key action times are stored on the log's clock, so the start is subtracted here to show time
    // into the attempt.
    for (auto& k : keyActions)
        out += k.done ? fmt::format("{}: at {}\n", k.name, FormatDuration(k.time - startTime)) : fmt::format("{}: missed\n", k.name);
    out += "\nSources\n";
    for (auto& s : sources) out += s + "\n";
    out += "\nReflection: " + reflectionQuestion + "\n";
    if (!reflection.empty()) out += reflection + "\n";
    return out;
}

}  // namespace ward
