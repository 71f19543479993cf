#include "game/quiz/MCQLongControl.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/UIRoot.h"
#include "engine/platform/Log.h"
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
    if (!collected_) {
        collected_ = true;
        for (auto& label : optionLabel) {
            engine::GameObject* row = label ? label->gameObject().parent() : nullptr;
            optionButton.emplace_back(row ? row->GetComponent<engine::Button>() : nullptr);
            optionSprite.emplace_back(row ? row->GetComponent<engine::Sprite>() : nullptr);
        }
        // The template's places, which a grown window moves apart.
        engine::Sprite* first = optionSprite.empty() ? nullptr : optionSprite.front().Get();
        engine::Sprite* second = optionSprite.size() > 1 ? optionSprite[1].Get() : nullptr;
        engine::Sprite* last = optionSprite.empty() ? nullptr : optionSprite.back().Get();
        engine::GameObject* window = first ? first->gameObject().parent() : nullptr;
        if (first && second && last && window && window->GetComponent<engine::Sprite>()) {
            window_ = window->GetComponent<engine::Sprite>();
            windowHeight_ = window_->height();
            rowHeight_ = first->height();
            float y0 = first->transform().localPosition().y;
            rowsTop_ = y0 + rowHeight_ / 2;
            rowGap_ = y0 - second->transform().localPosition().y - rowHeight_;
            rowsBottom_ = last->transform().localPosition().y - last->height() / 2;
            if (scrollViewQuestion && scrollViewQuestion->gameObject().parent())
                questionY_ = scrollViewQuestion->gameObject().parent()->transform().localPosition().y;
            if (submitButtonSprite) submitY_ = submitButtonSprite->transform().localPosition().y;
            if (pageButton) pageY_ = pageButton->transform().localPosition().y;
        } else {
            engine::Log::Warn("{}: the rows or their window are missing; the rows keep the template's layout", DebugName());
        }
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
    used_ = static_cast<int>(std::min(option.size(), optionLabel.size()));
    Layout();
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
    if (collected_) Highlight(-1);
    ShowSubmit(false);
    QuizLayout::ScrollToStart(scrollViewQuestion.Get(), QuizLayout::kQuestionClipOffset);
    if (collected_) Layout();  // the screen may have turned since the setup
}

void MCQLongControl::OnClick_NextPage() {
    if (pageCount() > 1) ShowPage((page_ + 1) % pageCount());
}

void MCQLongControl::Layout() {
    if (rowHeight_ <= 0 || optionSprite.size() != optionLabel.size()) return;
    engine::Sprite* window = window_.Get();
    engine::UIRoot* root = window ? window->root() : nullptr;
    if (!window || !root) return;
    rowHeights_.assign(optionLabel.size(), rowHeight_);
    // Where the template's rows hold every text at a readable size, they stay as they are.
    bool fixedRowsDo = true;
    for (int i = 0; i < used_ && fixedRowsDo; ++i) {
        auto k = static_cast<std::size_t>(i);
        if (optionLabel[k] && optionSprite[k])
            fixedRowsDo = QuizLayout::ShrinksReadably(*optionLabel[k], {optionSprite[k]->width() - 2 * kRowTextMargin,
                                                                        rowHeight_ - 2 * kRowTextMargin});
    }
    float total = 0;
    for (int i = 0; i < used_ && !fixedRowsDo; ++i) {
        auto k = static_cast<std::size_t>(i);
        engine::Label* label = optionLabel[k].Get();
        engine::Sprite* row = optionSprite[k].Get();
        if (!label || !row) continue;
        // One font size, the readable one at least: the row grows to its text.
        rowHeights_[k] = QuizLayout::RowHeight(*label, label->text(), row->width() - 2 * kRowTextMargin, rowHeight_, kRowTextMargin);
        total += rowHeights_[k] + (i > 0 ? rowGap_ : 0);
    }
    // Else the window grows to hold the grown rows, as far as the screen allows.
    float room = rowsTop_ - rowsBottom_;
    float most = std::max(windowHeight_, root->size().y - 2 * kScreenMargin);
    float extra = std::clamp(total - room, 0.0f, most - windowHeight_);
    window->SetHeight(windowHeight_ + extra);
    auto moveY = [](engine::GameObject* o, float y) {
        if (!o) return;
        engine::Vec3 p = o->transform().localPosition();
        o->transform().SetLocalPosition({p.x, y, p.z});
    };
    if (scrollViewQuestion) moveY(scrollViewQuestion->gameObject().parent(), questionY_ + extra / 2);
    if (submitButtonSprite) moveY(&submitButtonSprite->gameObject(), submitY_ - extra / 2);
    if (pageButton) moveY(&pageButton->gameObject(), pageY_ - extra / 2);
    room += extra;
    // Rows that still do not fit go on the next page; a row taller than a page shrinks its text.
    pageStarts_.assign(1, 0);
    float filled = 0;
    for (int i = 0; i < used_; ++i) {
        auto k = static_cast<std::size_t>(i);
        if (rowHeights_[k] > room) {
            rowHeights_[k] = room;
            if (optionLabel[k]) optionLabel[k]->SetOverflow(engine::Label::Overflow::ShrinkContent);
        }
        if (filled > 0 && filled + rowGap_ + rowHeights_[k] > room) {
            pageStarts_.push_back(i);
            filled = 0;
        }
        filled += (filled > 0 ? rowGap_ : 0) + rowHeights_[k];
    }
    ShowPage(0);
}

void MCQLongControl::ShowPage(int page) {
    if (pageStarts_.empty()) return;
    page_ = std::clamp(page, 0, pageCount() - 1);
    int begin = pageStarts_[static_cast<std::size_t>(page_)];
    int end = page_ + 1 < pageCount() ? pageStarts_[static_cast<std::size_t>(page_) + 1] : used_;
    float extra = window_ ? window_->height() - windowHeight_ : 0;
    float top = rowsTop_ + extra / 2;
    for (int i = 0; i < static_cast<int>(optionSprite.size()); ++i) {
        engine::Sprite* row = optionSprite[static_cast<std::size_t>(i)].Get();
        if (!row) continue;
        bool shown = i >= begin && i < end;
        row->gameObject().SetActive(shown);
        if (!shown) continue;
        float h = rowHeights_[static_cast<std::size_t>(i)];
        row->SetHeight(h);
        engine::Vec3 p = row->transform().localPosition();
        row->transform().SetLocalPosition({p.x, top - h / 2, p.z});
        top -= h + rowGap_;
    }
    if (pageButton) pageButton->gameObject().SetActive(pageCount() > 1);
    if (pageLabel) pageLabel->SetText("Page " + std::to_string(page_ + 1) + " of " + std::to_string(pageCount()));
}

}  // namespace ward
