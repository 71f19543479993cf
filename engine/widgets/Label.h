#pragma once
// Text in a rectangle: wrapped at word boundaries to the widget's width, broken at "\n".
// Overflow decides what happens when the text does not fit:
//   ShrinkContent  the font shrinks (one size at a time) until the text fits the height
//   ClampContent   lines that do not fit the height (or maxLineCount) are dropped
//   ResizeFreely   no wrapping; the widget takes the size of the text
//   ResizeHeight   wrapped to the width; the widget takes the height of the text
// Layout uses the UI's font metrics, so it is computed without a window.
#include <string>
#include <vector>

#include "engine/widgets/Widget.h"

namespace engine {
class FontMetrics;
}

namespace engine {

class Label : public Widget {
public:
    enum class Overflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };
    enum class Alignment { Left, Center, Right };

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    const std::string& font() const { return font_; }
    void SetFont(std::string font);
    Overflow overflow() const { return overflow_; }
    void SetOverflow(Overflow o);
    Alignment alignment() const { return alignment_; }
    void SetAlignment(Alignment a) { alignment_ = a; }
    // 0: no limit.
    int maxLineCount() const { return maxLineCount_; }
    void SetMaxLineCount(int n);
    float spacingY() const { return spacingY_; }
    void SetSpacingY(float s);

    // The laid-out lines, the size they cover and the font size used (after shrinking).
    const std::vector<std::string>& lines() const { return lines_; }
    std::string processedText() const;
    Vec2 printedSize() const { return printed_; }
    int finalFontSize() const { return finalFontSize_; }
    // The size the text is laid out at before any shrinking: the font size, raised to the UI's
    // smallest text on this screen.
    int effectiveFontSize() const;
    // Width of `text` on one line at this label's font and size.
    float Measure(std::string_view text) const;
    // `text` wrapped to this label's width at its font size, as it would be laid out.
    std::vector<std::string> WrapText(std::string_view text) const;
    std::vector<std::string> WrapText(std::string_view text, float width) const;
    // Height of `lines` lines at the font size.
    float LinesHeight(int lines) const;
    // Lines of the font size that fit the label's height (at least 1).
    int LinesThatFit() const;
    // Lines were dropped at the last layout (ClampContent, or shrinking to size 1 did not do).
    bool clipped() const { return clipped_; }

    // Lays the text out again (after the font metrics were replaced).
    void ProcessText();

protected:
    void Awake() override { ProcessText(); }
    void OnResize() override;

private:
    float Measure(std::string_view text, int size) const;
    // Wraps at `maxWidth`; returns the widest line.
    float Wrap(int size, float maxWidth, std::vector<std::string>& out) const { return Wrap(text_, size, maxWidth, out); }
    float Wrap(std::string_view text, int size, float maxWidth, std::vector<std::string>& out) const;

    std::string text_;
    std::string font_ = "default";
    int fontSize_ = 20;
    Overflow overflow_ = Overflow::ShrinkContent;
    Alignment alignment_ = Alignment::Left;
    int maxLineCount_ = 0;
    float spacingY_ = 0;

    std::vector<std::string> lines_;
    Vec2 printed_{0, 0};
    int finalFontSize_ = 20;
    bool resizing_ = false;
    bool clipped_ = false;
    mutable const FontMetrics* metrics_ = nullptr;  // for the layout in progress
    mutable const FontMetrics* asciiMetrics_ = nullptr;
    mutable int asciiSize_ = -1;
    mutable float ascii_[128] = {};
};

}  // namespace engine
