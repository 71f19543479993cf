/*
 * Builds a question with several right options from a template, collects the ticks and compares
 * them with the answer list on submit. Setup checks its input, makes one toggle row per option and
 * sizes the grid to the tallest; a short routine later fits the row widths to the scrolling area.
 * Each row reports its clicks back here, and its position in optionList plus one is the number
 * used in both selectedAns and ans. A submit sorts the ticks, marks the rows and runs one of the
 * two callbacks. The ticks survive a submit, so another try starts from them.
 */
#include "game/quiz/MCQMultiSelectControl.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/Widget.h"
#include "game/core/Constants.h"
#include "game/core/ManagerCenter.h"
#include "game/quiz/NS5A_GenericMultiSelectButton.h"
#include "game/quiz/MCQControl.h"
#include "game/quiz/QuizLayout.h"
#include "game/ui/ControllerManager.h"

namespace ward {

bool MCQMultiSelectControl::SetupAndShowMSQ(const std::string& question, const std::vector<int>& answer,
                                            const std::vector<std::string>& option, engine::Callback correct,
                                            engine::Callback wrong) {
    return SetupMSQ(question, answer, option, std::move(correct), std::move(wrong));
}

bool MCQMultiSelectControl::SetupMSQ(const std::string& question, const std::vector<int>& answer,
                                     const std::vector<std::string>& option, engine::Callback correct,
                                     engine::Callback wrong) {
    if (option.size() < 2 || answer.empty()) {
        engine::Log::Error("Question setup error. A multi-select question needs at least two options and one answer "
                           "({} options, {} answers).", option.size(), answer.size());
        return false;
    }
    // Answers count from 1: with four options, 1 to 4 pass while 0 and 5 are refused.
    for (int a : answer)
        if (a < 1 || a > static_cast<int>(option.size())) {
            engine::Log::Error("Question setup error. Answer {} is not the number of an option (1 to {}).", a,
                               option.size());
            return false;
        }
    // The ticked numbers are compared in ascending order, so a list in any other order (or
    // with a repeat) could never be answered right.
    if (!std::is_sorted(answer.begin(), answer.end()) || std::adjacent_find(answer.begin(), answer.end()) != answer.end()) {
        engine::Log::Error("Question setup error. The right options must be listed in ascending order without repeats.");
        return false;
    }
    // The last check before anything is changed, so a refused setup leaves no half-built rows and
    // keeps the old callbacks.
    if (!grid || !engine().templates().Has(optionObj)) {
        engine::Log::Error("{}: no grid or no option template \"{}\"; setup refused", DebugName(), optionObj);
        return false;
    }
    if (questionLabel) questionLabel->SetText(question);
    ans = answer;
    correctEvent = std::move(correct);
    wrongEvent = std::move(wrong);
    // Every cell as high as the longest option needs at one font size (the template's text sits
    // 80 in from the left, 16 from the right, 8 from top and bottom).
    float cell = grid->cellHeight, gap = grid->cellHeight - kOptionHeight;
    std::vector<engine::Widget*> rows;
    for (std::size_t i = 0; i < option.size(); ++i) {
        engine::GameObject* made = engine().Instantiate(optionObj, &grid->gameObject());
        made->transform().SetLocalScale({1, 1, 1});
        made->transform().SetLocalPosition({0, 0, 0});
        made->SetName(std::to_string(i + 1));
        // The row's click is routed by method name, so renaming SelectUnselectAns means changing
        // this string too.
        if (auto* forward = made->GetComponent<NS5A_GenericMultiSelectButton>()) {
            forward->msgTarget = &gameObject();
            forward->functionName = "SelectUnselectAns";
        }
        if (engine::GameObject* text = made->Find("control_text"))
            if (auto* label = text->GetComponent<engine::Label>()) {
                // The text gets the row's width less its side insets, 1040 - 96 = 944, and
                // kOptionHeight is passed as the template's own height.
                float h = QuizLayout::RowHeight(*label, option[i], static_cast<float>(optionWidth) - 96, kOptionHeight, 8);
                // Keeps the largest need so far. It starts at the grid's own cell height, so cells
                // can grow but not shrink.
                cell = std::max(cell, h + gap);
                label->SetText(option[i]);
            }
        if (auto* w = made->GetComponent<engine::Widget>()) rows.push_back(w);
        optionList.emplace_back(made);
    }
    // Taller rows: the first one's top edge stays where the template has it.
    engine::Vec3 at = grid->transform().localPosition();
    // A cell grows evenly about its centre, so moving the grid down by half the growth holds the
    // top edge. With a cell height of 90 the gap is 10; a text needing 120 makes the cell 130, and
    // the grid moves down 20. This must come before cellHeight is overwritten, as the old height
    // is part of the sum.
    grid->transform().SetLocalPosition({at.x, at.y - (cell - grid->cellHeight) / 2, at.z});
    grid->cellHeight = cell;
    // Rows get the cell less the gap, so the space between them stays as the template has it.
    for (engine::Widget* w : rows) w->SetHeight(cell - gap);
    grid->Reposition();
    StartRoutine(ResetMSQoption());
    return true;
}

// Scales the row widths to the real width of the clipped panel, found as the grandparent of the
// first option. It gives up quietly if the rows or the panel are not there after the wait.
engine::Routine MCQMultiSelectControl::ResetMSQoption() {
    co_await engine::WaitSeconds{0.1f};
    if (optionList.empty() || !optionList.front()) co_return;
    engine::GameObject* parent = optionList.front()->parent();
    engine::GameObject* area = parent ? parent->parent() : nullptr;
    auto* clip = area ? area->GetComponent<engine::Panel>() : nullptr;
    if (!clip) co_return;
    // A panel 525 wide gives 525 / 1050 = 0.5, so rows become 520 wide instead of 1040. Fractions
    // are cut off.
    ratio = clip->width() / backgroundSpriteDefaultWidth;
    for (auto& o : optionList)
        if (o)
            if (auto* w = o->GetComponent<engine::Widget>())
                w->SetWidth(static_cast<float>(static_cast<int>(ratio * static_cast<float>(optionWidth))));
}

void MCQMultiSelectControl::SelectUnselectAns(engine::GameObject* selectedObj) {
    auto it = std::find_if(optionList.begin(), optionList.end(), [&](auto& h) { return h.Get() == selectedObj; });
    if (!selectedObj || it == optionList.end()) {
        engine::Log::Error("{}: SelectUnselectAns: {} is not one of the options", DebugName(),
                           selectedObj ? selectedObj->Path() : std::string("nothing"));
        return;
    }
    // The third entry in the list is option 3, the same one-based numbering as ans.
    int n = static_cast<int>(it - optionList.begin()) + 1;
    MarkRows(false, false);  // a new choice: the last verdict's marks go
    auto* toggle = selectedObj->GetComponent<engine::Toggle>();
    // Reads the toggle's present value, so it must already have changed when the row reports. A
    // row without a toggle is treated as unticked.
    if (toggle && toggle->value()) {
        if (submitButton) submitButton->SetActive(true);
        selectedAns.push_back(n);
    } else {
        std::erase(selectedAns, n);
        // Submit stays available while at least one other option is ticked.
        if (submitButton) submitButton->SetActive(!selectedAns.empty());
    }
}

void MCQMultiSelectControl::CheckAnswer() {
    if (submitButton) submitButton->SetActive(false);
    // Ticks arrive in any order and ans is ascending, so 3 then 1 becomes 1, 3 and can equal an
    // answer of 1, 3.
    std::sort(selectedAns.begin(), selectedAns.end());
    MarkRows(true, false);
    // Run from a local copy and as the last step, so a handler may set new callbacks or close the
    // question without disturbing the one being run.
    engine::Callback verdict = selectedAns == ans ? correctEvent : wrongEvent;
    verdict();
}

void MCQMultiSelectControl::ShowCorrectAnswer() { MarkRows(true, true); }

// Repaints every row from scratch, so old marks need no separate clearing. With answers 1 and 3
// and ticks 1 and 2, a verdict alone marks 1 right and 2 wrong and leaves 3 plain; asking for the
// answers too marks 3 right. With both flags false all rows go plain, while the ticks themselves
// stay.
void MCQMultiSelectControl::MarkRows(bool verdict, bool answers) {
    for (std::size_t i = 0; i < optionList.size(); ++i) {
        engine::GameObject* row = optionList[i].Get();
        auto* sprite = row ? row->GetComponent<engine::Sprite>() : nullptr;
        if (!sprite) continue;
        int n = static_cast<int>(i) + 1;
        bool ticked = std::find(selectedAns.begin(), selectedAns.end(), n) != selectedAns.end();
        bool right = std::find(ans.begin(), ans.end(), n) != ans.end();
        const char* name = MCQControl::kNormal;
        if (verdict && ticked) name = right ? SingleAnswerControl::kRightSprite : SingleAnswerControl::kWrongSprite;
        if (answers && right) name = SingleAnswerControl::kRightSprite;
        sprite->SetSpriteName(name);
    }
}

void MCQMultiSelectControl::CloseMultiSelection() {
    // The registration is cleared first, so the manager is not left pointing at an object about to
    // go.
    ManagerCenter::controllerManager().SetController(Constants::ResourcePath::MSQ, nullptr);
    gameObject().SetActive(false);  // gone from the screen now; destroyed at the frame's end
    engine().Destroy(&gameObject());
}

}  // namespace ward
