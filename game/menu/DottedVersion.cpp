/*
 * Splits a version text at its dots into at most four integers and orders two versions by the
 * first component that differs.
 */
#include "game/menu/DottedVersion.h"

#include <charconv>

namespace ward {

std::optional<DottedVersion> DottedVersion::Parse(std::string_view text) {
    DottedVersion v;
    std::size_t count = 0;
    for (;;) {
        std::size_t dot = text.find('.');
        std::string_view part = text.substr(0, dot);
        // Stops a fifth component before it would be written past the array, and rejects the empty
        // part in "1..2", "1." or an empty text.
        if (count == v.parts_.size() || part.empty()) return std::nullopt;
        // Checked by hand because from_chars would accept a leading minus.
        for (char c : part)
            if (c < '0' || c > '9') return std::nullopt;
        int n = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
        v.parts_[count++] = n;
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    if (count < 2) return std::nullopt;
    return v;
}

int DottedVersion::Compare(const DottedVersion& other) const {
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i] != other.parts_[i]) return parts_[i] < other.parts_[i] ? -1 : 1;
    return 0;
}

}  // namespace ward
