/*
 * Builds a ScenarioBrief from a parsed document, or rejects the document with a list of everything
 * found wrong. Read passes each element through one Reader, which records a problem and hands back
 * an empty value or null, so reading goes on and one run reports many mistakes. The cross-checks
 * between sections, exercises and key actions come last because they need those lists filled. A
 * single recorded problem is enough for Read to return nothing.
 */
#include "game/core/ScenarioBrief.h"

#include <algorithm>
#include <sstream>

#include "engine/platform/Log.h"
#include "game/core/DocumentReader.h"

namespace ward {
namespace {

// A lone value becomes a list of one, so callers need not tell one occurrence from several. The
// entries point into the document, which must outlive them.
std::vector<const DocValue*> AsList(const DocValue& v) {
    std::vector<const DocValue*> out;
    if (auto* l = v.List())
        for (auto& x : *l) out.push_back(&x);
    else
        out.push_back(&v);
    return out;
}

struct Reader {
    std::vector<std::string> problems;

    void Fail(std::string where, const std::string& why) { problems.push_back(std::move(where) + ": " + why); }
    // An empty result means a problem is already recorded, whether the element was absent, of the
    // wrong kind or blank. Callers use this to avoid reporting the same element twice.
    std::string Text(const DocDict& d, const std::string& key, const std::string& where) {
        const DocValue* v = d.Find(key);
        if (!v) {
            Fail(where, "missing element \"" + key + "\"");
            return {};
        }
        auto* t = v->Text();
        if (!t) {
            Fail(where, "\"" + key + "\" should hold text, not a " + v->KindName());
            return {};
        }
        if (t->empty()) Fail(where, "\"" + key + "\" is empty");
        return *t;
    }
    // The repeated `entry` elements of the list element `key`: texts or dictionaries.
    std::vector<const DocValue*> Entries(const DocDict& d, const std::string& key, const std::string& entry) {
        // A missing list, a list that holds no elements and a list without the entry all end in
        // the same message below.
        const DocValue* v = d.Find(key);
        const DocDict* list = v ? v->Dict() : nullptr;
        const DocValue* e = list ? list->Find(entry) : nullptr;
        if (!e) {
            Fail(key, "expected one or more \"" + entry + "\" elements inside \"" + key + "\"");
            return {};
        }
        return AsList(*e);
    }
    std::string EntryText(const DocValue* v, const std::string& where) {
        auto* t = v->Text();
        if (!t || t->empty()) Fail(where, "should hold text");
        return t ? *t : std::string();
    }
    const DocDict* EntryDict(const DocValue* v, const std::string& where) {
        auto* d = v->Dict();
        if (!d) Fail(where, "should hold elements, not a " + std::string(v->KindName()));
        return d;
    }
};

}  // namespace

// The form of the text alone decides: "3" is a quiz id, "bed" is not. Whether such a quiz exists
// is not checked here.
bool ScenarioBrief::IsQuizItem(const std::string& item) { return DocumentReader::ParseInt(item).has_value(); }

// The result points into `exercises`, so it goes stale when that vector changes or the brief is
// destroyed. Null means no exercise has the name.
const ScenarioBrief::Exercise* ScenarioBrief::FindExercise(const std::string& name) const {
    for (auto& e : exercises)
        if (e.name == name) return &e;
    return nullptr;
}

// Repeated items are kept; the duplicate check in Read depends on that.
std::vector<std::string> ScenarioBrief::Items() const {
    std::vector<std::string> out;
    for (auto& s : sections) out.insert(out.end(), s.items.begin(), s.items.end());
    return out;
}

std::optional<ScenarioBrief> ScenarioBrief::Read(const DocDict& document, std::vector<std::string>* problems) {
    Reader r;
    ScenarioBrief b;
    b.title = r.Text(document, "Title", "Title");
    for (const DocValue* v : r.Entries(document, "ObjectiveList", "Objective")) b.objectives.push_back(r.EntryText(v, "Objective"));
    // An empty list was already reported by Entries, so only a wrong count is reported here: 2 or
    // 6 objectives fail, 3 to 5 pass. The message spells out the limits, so change it together
    // with the constants.
    if (!b.objectives.empty() &&
        (b.objectives.size() < static_cast<std::size_t>(MinObjectives) || b.objectives.size() > static_cast<std::size_t>(MaxObjectives)))
        r.Fail("ObjectiveList", "has " + std::to_string(b.objectives.size()) + " objectives; write 3 to 5");
    b.background = r.Text(document, "Background", "Background");
    b.role = r.Text(document, "Role", "Role");
    std::string minutes = r.Text(document, "ExpectedMinutes", "ExpectedMinutes");
    auto n = DocumentReader::ParseInt(minutes);
    // "0" parses but is still refused. Blank text is skipped because Text has reported it.
    if (!minutes.empty() && (!n || *n <= 0)) r.Fail("ExpectedMinutes", "\"" + minutes + "\" is not a number of minutes above 0");
    b.expectedMinutes = n.value_or(0);
    for (const DocValue* v : r.Entries(document, "SourceList", "Source")) b.sources.push_back(r.EntryText(v, "Source"));
    for (const DocValue* v : r.Entries(document, "SectionList", "Section")) {
        const DocDict* d = r.EntryDict(v, "Section");
        if (!d) continue;
        Section s;
        s.title = r.Text(*d, "Title", "Section");
        // Items are separated by white space: "3 bed 4" gives "3", "bed" and "4", so an exercise
        // used as an item cannot have a space in its name.
        std::istringstream items(r.Text(*d, "Items", "Section \"" + s.title + "\""));
        for (std::string item; items >> item;) s.items.push_back(item);
        b.sections.push_back(std::move(s));
    }
    // Exercises are optional: a scenario may have quizzes only.
    if (document.Find("ExerciseList")) {
        // Once the list element is present it must hold at least one Exercise, or Entries records
        // a problem.
        for (const DocValue* v : r.Entries(document, "ExerciseList", "Exercise")) {
            const DocDict* d = r.EntryDict(v, "Exercise");
            if (!d) continue;
            Exercise e;
            e.name = r.Text(*d, "Name", "Exercise");
            std::string where = "Exercise \"" + e.name + "\"";
            e.rationale = r.Text(*d, "Rationale", where);
            e.task = r.Text(*d, "Task", where);
            e.expected = r.Text(*d, "Expected", where);
            b.exercises.push_back(std::move(e));
        }
    }
    for (const DocValue* v : r.Entries(document, "KeyActionList", "KeyAction")) {
        const DocDict* d = r.EntryDict(v, "KeyAction");
        if (!d) continue;
        KeyAction k;
        k.name = r.Text(*d, "Name", "KeyAction");
        k.item = r.Text(*d, "Item", "KeyAction \"" + k.name + "\"");
        b.keyActions.push_back(std::move(k));
    }
    b.reflection = r.Text(document, "Reflection", "Reflection");

    // Every item once, every exercise item described, every key action on an item.
    std::vector<std::string> seen;
    // `seen` grows as the loop runs, so a first occurrence passes and a later one is reported:
    // with "1 bed" and "2 bed", the second "bed" fails. The finished list then serves the key
    // action check.
    for (auto& item : b.Items()) {
        if (std::find(seen.begin(), seen.end(), item) != seen.end()) r.Fail("SectionList", "item \"" + item + "\" is in two sections");
        seen.push_back(item);
        if (!IsQuizItem(item) && !b.FindExercise(item))
            r.Fail("SectionList", "item \"" + item + "\" is neither a quiz ID nor the Name of an Exercise in ExerciseList");
    }
    for (auto& k : b.keyActions)
        if (!k.item.empty() && std::find(seen.begin(), seen.end(), k.item) == seen.end())
            r.Fail("KeyAction \"" + k.name + "\"", "item \"" + k.item + "\" is in no section");

    // Problems are appended to what the caller's vector already holds. The verdict rests on the
    // Reader's own list, so older entries there cannot reject this brief.
    if (problems) problems->insert(problems->end(), r.problems.begin(), r.problems.end());
    else
        for (auto& p : r.problems) engine::Log::Error("pre-brief: {}", p);
    if (!r.problems.empty()) return std::nullopt;
    return b;
}

}  // namespace ward
