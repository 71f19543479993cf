/*
 * Keeps two tables indexed by the quiz type's number, one of panel entries and one of answer
 * markers. Each access checks the range first, so a type outside the tables is ignored or finds
 * nothing.
 */
#include "game/ui/QuizPanels.h"

namespace ward {

void QuizPanels::Register(Enums::QuizType type, Entry entry) {
    auto i = static_cast<std::size_t>(type);
    if (i < entries_.size()) entries_[i] = std::move(entry);
}

const QuizPanels::Entry* QuizPanels::Find(Enums::QuizType type) const {
    auto i = static_cast<std::size_t>(type);
    // An entry without setupAndShow counts as none.
    return i < entries_.size() && entries_[i] ? &entries_[i] : nullptr;
}

void QuizPanels::SetShowAnswer(Enums::QuizType type, std::function<void()> show) {
    auto i = static_cast<std::size_t>(type);
    if (i < showAnswer_.size()) showAnswer_[i] = std::move(show);
}

void QuizPanels::ShowAnswer(Enums::QuizType type) const {
    auto i = static_cast<std::size_t>(type);
    if (i < showAnswer_.size() && showAnswer_[i]) showAnswer_[i]();
}

}  // namespace ward
