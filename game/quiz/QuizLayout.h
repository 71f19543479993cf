#pragma once
// Where the quiz panels' scrolling lists start. Each list is a clipped panel with a scroll
// view; scrolling moves the panel's object and shifts its clip offset back, so putting both
// back to the template's values shows the top of the list again.
#include "engine/math/Vec.h"

#include <string>

namespace engine {
class GameObject;
class Label;
class ScrollView;
}  // namespace engine

namespace ward {

class QuizLayout {
public:
    // The question view's region is laid out for this offset; the option list's region is
    // 340 high around the origin, so this offset puts its top edge at y = 108, just above the
    // first row (y = 72, 70 high).
    static constexpr engine::Vec2 kQuestionClipOffset{-0.5f, 0};
    static constexpr engine::Vec2 kOptionClipOffset{0, -62};
    static constexpr float kOptionRegionHeight = 340;

    // Scrolls `view` back to its start: clip offset `offset`, object at the local origin.
    static void ScrollToStart(engine::ScrollView* view, engine::Vec2 offset);

    // Options keep one font size: a row is as high as its wrapped text needs (with `padding`
    // above and below), and never lower than `minHeight`. The label stops shrinking its text.
    static float RowHeight(engine::Label& label, const std::string& text, float textWidth, float minHeight, float padding);

    // Whether `label`, shrinking its text into `size`, keeps it whole and at or above the
    // window's readable minimum (any size when the window sets none). Leaves it shrinking.
    static bool ShrinksReadably(engine::Label& label, engine::Vec2 size);

    // A vertical scroll bar beside a list, shown only while the list is longer than its view.
    static void AddScrollBar(engine::ScrollView& view, engine::GameObject& parent, engine::Vec2 at, float height);
};

}  // namespace ward
