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
    DropRows();
    if (questionLabel) questionLabel->SetText(question);
    correctAnswer = answer;
    correctEvent = std::move(correct);
    wrongEvent = std::move(wrong);

    engine::GameObject* list = &scrollView->gameObject();
    engine::GameObject* anchor = questionLabel ? &questionLabel->gameObject() : nullptr;
    for (int i = 0; i < static_cast<int>(option.size()); ++i) {
        engine::GameObject* row = engine().Instantiate(optionTemplate, list);
        row->SetName("Option" + std::to_string(i + 1));  // as the fixed rows of the other panels
        row->transform().SetLocalScale({1, 1, 1});
        row->transform().SetLocalPosition({0, static_cast<float>(optionYInitial + i * optionYIncrement), 0});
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
        if (parts->label) parts->label->SetText(option[static_cast<std::size_t>(i)]);
        sprite->SetHeight(static_cast<float>(optionHeight));
        if (anchor) {
            sprite->SetLeftAnchor(anchor, 0, static_cast<float>(optionLeftValue));
            sprite->SetRightAnchor(anchor, 1, static_cast<float>(optionRightValue));
        }
        button->AddOnClick(engine::Callback::Of(this, &MCQControl::SelectOption, i));
    }
    return true;
}

void MCQControl::SelectOption(int optionNumber) {
    selectedAnswer = optionNumber;
    for (std::size_t i = 0; i < optionSprite.size(); ++i) {
        const char* name = static_cast<int>(i) == optionNumber ? kHighlight : kNormal;
        if (optionSprite[i]) optionSprite[i]->SetSpriteName(name);
        if (optionButton[i]) optionButton[i]->SetNormalSprite(name);
    }
    ShowSubmit(optionNumber >= 0);
}

void MCQControl::OnEnable() {
    selectedAnswer = -1;
    if (!optionButton.empty()) SelectOption(-1);
    ShowSubmit(false);
    QuizLayout::ScrollToStart(scrollViewQuestion.Get(), QuizLayout::kQuestionClipOffset);
    QuizLayout::ScrollToStart(scrollView.Get(), QuizLayout::kOptionClipOffset);
}

void MCQControl::OnDisable() {
    correctAnswer = -1;
    DropRows();
}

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
