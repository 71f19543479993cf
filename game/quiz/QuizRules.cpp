/*
 * Decides whether a quiz's data can be shown and answered, returning the first problem found as a
 * phrase, or nothing when the data fits. The option count is checked first for every type, and
 * then the type picks its own rules.
 */
#include "game/quiz/QuizRules.h"

#include <algorithm>

namespace ward {

namespace {

// The separator goes before each number except the first, so 1 and 3 give "1, 3".
std::string Numbers(const std::vector<int>& v) {
    std::string s;
    for (int n : v) s += (s.empty() ? "" : ", ") + std::to_string(n);
    return s;
}

}  // namespace

std::optional<std::string> QuizRules::SetupProblem(const QuizData& q, int longRows) {
    using QT = Enums::QuizType;
    // The two picture types keep their choices in imageOptions. MCQReference is not one of them:
    // its picture is a single image and its choices are text.
    bool pictures = q.type == QT::MCQImage || q.type == QT::DragAndDropImage;
    int options = static_cast<int>(pictures ? q.imageOptions.size() : q.options.size());
    if (options < 2) return "it has " + std::to_string(options) + " options; a question needs at least two";

    // Single-answer kinds: the answer must be an option the panel shows.
    int shown = options;
    // With 8 options and 6 rows only 6 are shown, so an answerIndex of 6 is refused as "the answer
    // 7".
    if (q.type == QT::MCQLong) shown = std::min(options, longRows);
    if (q.type == QT::MCQImage || q.type == QT::MCQReference) shown = std::min(options, kFixedChoices);
    switch (q.type) {
        case QT::MCQ:
        case QT::MCQLong:
        case QT::MCQImage:
        case QT::MCQReference:
            if (q.answerIndex < 0 || q.answerIndex >= shown)
                return "the answer " + std::to_string(q.answerIndex + 1) + " is not an option the panel shows (1 to " +
                       std::to_string(shown) + ")";
            if (q.type == QT::MCQReference && q.image.empty()) return "it names no reference picture (Image)";
            return std::nullopt;
        case QT::MultiSelection: {
            if (q.answers.empty()) return "its answer list is empty";
            // These numbers count from 1: with 4 options, 0 and 5 are refused. The check after
            // this one rejects 3, 1 for its order and 1, 3, 3 for its repeat.
            for (int a : q.answers)
                if (a < 1 || a > options)
                    return "the answer " + std::to_string(a) + " is not the number of an option (1 to " +
                           std::to_string(options) + ")";
            // The ticked options are compared in ascending order.
            if (!std::is_sorted(q.answers.begin(), q.answers.end()) ||
                std::adjacent_find(q.answers.begin(), q.answers.end()) != q.answers.end())
                return "the answers (" + Numbers(q.answers) + ") must be listed in ascending order without repeats";
            return std::nullopt;
        }
        case QT::DragAndDropImage: {
            // The reader marks each right picture once, so a repeated answer leaves fewer right
            // pictures than pictures to drop: no try could be right.
            auto right = static_cast<int>(std::count(q.correctFlags.begin(), q.correctFlags.end(), true));
            // Listing picture 2 twice gives one marked flag against a requiredCount of 2.
            if (right != q.requiredCount) return "an answer is repeated; each right picture is listed once";
            if (q.requiredCount < 1 || q.requiredCount > options)
                return std::to_string(q.requiredCount) + " pictures to drop out of " + std::to_string(options);
            return std::nullopt;
        }
    }
    // A type without a case above has only had its option count checked.
    return std::nullopt;
}

}  // namespace ward
