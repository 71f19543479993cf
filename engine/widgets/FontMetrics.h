#pragma once
// Glyph advances and line heights for text layout. The headless build uses FixedFontMetrics,
// so layout is the same on every machine; a window front end installs real glyph metrics
// through UISystem::SetFontMetrics.
#include <string_view>

namespace engine {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual float Advance(std::string_view font, char32_t glyph, int fontSize) const = 0;
    virtual float LineHeight(std::string_view font, int fontSize) const = 0;
};

}  // namespace engine
