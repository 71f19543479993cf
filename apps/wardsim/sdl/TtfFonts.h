#pragma once
// Real glyph metrics for label layout (installed with UISystem::SetFontMetrics) and the faces
// the UI renderer rasterises from. DejaVu Sans: the font name "bold" (or any name containing
// "Bold") takes the bold face, every other name the regular one. Faces are looked for in
// WARDSIM_FONT_DIR, the content folder's fonts/, then the system's DejaVu folder.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/widgets/FontMetrics.h"

typedef struct _TTF_Font TTF_Font;

namespace wardsim::sdl {

class TtfFonts : public engine::FontMetrics {
public:
    // Null (and a log line) when no face can be opened; the caller keeps the fixed metrics.
    static std::shared_ptr<TtfFonts> Open(const std::filesystem::path& contentRoot);
    ~TtfFonts() override;
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    float Advance(std::string_view font, char32_t glyph, int fontSize) const override;
    float LineHeight(std::string_view font, int fontSize) const override;

    static bool IsBold(std::string_view font);
    // The face at `pixels` (cached); null when it cannot be opened.
    TTF_Font* Face(bool bold, int pixels) const;

private:
    TtfFonts(std::string regular, std::string bold) : regular_(std::move(regular)), bold_(std::move(bold)) {}
    std::string regular_, bold_;
    mutable std::map<std::pair<bool, int>, TTF_Font*> faces_;
    mutable std::map<std::pair<std::pair<bool, int>, char32_t>, float> advances_;
};

}  // namespace wardsim::sdl
