/*
 * Fills a fixed set of option rows with one question, shows which row is chosen and spreads the
 * rows over pages when needed. A setup checks the answer first, finds the row widgets once, then
 * writes the texts and passes the number of used rows to the layout. Painting reaches a row by its
 * index, so the label, button and sprite lists run parallel. Showing the panel clears the choice
 * and repeats the layout; hiding it drops the answer, and choices are then refused until the next
 * setup.
 */
#include "game/quiz/MCQLongControl.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "game/quiz/MCQControl.h"
#include "game/quiz/QuizLayout.h"

namespace ward {

bool MCQLongControl::SetupAndShowMCQ(const std::string& question, int answer, const std::vector<std::string>& option,
                                     engine::Callback correct, engine::Callback wrong) {
    if (!SetupMCQ(question, answer, option, std::move(correct), std::move(wrong))) return false;
    ShowMCQ();
    return true;
}

bool MCQLongControl::SetupMCQ(const std::string& question, int answer, const std::vector<std::string>& option,
                              engine::Callback correct, engine::Callback wrong) {
    // Options beyond the rows are not shown, so the right one must sit on a row.
    if (!AcceptAnswer(answer, option.size(), static_cast<int>(optionLabel.size()) - 1)) return false;
    // Runs once, because the lists are appended to and a second pass would double them. A row
    // without a button or sprite still gets a null entry, which keeps index i on the same row in
    // each list.
    if (!collected_) {
        collected_ = true;
        for (auto& label : optionLabel) {
            engine::GameObject* row = label ? label->gameObject().parent() : nullptr;
            optionButton.emplace_back(row ? row->GetComponent<engine::Button>() : nullptr);
            optionSprite.emplace_back(row ? row->GetComponent<engine::Sprite>() : nullptr);
        }
        engine::GameObject* question = scrollViewQuestion ? scrollViewQuestion->gameObject().parent() : nullptr;
        engine::GameObject* submit = submitButtonSprite ? &submitButtonSprite->gameObject() : nullptr;
        rows_.Collect(optionLabel, {question}, {submit}, pageButton.Get(), pageLabel.Get(), DebugName());
    }
    if (questionLabel) questionLabel->SetText(question);
    correctAnswer = answer;
    correctEvent = std::move(correct);
    wrongEvent = std::move(wrong);
    for (std::size_t i = 0; i < optionLabel.size(); ++i) {
        engine::Label* label = optionLabel[i].Get();
        if (!label) continue;
        bool used = i < option.size();
        label->SetText(used ? option[i] : std::string());
        if (engine::GameObject* row = label->gameObject().parent()) row->SetActive(used);
    }
    // The shorter list decides: six options on four rows give 4.
    used_ = static_cast<int>(std::min(option.size(), optionLabel.size()));
    rows_.Layout(used_);
    // Must follow the assignment of correctAnswer, since SelectOption refuses while that is -1.
    SelectOption(-1);
    return true;
}

void MCQLongControl::SelectOption(int optionNumber) {
    if (correctAnswer == -1) {
        LogNotSetUp();
        return;
    }
    Highlight(optionNumber);
}

void MCQLongControl::Highlight(int optionNumber) {
    selectedAnswer = optionNumber;
    PaintChoice(optionNumber, static_cast<int>(optionSprite.size()));
    ShowSubmit(optionNumber >= 0);
}

void MCQLongControl::PaintOption(int index, OptionMark mark) {
    if (index < 0 || index >= static_cast<int>(optionSprite.size())) return;
    auto i = static_cast<std::size_t>(index);
    if (optionSprite[i]) optionSprite[i]->SetSpriteName(RowSprite(mark));
    if (i < optionButton.size() && optionButton[i]) optionButton[i]->SetNormalSprite(RowSprite(mark));
}

void MCQLongControl::OnEnable() {
    selectedAnswer = -1;
    // Calls Highlight rather than SelectOption, because the panel can be enabled while
    // correctAnswer is still -1.
    if (collected_) Highlight(-1);
    ShowSubmit(false);
    QuizLayout::ScrollToStart(scrollViewQuestion.Get(), QuizLayout::kQuestionClipOffset);
    if (collected_) rows_.Layout(used_);  // the screen may have turned since the setup
}

void MCQLongControl::OnClick_NextPage() { rows_.NextPage(); }

}  // namespace ward
