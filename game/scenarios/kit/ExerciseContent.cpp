/*
 * Loads one scenario's exercise document when constructed, then answers reads by slash-separated
 * path. Text, Number, Position, Ints and Checked first ask Why for a reason to refuse the entry;
 * with none, they look it up again and convert it without further tests, otherwise they log
 * through Complain and return an empty value. Problems runs the same Why over a list of fields
 * without logging, so a check of the document and a running scene refuse an entry on the same
 * grounds. Why is therefore the place to change what counts as valid.
 */
#include "game/scenarios/kit/ExerciseContent.h"

#include <charconv>
#include <sstream>

#include "engine/platform/Log.h"
#include "engine/scene/Resources.h"
#include "game/core/DocumentReader.h"

namespace ward {
namespace {

// Accepts the text only when the number uses all of it once outer spaces are trimmed: " 1.5 "
// gives 1.5, while "1.5m" stops at the m and gives nothing. A leading plus sign is refused too,
// since from_chars does not take one.
std::optional<float> ParseFloat(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

// The words of `text` split at white space.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// One bad word rejects the whole list. Empty text gives an empty list rather than nothing, so
// callers that need entries must test the size as well.
std::optional<std::vector<float>> Numbers(const std::string& text) {
    std::vector<float> out;
    for (const std::string& w : Words(text)) {
        auto v = ParseFloat(w);
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

}  // namespace

ExerciseContent::ExerciseContent(const engine::Resources& resources, const std::string& scenarioId)
    : source_("XML/" + scenarioId + "_Exercises.xml") {
    auto text = resources.LoadText("XML/" + scenarioId + "_Exercises");
    if (!text) {
        error_ = "missing";
    } else {
        DocParseResult parsed = DocumentReader::ParseDocument(*text, source_);
        if (!parsed.wellFormed) error_ = "not well-formed: " + parsed.error;
        else if (!parsed.dict) error_ = "empty";
        // Later reads test doc_ and not error_; the reason is kept for messages.
        doc_ = std::move(parsed.dict);
    }
    if (!doc_) engine::Log::Error("{}: {}; the exercises show no words", source_, error_);
}

// Walks one element per turn. For "LungExercise/Spot1" the slash is at 12: "LungExercise" is
// looked up, its dictionary becomes the current one, 13 characters are dropped, and "Spot1",
// having no slash left, is the entry whose text is returned. A missing step, or a middle step that
// holds no dictionary, gives null.
const std::string* ExerciseContent::Find(std::string_view path) const {
    if (!doc_) return nullptr;
    const DocDict* dict = &*doc_;
    while (true) {
        std::size_t slash = path.find('/');
        const DocValue* v = dict->Find(path.substr(0, slash));
        if (!v) return nullptr;
        if (slash == std::string_view::npos) return v->Text();
        dict = v->Dict();
        if (!dict) return nullptr;
        path.remove_prefix(slash + 1);
    }
}

// Tests in a fixed order: document, presence, form, extra rule. Returning nothing means the entry
// is accepted, and it also guarantees that Find(field.path) is not null, which the readers rely
// on.
std::optional<std::string> ExerciseContent::Why(const ContentField& field) const {
    if (!doc_) return "the document is " + error_;
    const std::string* text = Find(field.path);
    if (!text) return "missing (expected an element holding text)";
    switch (field.kind) {
        case ContentField::Kind::Text:
            if (text->empty()) return "empty (expected text)";
            break;
        case ContentField::Kind::Number:
            if (!ParseFloat(*text)) return "\"" + *text + "\" is not a number";
            break;
        case ContentField::Kind::Position: {
            auto n = Numbers(*text);
            if (!n || n->size() < 2 || n->size() > 3) return "\"" + *text + "\" is not a position (expected \"x y\" or \"x y z\")";
            break;
        }
        case ContentField::Kind::IntList: {
            auto n = Numbers(*text);
            bool whole = n && !n->empty();
            // A number is whole when it survives the trip through int: 2 comes back as 2, but 2.5
            // comes back as 2 and fails. The test on whole also keeps the loop from dereferencing
            // a list that did not parse.
            if (whole)
                for (float f : *n) whole = whole && f == static_cast<float>(static_cast<int>(f));
            if (!whole) return "\"" + *text + "\" is not a list of whole numbers (expected \"1 2 3\")";
            break;
        }
    }
    // Fields without a rule hold an empty std::function, and calling that would throw.
    if (field.rule)
        if (auto why = field.rule(*text)) return *why;
    return std::nullopt;
}

// Returns the accepted text as written, whatever the kind, so a caller wanting numbers still has
// to convert it.
std::optional<std::string> ExerciseContent::Checked(const ContentField& field) const {
    if (auto why = Why(field)) {
        Complain(field.path, *why);
        return std::nullopt;
    }
    return *Find(field.path);
}

void ExerciseContent::Complain(std::string_view path, std::string_view why) const {
    // A missing document was reported by the reader already.
    if (doc_) engine::Log::Error("{}: {}: {}", source_, path, why);
}

std::string ExerciseContent::Text(std::string_view path) const {
    // The field built here carries no rule, so this read, like Number, Position and Ints, checks
    // the kind alone. Extra rules count only in Checked and Problems, which receive a whole
    // ContentField.
    if (auto why = Why({std::string(path), ContentField::Kind::Text})) {
        Complain(path, *why);
        return {};
    }
    return *Find(path);
}

float ExerciseContent::Number(std::string_view path) const {
    if (auto why = Why({std::string(path), ContentField::Kind::Number})) {
        Complain(path, *why);
        return 0;
    }
    return *ParseFloat(*Find(path));
}

engine::Vec3 ExerciseContent::Position(std::string_view path) const {
    if (auto why = Why({std::string(path), ContentField::Kind::Position})) {
        Complain(path, *why);
        return {};
    }
    // Why has accepted two or three numbers here, so n[0] and n[1] exist and only z needs a test.
    std::vector<float> n = *Numbers(*Find(path));
    return {n[0], n[1], n.size() > 2 ? n[2] : 0};
}

std::vector<int> ContentField::IntsOf(const std::string& text) {
    std::vector<int> out;
    std::istringstream in(text);
    for (int n; in >> n;) out.push_back(n);
    return out;
}

ContentField ContentField::Indexes(std::string path, int count) {
    // The rule is stored in the returned field and runs after this call has ended, so count is
    // captured by value. With count 3, "0 2" passes and "0 3" is refused with "names 3, but there
    // are only 0 to 2".
    auto rule = [count](const std::string& text) -> std::optional<std::string> {
        std::vector<int> ids = IntsOf(text);
        if (ids.empty()) return "names no right answer";
        for (int i : ids)
            if (i < 0 || i >= count) return "names " + std::to_string(i) + ", but there are only 0 to " + std::to_string(count - 1);
        return std::nullopt;
    };
    return {std::move(path), Kind::IntList, rule};
}

std::vector<int> ExerciseContent::Ints(std::string_view path) const {
    if (auto why = Why({std::string(path), ContentField::Kind::IntList})) {
        Complain(path, *why);
        return {};
    }
    std::vector<int> out;
    std::vector<float> numbers = *Numbers(*Find(path));
    for (float f : numbers) out.push_back(static_cast<int>(f));
    return out;
}

std::vector<std::string> ExerciseContent::Problems(const std::vector<ContentField>& fields) const {
    std::vector<std::string> out;
    // Without a document the list holds its one reason, with no path, instead of a line for each
    // field.
    if (!doc_) {
        out.push_back(error_);
        return out;
    }
    for (const ContentField& f : fields)
        if (auto why = Why(f)) out.push_back(f.path + ": " + *why);
    return out;
}

}  // namespace ward
