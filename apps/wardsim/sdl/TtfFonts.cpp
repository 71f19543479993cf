/*
 * Measures glyphs with SDL_ttf and opens the faces that go with them. Open locates the font files
 * and tries one face before handing out the object; Advance and LineHeight then go through Face,
 * which opens each weight and pixel size on demand. Both caches are filled from const methods.
 */
#include "apps/wardsim/sdl/TtfFonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/platform/Log.h"

namespace wardsim::sdl {

std::shared_ptr<TtfFonts> TtfFonts::Open(const std::filesystem::path& contentRoot) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        engine::Log::Error("window: fonts unavailable ({}); labels keep the fixed metrics", TTF_GetError());
        return nullptr;
    }
    std::vector<std::filesystem::path> dirs;
    // An empty variable counts as unset. The folders are searched in the order they are added.
    if (const char* d = std::getenv("WARDSIM_FONT_DIR"); d && *d) dirs.emplace_back(d);
    dirs.push_back(contentRoot / "fonts");
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    auto find = [&](const char* file) -> std::string {
        std::error_code ec;
        // With the error_code overload a folder that cannot be examined counts as a miss instead
        // of throwing.
        for (auto& d : dirs)
            if (std::filesystem::exists(d / file, ec)) return (d / file).string();
        return {};
    };
    std::string regular = find("DejaVuSans.ttf"), bold = find("DejaVuSans-Bold.ttf");
    if (regular.empty()) {
        engine::Log::Error("window: DejaVuSans.ttf not found (install fonts-dejavu-core); labels keep the fixed metrics");
        return nullptr;
    }
    // Without a bold file, bold labels fall back to the regular one.
    if (bold.empty()) bold = regular;
    auto fonts = std::shared_ptr<TtfFonts>(new TtfFonts(regular, bold));
    // Finding a file does not prove it loads, so one size is opened now; it stays cached.
    if (!fonts->Face(false, 20)) return nullptr;
    return fonts;
}

// Closes the faces, so it must run while SDL_ttf is still initialised.
TtfFonts::~TtfFonts() {
    for (auto& [key, face] : faces_)
        if (face) TTF_CloseFont(face);
}

bool TtfFonts::IsBold(std::string_view font) {
    return font == "bold" || font.find("Bold") != std::string_view::npos || font.find("bold") != std::string_view::npos;
}

TTF_Font* TtfFonts::Face(bool bold, int pixels) const {
    pixels = std::clamp(pixels, 1, 400);
    auto key = std::make_pair(bold, pixels);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    const std::string& file = bold ? bold_ : regular_;
    TTF_Font* face = TTF_OpenFont(file.c_str(), pixels);
    if (!face) engine::Log::Error("window: cannot open {} at {} px: {}", file, pixels, TTF_GetError());
    else TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    // A failed open is cached as null too, so the same size is neither retried nor logged again.
    faces_[key] = face;
    return face;
}

float TtfFonts::Advance(std::string_view font, char32_t glyph, int fontSize) const {
    if (glyph == U'\n') return 0;
    // The key holds the weight, not the name, so all names that mean bold share their entries.
    auto key = std::make_pair(std::make_pair(IsBold(font), fontSize), glyph);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    // Half the font size stands in when the face or glyph metrics are unavailable: 10 at size 20.
    float advance = 0.5f * static_cast<float>(fontSize);
    int a = 0;
    if (TTF_Font* face = Face(key.first.first, fontSize))
        if (TTF_GlyphMetrics32(face, static_cast<Uint32>(glyph), nullptr, nullptr, nullptr, nullptr, &a) == 0) advance = static_cast<float>(a);
    advances_[key] = advance;
    return advance;
}

float TtfFonts::LineHeight(std::string_view font, int fontSize) const {
    if (TTF_Font* face = Face(IsBold(font), fontSize)) return static_cast<float>(TTF_FontLineSkip(face));
    return static_cast<float>(fontSize);
}

}  // namespace wardsim::sdl
