/*
 * Builds the option rows from a template, binds each row's click to its option index, and keeps
 * the row sprites and buttons for painting. Setup comes before showing, since enabling the panel
 * only resets the choice and the scroll positions of rows that already exist. A tap runs
 * SelectOption, which stores the index, repaints the rows and shows the submit button. Disabling
 * the panel destroys the rows, so each new showing needs a new setup.
 */
#include "game/quiz/MCQControl.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Sprite.h"
#include "game/effects/ChildObject.h"
#include "game/quiz/QuizLayout.h"

namespace ward {

bool MCQControl::SetupAndShowMCQ(const std::string& question, int answer, const std::vector<std::string>& option,
                                 engine::Callback correct, engine::Callback wrong) {
    if (!SetupMCQ(question, answer, option, std::move(correct), std::move(wrong))) return false;
    ShowMCQ();
    return true;
}

bool MCQControl::SetupMCQ(const std::string& question, int answer, const std::vector<std::string>& option,
                          engine::Callback correct, engine::Callback wrong) {
    if (!AcceptAnswer(answer, option.size(), static_cast<int>(option.size()) - 1)) return false;
    if (!scrollView || !engine().templates().Has(optionTemplate)) {
        engine::Log::Error("{}: no option list or no row template \"{}\"; setup refused", DebugName(), optionTemplate);
        return false;
    }
    // Comes after the checks above, so a refused setup leaves the previous rows, question and
    // callbacks in place.
    DropRows();
    if (questionLabel) questionLabel->SetText(question);
    correctAnswer = answer;
    correctEvent = std::move(correct);
    wrongEvent = std::move(wrong);

    engine::GameObject* list = &scrollView->gameObject();
    engine::GameObject* anchor = questionLabel ? &questionLabel->gameObject() : nullptr;
    // Rows as high as their text needs at one font size, stacked with the template's gap: rows
    // that fit the template's height keep its places, a long one pushes the rest down.
    float rowWidth = (questionLabel ? questionLabel->width() : 1100.0f) + static_cast<float>(optionRightValue - optionLeftValue);
    // The increment is the negative distance between row centres, so -90 with rows 70 high leaves
    // a gap of 20.
    float gap = static_cast<float>(-optionYIncrement - optionHeight);
    // The top edge of the first row: 72 + 35 = 107. Rows of 70 then get centres at 72 and -18,
    // just as the increment says; a first row of 100 would sit at 57 and push the second to -48.
    float top = static_cast<float>(optionYInitial) + static_cast<float>(optionHeight) / 2;
    for (int i = 0; i < static_cast<int>(option.size()); ++i) {
        engine::GameObject* row = engine().Instantiate(optionTemplate, list);
        row->SetName("Option" + std::to_string(i + 1));  // as the fixed rows of the other panels
        row->transform().SetLocalScale({1, 1, 1});
        auto* parts = row->GetComponent<ChildObject>();
        auto* button = row->GetComponent<engine::Button>();
        engine::Sprite* sprite = parts ? parts->sprite.Get() : nullptr;
        if (!sprite || !button) {
            engine::Log::Error("{}: the row template \"{}\" lacks its sprite or button", DebugName(), optionTemplate);
            engine().Destroy(row);
            continue;
        }
        optionSprite.emplace_back(sprite);
        optionButton.emplace_back(button);
        const std::string& text = option[static_cast<std::size_t>(i)];
        float height = static_cast<float>(optionHeight);
        if (parts->label) {
            height = QuizLayout::RowHeight(*parts->label, text, rowWidth - 2 * kRowTextMargin, height, kRowTextMargin);
            parts->label->SetText(text);
        }
        row->transform().SetLocalPosition({0, top - height / 2, 0});
        top -= height + gap;
        sprite->SetHeight(height);
        // The row spans the question's edges, 0 being its left and 1 its right. Without a question
        // label the row keeps the template's own width.
        if (anchor) {
            sprite->SetLeftAnchor(anchor, 0, static_cast<float>(optionLeftValue));
            sprite->SetRightAnchor(anchor, 1, static_cast<float>(optionRightValue));
        }
        button->AddOnClick(engine::Callback::Of(this, &MCQControl::SelectOption, i));
    }
    return true;
}

// A negative number clears the choice and hides the submit button.
void MCQControl::SelectOption(int optionNumber) {
    selectedAnswer = optionNumber;
    PaintChoice(optionNumber, static_cast<int>(optionSprite.size()));
    ShowSubmit(optionNumber >= 0);
}

void MCQControl::PaintOption(int index, OptionMark mark) {
    if (index < 0 || index >= static_cast<int>(optionSprite.size())) return;
    auto i = static_cast<std::size_t>(index);
    if (optionSprite[i]) optionSprite[i]->SetSpriteName(RowSprite(mark));
    // The button's normal sprite changes too, so that the button and the sprite agree on how the
    // row looks at rest.
    if (optionButton[i]) optionButton[i]->SetNormalSprite(RowSprite(mark));
}

void MCQControl::OnEnable() {
    selectedAnswer = -1;
    if (!optionButton.empty()) SelectOption(-1);
    ShowSubmit(false);
    QuizLayout::ScrollToStart(scrollViewQuestion.Get(), QuizLayout::kQuestionClipOffset);
    QuizLayout::ScrollToStart(scrollView.Get(), QuizLayout::kOptionClipOffset);
}

void MCQControl::OnDisable() {
    // Back to -1, so that no answer is left over once the rows are gone.
    correctAnswer = -1;
    DropRows();
}

// Used both before new rows are made and when the panel is hidden. The two lists are cleared
// together because one index addresses both.
void MCQControl::DropRows() {
    for (auto& b : optionButton)
        if (b) {
            b->gameObject().SetActive(false);  // gone from the list now; destroyed at the frame's end
            engine().Destroy(&b->gameObject());
        }
    optionButton.clear();
    optionSprite.clear();
}

}  // namespace ward
