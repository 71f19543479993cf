#pragma once
// Monospaced metrics: every glyph advances `advance` × font size, a line is `lineHeight` × font
// size high. Deterministic stand-in for real fonts.
#include "engine/widgets/FontMetrics.h"

namespace engine {

class FixedFontMetrics : public FontMetrics {
public:
    explicit FixedFontMetrics(float advance = 0.5f, float lineHeight = 1.0f) : advance_(advance), lineHeight_(lineHeight) {}
    float Advance(std::string_view, char32_t glyph, int fontSize) const override {
        return glyph == U'\n' ? 0.0f : advance_ * static_cast<float>(fontSize);
    }
    float LineHeight(std::string_view, int fontSize) const override { return lineHeight_ * static_cast<float>(fontSize); }

private:
    float advance_, lineHeight_;
};

}  // namespace engine
