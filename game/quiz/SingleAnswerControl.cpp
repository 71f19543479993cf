/*
 * Judges single-answer questions for panels that supply the drawing through SelectOption and
 * PaintOption. A choice clears old marks; a submit removes the highlight, records a right or wrong
 * mark and then calls one of the two events. The marks are kept apart from the selection, so
 * markOf can give the look of an option again at a later redraw.
 */
#include "game/quiz/SingleAnswerControl.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Sprite.h"

namespace ward {

void SingleAnswerControl::Awake() { gameObject().SetActive(false); }

void SingleAnswerControl::ShowMCQ() { gameObject().SetActive(true); }
void SingleAnswerControl::CloseMCQ() { gameObject().SetActive(false); }

void SingleAnswerControl::OnClick_Submit() {
    if (correctAnswer == -1) {
        LogNotSetUp();
        return;
    }
    int chosen = selectedAnswer;
    // Comes after the choice is saved, as it resets the selection, and before the mark is added,
    // as PaintChoice empties the marks.
    SelectOption(-1);
    if (chosen >= 0) {
        OptionMark mark = chosen == correctAnswer ? OptionMark::Right : OptionMark::Wrong;
        marks_.emplace_back(chosen, mark);
        PaintOption(chosen, mark);
    }
    // Copies: the callback may set the panel up again.
    engine::Callback verdict = chosen == correctAnswer ? correctEvent : wrongEvent;
    // With nothing chosen, -1 differs from the correct answer, so wrongEvent runs and no option is
    // marked.
    verdict();
}

bool SingleAnswerControl::AcceptAnswer(int answer, std::size_t options, int highest) {
    if (options < 2) {
        engine::Log::Error("Question setup error. A question needs at least two options, not {}.", options);
        return false;
    }
    // With six options and highest = 3 the limit is min(3, 5) = 3; with three options it is 2.
    if (answer < 0 || answer > std::min(highest, static_cast<int>(options) - 1)) {
        engine::Log::Error("Question setup error. Not correct answer for the question.");
        return false;
    }
    return true;
}

void SingleAnswerControl::ShowCorrectAnswer() {
    if (correctAnswer < 0) return;
    marks_.emplace_back(correctAnswer, OptionMark::Right);
    PaintOption(correctAnswer, OptionMark::Right);
}

SingleAnswerControl::OptionMark SingleAnswerControl::markOf(int option) const {
    OptionMark m = option == selectedAnswer && option >= 0 ? OptionMark::Chosen : OptionMark::Normal;
    // Marks override the selection and the latest one wins.
    for (const auto& [i, mark] : marks_)
        if (i == option) m = mark;
    return m;
}

const char* SingleAnswerControl::RowSprite(OptionMark mark) {
    switch (mark) {
        case OptionMark::Chosen: return "panel_option_selected";
        case OptionMark::Right: return kRightSprite;
        case OptionMark::Wrong: return kWrongSprite;
        case OptionMark::Normal: break;
    }
    return "panel_option";
}

void SingleAnswerControl::PaintChoice(int optionNumber, int options) {
    marks_.clear();
    for (int i = 0; i < options; ++i) PaintOption(i, i == optionNumber ? OptionMark::Chosen : OptionMark::Normal);
}

void SingleAnswerControl::ShowSubmit(bool on) {
    if (submitButtonSprite) submitButtonSprite->gameObject().SetActive(on);
}

void SingleAnswerControl::LogNotSetUp() {
    engine::Log::Error("Question is not setup. Use \"SetupMCQ()\" to setup the question.");
}

}  // namespace ward
