#pragma once
// Which panel shows a quiz of each kind: the UI manager hands a quiz from the document to the
// entry of its type, and closes it through the same entry. The quiz panels register
// themselves here (engine.Service<QuizPanels>()), so the dispatch knows no panel type.
#include <array>
#include <functional>

#include "engine/scene/Callback.h"
#include "game/core/Enums.h"
#include "game/core/SceneDocuments.h"

namespace ward {

class QuizPanels {
public:
    struct Entry {
        // Sets the panel up with the quiz and shows it; false when there is no panel to show.
        std::function<bool(const QuizData& quiz, engine::Callback correct, engine::Callback wrong)> setupAndShow;
        std::function<void()> close;
        explicit operator bool() const { return static_cast<bool>(setupAndShow); }
    };

    void Register(Enums::QuizType type, Entry entry);
    // Null when no panel shows quizzes of this type.
    const Entry* Find(Enums::QuizType type) const;
    // Marks the right option on the panel of a type after the last try; panels without one
    // leave it unset.
    void SetShowAnswer(Enums::QuizType type, std::function<void()> show);
    void ShowAnswer(Enums::QuizType type) const;

private:
    std::array<Entry, static_cast<std::size_t>(EnumCount<Enums::QuizType>())> entries_{};
    std::array<std::function<void()>, static_cast<std::size_t>(EnumCount<Enums::QuizType>())> showAnswer_{};
};

}  // namespace ward
