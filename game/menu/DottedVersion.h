#pragma once
// A version text of two to four dotted components (major.minor[.build[.revision]]), each a
// non-negative decimal integer. Components compare from the left as numbers; a missing one is
// lower than any present one, so 1.6 < 1.6.0 < 1.6.0.0 < 1.6.1 < 1.10.0.
#include <array>
#include <optional>
#include <string_view>

namespace ward {

class DottedVersion {
public:
    // Nothing for anything else: fewer than two or more than four parts, an empty part, a sign,
    // a space, a letter, or a number too large for 32 bits.
    static std::optional<DottedVersion> Parse(std::string_view text);

    int Compare(const DottedVersion& other) const;
    bool operator>(const DottedVersion& other) const { return Compare(other) > 0; }
    bool operator==(const DottedVersion& other) const { return Compare(other) == 0; }

private:
    std::array<int, 4> parts_{-1, -1, -1, -1};  // -1: not given
};

}  // namespace ward
