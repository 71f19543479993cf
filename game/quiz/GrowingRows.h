#pragma once
// The fixed option rows of a quiz template, kept at the window's readable text size: where the
// template's rows hold every text readably they stay as they are; else each row grows to its
// text, the window grows (up to the screen) to hold them, the objects above the rows move up
// and those below move down, and rows that still do not fit go on pages a page button turns.
#include <string>
#include <vector>

#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Label;
class Sprite;
}  // namespace engine

namespace ward {

class GrowingRows {
public:
    static constexpr float kScreenMargin = 20;   // kept free above and below a grown window
    static constexpr float kRowTextMargin = 14;  // the fixed rows' text inset

    // Reads the template's places: the rows (each label's parent sprite) in their window.
    // False (logged under `owner`) when the rows or their window are missing; the rows then
    // keep the template's layout.
    bool Collect(const std::vector<engine::Handle<engine::Label>>& labels, std::vector<engine::GameObject*> above,
                 std::vector<engine::GameObject*> below, engine::Sprite* pageButton, engine::Label* pageLabel,
                 const std::string& owner);
    // Lays out the first `used` rows for the screen as it is now, and shows the first page.
    void Layout(int used);
    void NextPage();
    int page() const { return page_; }
    int pageCount() const { return static_cast<int>(pageStarts_.size()); }

private:
    void ShowPage(int page);
    struct Placed {
        engine::Handle<engine::GameObject> object;
        float y = 0;
    };
    std::vector<engine::Handle<engine::Label>> labels_;
    std::vector<engine::Handle<engine::Sprite>> rows_;
    std::vector<Placed> above_, below_;
    engine::Handle<engine::Sprite> window_, pageButton_;
    engine::Handle<engine::Label> pageLabel_;
    float windowHeight_ = 0, rowsTop_ = 0, rowsBottom_ = 0, rowHeight_ = 0, rowGap_ = 0;
    int used_ = 0;
    std::vector<float> rowHeights_;
    std::vector<int> pageStarts_;
    int page_ = 0;
};

}  // namespace ward
