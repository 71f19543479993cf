/*
 * Breaks text into lines, picks the font size and sums up the area they cover, so the layout is
 * ready before anything is drawn. The setters below store a value and run ProcessText, which wraps
 * the text for the overflow mode, drops excess lines and, in the two resize modes, writes the size
 * back to the widget. Wrapping rests on the private Measure, which reads metrics_, so ProcessText,
 * WrapText and the public Measure set that pointer before they measure.
 */
#include "engine/widgets/Label.h"

#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/widgets/UISystem.h"
#include "engine/widgets/Utf8.h"

namespace engine {

void Label::SetText(std::string text) {
    // Setting the same text again costs one comparison and no layout, so callers may set it
    // repeatedly.
    if (text == text_) return;
    text_ = std::move(text);
    ProcessText();
}

void Label::SetFontSize(int size) {
    size = size < 1 ? 1 : size;
    if (size == fontSize_) return;
    fontSize_ = size;
    ProcessText();
}

void Label::SetFont(std::string font) {
    font_ = std::move(font);
    // The ASCII table is keyed by size and metrics but not by font name, so a new font has to
    // invalidate it by hand; -1 matches no real size.
    asciiSize_ = -1;
    ProcessText();
}

void Label::SetOverflow(Overflow o) {
    overflow_ = o;
    ProcessText();
}

void Label::SetMaxLineCount(int n) {
    maxLineCount_ = n < 0 ? 0 : n;
    ProcessText();
}

void Label::SetSpacingY(float s) {
    spacingY_ = s;
    ProcessText();
}

void Label::OnResize() {
    // ProcessText sets resizing_ while it writes the widget's own size, which keeps that change
    // from starting a second layout inside the first.
    if (!resizing_) ProcessText();
}

std::string Label::processedText() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i) out += '\n';
        out += lines_[i];
    }
    return out;
}

// Uses the size left by the last layout, after shrinking, whereas WrapText works from the size
// before shrinking.
float Label::Measure(std::string_view text) const {
    metrics_ = &engine().Service<UISystem>().fontMetrics();
    return Measure(text, finalFontSize_);
}

float Label::Measure(std::string_view text, int size) const {
    const FontMetrics& m = *metrics_;
    // The table holds one size at a time, so measuring at another size refills all 128 entries;
    // ShrinkContent does this for each size it tries.
    if (asciiSize_ != size || asciiMetrics_ != metrics_) {
        // Most text is ASCII: one table per size instead of a virtual call per glyph.
        for (int c = 0; c < 128; ++c) ascii_[c] = m.Advance(font_, static_cast<char32_t>(c), size);
        asciiSize_ = size;
        asciiMetrics_ = metrics_;
    }
    float w = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            w += ascii_[b];
            ++i;
            continue;
        }
        // Characters outside ASCII take several bytes, so the index moves on by the length of the
        // whole character. Widths are plain sums of advances, which lets Wrap add the widths of
        // spaces and words instead of measuring the joined line.
        std::size_t n = utf8::CharLength(text, i);
        w += m.Advance(font_, utf8::Decode(text, i, n), size);
        i += n;
    }
    return w;
}

std::vector<std::string> Label::WrapText(std::string_view text) const { return WrapText(text, width()); }

int Label::effectiveFontSize() const {
    const UISystem& ui = engine().Service<UISystem>();
    if (ui.minTextPixels <= 0) return fontSize_;
    const UIRoot* r = root();
    if (!r) return fontSize_;
    // With minTextPixels 12 and an adjustment of 1.5 the floor is 18, so a font size of 16 becomes
    // 18 and 20 stays. Taking off 0.01 before rounding up keeps a float result a hair above 18
    // from becoming 19.
    return std::max(fontSize_, static_cast<int>(std::ceil(ui.minTextPixels * r->pixelSizeAdjustment() - 0.01f)));
}

std::vector<std::string> Label::WrapText(std::string_view text, float width) const {
    metrics_ = &engine().Service<UISystem>().fontMetrics();
    std::vector<std::string> out;
    Wrap(text, effectiveFontSize(), width, out);
    return out;
}

float Label::LinesHeight(int lines) const {
    if (lines <= 0) return 0;
    float line = engine().Service<UISystem>().fontMetrics().LineHeight(font_, effectiveFontSize());
    // Spacing lies between lines and not after the last: 3 lines of 20 with spacing 4 give 60 + 8
    // = 68.
    return static_cast<float>(lines) * line + static_cast<float>(lines - 1) * spacingY_;
}

int Label::LinesThatFit() const {
    const FontMetrics& m = engine().Service<UISystem>().fontMetrics();
    float line = m.LineHeight(font_, effectiveFontSize());
    // Starts at 1, so a label too low for one line still reports one. With line height 20, spacing
    // 5 and height 70, three lines need exactly 70 and fit, a fourth would need 95.
    int n = 1;
    while (static_cast<float>(n + 1) * line + static_cast<float>(n) * spacingY_ <= height() + 0.01f) ++n;
    return n;
}

// Splits at newlines first, then fills lines greedily with runs of spaces and the word after them.
// Empty text gives no lines, while a lone newline gives two empty ones.
float Label::Wrap(std::string_view text, int size, float maxWidth, std::vector<std::string>& out) const {
    out.clear();
    if (text.empty()) return 0;
    float widest = 0;
    std::string_view all(text);
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = all.find('\n', start);
        std::string_view para = all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::string line;
        float lineW = 0;
        bool lineHasWord = false, paraStart = true;
        auto flush = [&] {
            widest = std::max(widest, lineW);
            out.push_back(std::move(line));
            // A moved-from string has no guaranteed content, so it is cleared before the next line
            // is built in it.
            line.clear();
            lineW = 0;
            lineHasWord = false;
            paraStart = false;
        };
        std::size_t i = 0;
        while (i < para.size()) {
            std::size_t sp = i;
            while (i < para.size() && para[i] == ' ') ++i;
            std::size_t ws = i;
            while (i < para.size() && para[i] != ' ') ++i;
            std::string_view spaces = para.substr(sp, ws - sp), word = para.substr(ws, i - ws);
            float spaceW = Measure(spaces, size), wordW = Measure(word, size);
            // At a maximum of 100, a line of 60 followed by a space of 10 and a word of 40 would
            // reach 110, so the word opens a new line. A line without a word is not ended here,
            // which avoids a line of nothing but indent.
            if (lineHasWord && lineW + spaceW + wordW > maxWidth) {
                flush();  // spaces at a wrap are dropped
            } else if (lineHasWord || paraStart) {
                // Reached between words and at the start of a paragraph, so leading spaces typed
                // after a newline survive as an indent.
                line.append(spaces);
                lineW += spaceW;
            }
            if (lineW + wordW <= maxWidth) {
                line.append(word);
                lineW += wordW;
            } else {
                // Wider than a line: break it by character.
                for (std::size_t k = 0; k < word.size();) {
                    std::size_t n = utf8::CharLength(word, k);
                    float cw = Measure(word.substr(k, n), size);
                    // At a maximum of 50, a word of twelve characters 10 wide becomes pieces of 5,
                    // 5 and 2, and the next word may follow the last piece. The test for lineW > 0
                    // lets a character wider than the maximum stand on its own line without an
                    // empty line before it.
                    if (lineW > 0 && lineW + cw > maxWidth) flush();
                    line.append(word.substr(k, n));
                    lineW += cw;
                    k += n;
                }
            }
            lineHasWord = lineHasWord || !word.empty();
        }
        // Runs for an empty paragraph too, which is what keeps blank lines in the result.
        flush();
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return widest;
}

void Label::ProcessText() {
    metrics_ = &engine().Service<UISystem>().fontMetrics();
    const FontMetrics& m = *metrics_;
    constexpr float kNoLimit = std::numeric_limits<float>::infinity();
    auto total = [&](std::size_t n, int size) {
        return n == 0 ? 0.0f : static_cast<float>(n) * m.LineHeight(font_, size) + static_cast<float>(n - 1) * spacingY_;
    };
    // Counts how many of the current lines fit the height at this size. It starts from 0, unlike
    // LinesThatFit, so a label lower than one line can end up showing none.
    auto fitting = [&](int size) {
        std::size_t n = 0;
        while (n < lines_.size() && total(n + 1, size) <= height() + 0.01f) ++n;
        return n;
    };
    std::size_t maxLines = maxLineCount_ > 0 ? static_cast<std::size_t>(maxLineCount_) : lines_.max_size();
    int size = effectiveFontSize();
    switch (overflow_) {
        case Overflow::ResizeFreely:
            // Without a width limit the text still breaks at newlines.
            Wrap(size, kNoLimit, lines_);
            break;
        case Overflow::ResizeHeight:
            Wrap(size, width(), lines_);
            break;
        case Overflow::ClampContent:
            Wrap(size, width(), lines_);
            maxLines = std::min(maxLines, fitting(size));
            break;
        case Overflow::ShrinkContent:
            for (; size >= 1; --size) {
                Wrap(size, width(), lines_);
                // Both limits must hold before a size is accepted. A smaller size puts more words
                // on a line as well as lowering the lines, so the text is wrapped anew at each
                // size.
                if (lines_.size() <= maxLines && fitting(size) == lines_.size()) break;
                if (size == 1) {
                    // Nothing smaller is left to try, so the lines that do not fit are dropped as
                    // in ClampContent.
                    maxLines = std::min(maxLines, fitting(size));
                    break;
                }
            }
            size = std::max(size, 1);
            break;
    }
    clipped_ = lines_.size() > maxLines;
    if (clipped_) lines_.resize(maxLines);
    finalFontSize_ = size;
    float widest = 0;
    // Measured again after the cut, because the width returned by Wrap would include dropped
    // lines.
    for (const std::string& l : lines_) widest = std::max(widest, Measure(l, size));
    printed_ = {widest, total(lines_.size(), size)};
    resizing_ = true;
    if (overflow_ == Overflow::ResizeFreely) SetSize(printed_.x, printed_.y);
    else if (overflow_ == Overflow::ResizeHeight) SetHeight(printed_.y);
    resizing_ = false;
}

}  // namespace engine
