#pragma once
// Readers of the two scene documents: a case note by its number, a quiz by its id.
// A lookup that cannot complete logs what is wrong (document, id, element) and gives nothing.
#include <optional>
#include <string>
#include <vector>

#include "game/core/DocValue.h"
#include "game/core/Enums.h"

namespace ward {

struct CaseNoteTexts {
    bool found = false;  // false: no note has the number; all texts empty
    std::string scenario, present, past, labs, diagnosis, assessment, imr;
};

struct QuizImageOption {
    std::string name;
    std::string image;  // sprite name in the scene atlas
};

struct QuizData {
    int id = 0;
    std::string hint;
    Enums::QuizType type = Enums::QuizType::MCQ;
    std::string question;
    std::vector<std::string> options;             // text-form kinds
    std::vector<QuizImageOption> imageOptions;    // MCQImage, DragAndDropImage
    int answerIndex = -1;                         // zero-based; single-answer kinds
    std::string image;                            // MCQReference
    std::vector<bool> correctFlags;               // DragAndDropImage, one per option
    int requiredCount = 0;                        // DragAndDropImage: pictures to place
    std::vector<int> answers;                     // MultiSelection: one-based, as written
    std::string rationale;                        // optional: why the answer is right; "" when absent
};

class SceneDocuments {
public:
    // Nothing on a malformed entry (logged); a result with found = false when no note matches.
    static std::optional<CaseNoteTexts> FindCaseNote(const DocDict& document, int noteId);
    // Nothing when no quiz has the id, or when the matching quiz (or an id before it) is malformed.
    static std::optional<QuizData> FindQuiz(const DocDict& document, int id);
    // The right option or options of a quiz as the student sees them, joined with ", "
    // ("option 2" for the long form, whose options are paragraphs).
    static std::string RightAnswerText(const QuizData& quiz);
    // The rationale of a scenario exercise (an "Exercise" entry of the quiz document, by its
    // "ID" text); "" and a log line when there is none.
    static std::string FindExerciseRationale(const DocDict& document, const std::string& exercise);
};

}  // namespace ward
