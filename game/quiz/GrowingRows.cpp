/*
 * Measures a template's rows once, then works out row heights, window growth and page starts from
 * those measurements. Collect must succeed before Layout does anything, and it belongs before the
 * first Layout, because it takes the current places as the template's. Layout fills rowHeights_
 * and pageStarts_, and ShowPage reads both to stack one page from the top down. The window and the
 * objects around the rows are set from stored values, so repeated layouts do not add up.
 */
#include "game/quiz/GrowingRows.h"

#include <algorithm>
#include <string>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/UIRoot.h"
#include "game/quiz/QuizLayout.h"

namespace ward {

namespace {

void MoveY(engine::GameObject* o, float y) {
    if (!o) return;
    engine::Vec3 p = o->transform().localPosition();
    o->transform().SetLocalPosition({p.x, y, p.z});
}

}  // namespace

bool GrowingRows::Collect(const std::vector<engine::Handle<engine::Label>>& labels,
                          std::vector<engine::GameObject*> above, std::vector<engine::GameObject*> below,
                          engine::Sprite* pageButton, engine::Label* pageLabel, const std::string& owner) {
    labels_ = labels;
    rows_.clear();
    for (auto& label : labels_) {
        engine::GameObject* row = label ? label->gameObject().parent() : nullptr;
        rows_.emplace_back(row ? row->GetComponent<engine::Sprite>() : nullptr);
    }
    engine::Sprite* first = rows_.empty() ? nullptr : rows_.front().Get();
    engine::Sprite* second = rows_.size() > 1 ? rows_[1].Get() : nullptr;
    engine::Sprite* last = rows_.empty() ? nullptr : rows_.back().Get();
    engine::GameObject* window = first ? first->gameObject().parent() : nullptr;
    bool whole = std::all_of(labels_.begin(), labels_.end(), [](auto& l) { return static_cast<bool>(l); }) &&
                 std::all_of(rows_.begin(), rows_.end(), [](auto& r) { return static_cast<bool>(r); });
    if (!whole || !second || !window || !window->GetComponent<engine::Sprite>()) {
        engine::Log::Warn("{}: the rows or their window are missing; the rows keep the template's layout", owner);
        // A row height of zero is what makes Layout return early after a failed Collect.
        rowHeight_ = 0;
        return false;
    }
    window_ = window->GetComponent<engine::Sprite>();
    windowHeight_ = window_->height();
    rowHeight_ = first->height();
    float y0 = first->transform().localPosition().y;
    rowsTop_ = y0 + rowHeight_ / 2;
    // The distance between the first two row centres less one row height: centres at 100 and 40
    // with rows 50 high give a gap of 10. The same gap is then used between all rows.
    rowGap_ = y0 - second->transform().localPosition().y - rowHeight_;
    rowsBottom_ = last->transform().localPosition().y - last->height() / 2;
    auto places = [](std::vector<engine::GameObject*>& objects) {
        std::vector<Placed> placed;
        for (engine::GameObject* o : objects)
            if (o) placed.push_back({o, o->transform().localPosition().y});
        return placed;
    };
    above_ = places(above);
    // The page button moves down with the objects below the rows when the window grows.
    if (pageButton) below.push_back(&pageButton->gameObject());
    below_ = places(below);
    pageButton_ = pageButton;
    pageLabel_ = pageLabel;
    return true;
}

void GrowingRows::Layout(int used) {
    engine::Sprite* window = window_.Get();
    engine::UIRoot* root = window ? window->root() : nullptr;
    if (rowHeight_ <= 0 || !root) return;
    used_ = std::clamp(used, 0, static_cast<int>(rows_.size()));
    rowHeights_.assign(rows_.size(), rowHeight_);
    // Where the template's rows hold every text at a readable size, they stay as they are.
    bool fixedRowsDo = true;
    // One text that does not fit readably is enough to switch all used rows to grown heights.
    for (int i = 0; i < used_ && fixedRowsDo; ++i) {
        auto k = static_cast<std::size_t>(i);
        if (labels_[k] && rows_[k])
            fixedRowsDo = QuizLayout::ShrinksReadably(
                *labels_[k], {rows_[k]->width() - 2 * kRowTextMargin, rowHeight_ - 2 * kRowTextMargin});
    }
    // Stays 0 when the fixed rows do, so the growth below is clamped to 0 and the window returns
    // to its template height.
    float total = 0;
    for (int i = 0; i < used_ && !fixedRowsDo; ++i) {
        auto k = static_cast<std::size_t>(i);
        engine::Label* label = labels_[k].Get();
        engine::Sprite* row = rows_[k].Get();
        if (!label || !row) continue;
        // One font size, the readable one at least: the row grows to its text.
        rowHeights_[k] =
            QuizLayout::RowHeight(*label, label->text(), row->width() - 2 * kRowTextMargin, rowHeight_, kRowTextMargin);
        total += rowHeights_[k] + (i > 0 ? rowGap_ : 0);
    }
    // Else the window grows to hold the grown rows, as far as the screen allows.
    float room = rowsTop_ - rowsBottom_;
    // Never less than the template height, so the upper bound of the clamp below cannot fall under
    // its lower bound of 0.
    float most = std::max(windowHeight_, root->size().y - 2 * kScreenMargin);
    // Example: rows totalling 500 in a room of 400, with a window of 600 and a root 720 high, ask
    // for 100 but get 80, as most is 680. Objects above then move up 40, those below move down 40,
    // and the room becomes 480.
    float extra = std::clamp(total - room, 0.0f, most - windowHeight_);
    window->SetHeight(windowHeight_ + extra);
    for (Placed& p : above_) MoveY(p.object.Get(), p.y + extra / 2);
    for (Placed& p : below_) MoveY(p.object.Get(), p.y - extra / 2);
    room += extra;
    // Rows that still do not fit go on the next page; a row taller than a page shrinks its text.
    pageStarts_.assign(1, 0);
    float filled = 0;
    for (int i = 0; i < used_; ++i) {
        auto k = static_cast<std::size_t>(i);
        // A row cut to the full room ends up alone on its page, as no neighbour fits beside it.
        if (rowHeights_[k] > room) {
            rowHeights_[k] = room;
            if (labels_[k]) labels_[k]->SetOverflow(engine::Label::Overflow::ShrinkContent);
        }
        // With a room of 480, a gap of 10 and three rows of 200, the third would reach 620, so
        // pageStarts_ becomes {0, 2}. The test for filled > 0 keeps a page from being left empty.
        if (filled > 0 && filled + rowGap_ + rowHeights_[k] > room) {
            pageStarts_.push_back(i);
            filled = 0;
        }
        filled += (filled > 0 ? rowGap_ : 0) + rowHeights_[k];
    }
    ShowPage(0);
}

void GrowingRows::NextPage() {
    // Wraps from the last page to the first.
    if (pageCount() > 1) ShowPage((page_ + 1) % pageCount());
}

void GrowingRows::ShowPage(int page) {
    if (pageStarts_.empty()) return;
    page_ = std::clamp(page, 0, pageCount() - 1);
    int begin = pageStarts_[static_cast<std::size_t>(page_)];
    // A page ends where the next one starts, the last one at used_: starts {0, 2} with three used
    // rows show rows 0 and 1, then row 2.
    int end = page_ + 1 < pageCount() ? pageStarts_[static_cast<std::size_t>(page_) + 1] : used_;
    float extra = window_ ? window_->height() - windowHeight_ : 0;
    float top = rowsTop_ + extra / 2;
    // Goes through all rows, not just the page's, so that unused rows and those of other pages are
    // hidden.
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        engine::Sprite* row = rows_[static_cast<std::size_t>(i)].Get();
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
    if (pageButton_) pageButton_->gameObject().SetActive(pageCount() > 1);
    if (pageLabel_) pageLabel_->SetText("Page " + std::to_string(page_ + 1) + " of " + std::to_string(pageCount()));
}

}  // namespace ward
