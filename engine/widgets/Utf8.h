#pragma once
// Code-point helpers for text in widgets (labels measure, inputs count and edit by character).
// Malformed bytes count as one character each, so bad text never stalls layout.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Length in bytes of the character starting at s[i].
inline std::size_t CharLength(std::string_view s, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

inline char32_t Decode(std::string_view s, std::size_t i, std::size_t n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (n == 1) return c;
    char32_t v = c & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return v;
}

inline std::size_t Count(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) ++n;
    return n;
}

// Byte offset of character number `index` (the end when past it).
inline std::size_t Offset(std::string_view s, std::size_t index) {
    std::size_t i = 0;
    while (index > 0 && i < s.size()) {
        i += CharLength(s, i);
        --index;
    }
    return i;
}

}  // namespace engine::utf8
