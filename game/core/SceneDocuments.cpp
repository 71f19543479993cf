/*
 * Looks up a case note, a quiz or an exercise rationale in a parsed scene document and copies it
 * into plain values. Lookups scan entries in document order through a Reader, whose `ok` flag
 * stays false after the first failure. Later reads may still run and return defaults, so `ok` is
 * checked before a default could be taken for data or a null pointer followed. RightAnswerText
 * works on a finished QuizData and needs no document.
 */
#include "game/core/SceneDocuments.h"

#include "engine/platform/Log.h"
#include "game/core/DocumentReader.h"
#include "game/core/Constants.h"

namespace ward {
namespace {

using engine::Log;
namespace QK = Constants::QuizKey;
namespace CK = Constants::CaseNoteKey;
// Ours, beside the keys of the quiz document's own elements.
constexpr std::string_view kRationale = "Rationale";
constexpr std::string_view kExercise = "Exercise";

// A value that may occur once or several times, seen as a list.
std::vector<const DocValue*> AsList(const DocValue& v) {
    // The entries point into `v`, so the document must outlive the list.
    std::vector<const DocValue*> out;
    if (auto* l = v.List())
        for (auto& x : *l) out.push_back(&x);
    else
        out.push_back(&v);
    return out;
}

struct Reader {
    std::string label;  // "quiz 4", "case note 2": the start of every message
    bool ok = true;

    // Only the first failure is logged, since later ones may merely follow from it. Nothing sets
    // `ok` back to true, so a new attempt needs a new Reader.
    void Fail(const std::string& why) {
        if (ok) Log::Error("{}: {}", label, why);
        ok = false;
    }
    const DocValue* Get(const DocDict& d, std::string_view key) {
        const DocValue* v = d.Find(key);
        if (!v) Fail("missing element \"" + std::string(key) + "\"");
        return v;
    }
    // Blank text is accepted and leaves `ok` true, so an empty result alone does not show a
    // failure; check `ok`.
    std::string Text(const DocDict& d, std::string_view key) {
        const DocValue* v = Get(d, key);
        if (!v) return {};
        if (auto* t = v->Text()) return *t;
        Fail("\"" + std::string(key) + "\" should hold text, not a " + v->KindName());
        return {};
    }
    // A null value means Get has already failed, so it passes through without another message. The
    // 0 returned then is only a filler.
    int Number(const DocValue* v, std::string_view key) {
        if (!v) return 0;
        auto* t = v->Text();
        auto n = t ? DocumentReader::ParseInt(*t) : std::nullopt;
        if (!n) Fail("\"" + std::string(key) + "\" is not a whole number");
        return n.value_or(0);
    }
    int Number(const DocDict& d, std::string_view key) { return Number(Get(d, key), key); }
    // Null in gives null out, which lets calls be nested as Dict(Get(...)) with the first failure
    // being the one logged.
    const DocDict* Dict(const DocValue* v, std::string_view key) {
        if (!v) return nullptr;
        if (auto* d = v->Dict()) return d;
        Fail("\"" + std::string(key) + "\" should hold elements, not a " + v->KindName());
        return nullptr;
    }
    // A single occurrence is refused. Quizzes, options and drag-and-drop answers therefore need
    // two or more entries, while places that use AsList accept one.
    const DocList* List(const DocValue* v, std::string_view key) {
        if (!v) return nullptr;
        if (auto* l = v->List()) return l;
        Fail("\"" + std::string(key) + "\" should occur at least twice");
        return nullptr;
    }
};

}  // namespace

std::optional<CaseNoteTexts> SceneDocuments::FindCaseNote(const DocDict& document, int noteId) {
    // A document without the root element is an error, whereas an unknown note number quietly
    // gives found = false at the end.
    const DocValue* notes = document.Find(CK::Root);
    if (!notes) {
        Log::Error("case notes: the document has no \"CaseNote\" element");
        return std::nullopt;
    }
    for (const DocValue* entry : AsList(*notes)) {
        // The label carries the number being sought, not the entry's own: while looking for note
        // 3, a bad ID in the first entry is logged under "case note 3".
        Reader r{"case note " + std::to_string(noteId)};
        const DocDict* note = r.Dict(entry, CK::Root);
        int id = note ? r.Number(*note, CK::ID) : 0;
        if (!r.ok) return std::nullopt;  // an unreadable number stops the search
        if (id != noteId) continue;
        CaseNoteTexts t;
        t.found = true;
        t.scenario = r.Text(*note, CK::Scenario);
        t.present = r.Text(*note, CK::Present);
        t.past = r.Text(*note, CK::Past);
        t.labs = r.Text(*note, CK::Labs);
        t.diagnosis = r.Text(*note, CK::Diagnosis);
        t.assessment = r.Text(*note, CK::Assessment);
        t.imr = r.Text(*note, CK::IMR);
        // One missing text drops the whole note, so a caller never gets a partly filled one.
        if (!r.ok) return std::nullopt;
        return t;
    }
    return CaseNoteTexts{};
}

std::optional<QuizData> SceneDocuments::FindQuiz(const DocDict& document, int id) {
    Reader r{"quiz " + std::to_string(id)};
    const DocList* quizzes = r.List(r.Get(document, QK::Root), QK::Root);
    if (!quizzes) return std::nullopt;
    for (const DocValue& entry : *quizzes) {
        const DocDict* quiz = r.Dict(&entry, QK::Root);
        int quizId = quiz ? r.Number(*quiz, QK::ID) : 0;
        // Must come before the comparison, or the filler 0 of an unreadable entry could match a
        // request for id 0.
        if (!r.ok) return std::nullopt;
        if (quizId != id) continue;

        QuizData q;
        q.id = id;
        q.hint = r.Text(*quiz, QK::Hint);
        std::string typeName = r.Text(*quiz, QK::Type);
        auto type = TryParseEnum<Enums::QuizType>(typeName);
        if (r.ok && !type) r.Fail("\"Type\" is \"" + typeName + "\", not a quiz type (MCQ, MCQImage, MCQReference, DragAndDropImage, MultiSelection, MCQLong)");
        // The MCQ fallback only lets reading continue. An unknown type has cleared `ok`, so the
        // quiz is dropped below.
        q.type = type.value_or(Enums::QuizType::MCQ);
        q.question = r.Text(*quiz, QK::Question);
        const DocDict* optionList = r.Dict(r.Get(*quiz, QK::OptionList), QK::OptionList);
        const DocList* options = optionList ? r.List(r.Get(*optionList, QK::Option), QK::Option) : nullptr;
        // Also guards the dereference of `options`, which is null only after a failure has cleared
        // `ok`.
        if (!r.ok) return std::nullopt;

        // Image kinds fill `imageOptions` and the others fill `options`, never both;
        // RightAnswerText relies on this to find the names.
        bool imageForm = q.type == Enums::QuizType::MCQImage || q.type == Enums::QuizType::DragAndDropImage;
        for (const DocValue& o : *options) {
            if (imageForm) {
                const DocDict* od = r.Dict(&o, QK::Option);
                if (!od) break;
                q.imageOptions.push_back({r.Text(*od, QK::Name), r.Text(*od, QK::Image)});
            } else if (auto* t = o.Text()) {
                q.options.push_back(*t);
            } else {
                r.Fail("an \"Option\" should hold text, not a " + std::string(o.KindName()));
            }
        }
        switch (q.type) {
            case Enums::QuizType::MCQ:
            case Enums::QuizType::MCQImage:
            case Enums::QuizType::MCQLong:
            case Enums::QuizType::MCQReference:
                // The document counts options from 1 and `answerIndex` from 0, so a written 2 is
                // stored as 1.
                q.answerIndex = r.Number(*quiz, QK::Answer) - 1;
                if (q.type == Enums::QuizType::MCQReference) q.image = r.Text(*quiz, QK::Image);
                break;
            case Enums::QuizType::DragAndDropImage: {
                const DocDict* al = r.Dict(r.Get(*quiz, QK::AnswerList), QK::AnswerList);
                const DocList* answers = al ? r.List(r.Get(*al, QK::Answer), QK::Answer) : nullptr;
                if (!answers) break;
                // The options must be read by now, as they set the number of flags. With four
                // options and answers 1 and 3, the flags become true, false, true, false and
                // `requiredCount` becomes 2.
                q.correctFlags.assign(q.imageOptions.size(), false);
                for (const DocValue& a : *answers) {
                    int n = r.Number(&a, QK::Answer);
                    // Stops here so that the filler 0 is not treated as an answer number.
                    if (!r.ok) break;
                    if (n < 1 || n > static_cast<int>(q.correctFlags.size())) {
                        r.Fail("answer " + std::to_string(n) + " is not the number of an option (1 to " +
                               std::to_string(q.correctFlags.size()) + ")");
                        break;
                    }
                    q.correctFlags[static_cast<std::size_t>(n - 1)] = true;
                }
                q.requiredCount = static_cast<int>(answers->size());
                break;
            }
            case Enums::QuizType::MultiSelection: {
                const DocDict* al = r.Dict(r.Get(*quiz, QK::AnswerList), QK::AnswerList);
                const DocValue* answers = al ? r.Get(*al, QK::Answer) : nullptr;
                if (!answers) break;
                // These numbers stay one-based, unlike `answerIndex`, and a single Answer is
                // enough.
                for (const DocValue* a : AsList(*answers)) q.answers.push_back(r.Number(a, QK::Answer));
                break;
            }
        }
        if (!r.ok) return std::nullopt;
        // Find comes first because Text would count an absent rationale as a failure. One that is
        // present but holds no text still rejects the quiz.
        if (quiz->Find(kRationale)) q.rationale = r.Text(*quiz, kRationale);
        if (!r.ok) return std::nullopt;
        return q;
    }
    Log::Error("quiz {}: no quiz has this id", id);
    return std::nullopt;
}

std::string SceneDocuments::RightAnswerText(const QuizData& quiz) {
    std::vector<std::string> names;
    // An index outside the options adds nothing. A negative one returns before its converted value
    // is used.
    auto add = [&](int index) {
        auto at = static_cast<std::size_t>(index);
        if (index < 0) return;
        if (at < quiz.options.size()) names.push_back(quiz.options[at]);
        else if (at < quiz.imageOptions.size()) names.push_back(quiz.imageOptions[at].name);
    };
    // Each kind keeps its answer in another field. For MultiSelection, answers 1 and 3 of "A",
    // "B", "C" become indexes 0 and 2 and give "A, C".
    if (quiz.type == Enums::QuizType::MultiSelection)
        for (int n : quiz.answers) add(n - 1);
    else if (quiz.type == Enums::QuizType::DragAndDropImage)
        for (std::size_t i = 0; i < quiz.correctFlags.size(); ++i) {
            if (quiz.correctFlags[i]) add(static_cast<int>(i));
        }
    else if (quiz.type == Enums::QuizType::MCQLong)  // whole paragraphs: named by their place
        return quiz.answerIndex >= 0 ? "option " + std::to_string(quiz.answerIndex + 1) : std::string();
    else
        add(quiz.answerIndex);
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

std::string SceneDocuments::FindExerciseRationale(const DocDict& document, const std::string& exercise) {
    Reader r{"exercise " + exercise};
    if (const DocValue* entries = document.Find(kExercise))
        for (const DocValue* entry : AsList(*entries)) {
            const DocDict* e = r.Dict(entry, kExercise);
            // Two cases meet here, and `ok` tells them apart: a malformed entry ends the search,
            // while another exercise's entry is passed over.
            if (!e || r.Text(*e, QK::ID) != exercise) {
                if (!r.ok) return {};
                continue;
            }
            std::string text = r.Text(*e, kRationale);
            // A matching entry without a usable rationale was logged by the Reader, so the message
            // below is left for the case where no entry matches.
            return r.ok ? text : std::string();
        }
    Log::Error("exercise {}: the quiz document has no rationale for it", exercise);
    return {};
}

}  // namespace ward
