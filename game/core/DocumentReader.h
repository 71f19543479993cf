#pragma once
// Reading the scene documents into dictionaries, and the generic enumeration conversions.
// The courseware's form helpers join these in CommonFunction (game/records).
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/DocValue.h"
#include "game/core/Enums.h"

namespace pugi {
class xml_node;
}
namespace engine {
class Resources;
}

namespace ward {

struct DocParseResult {
    std::optional<DocDict> dict;  // nothing: missing, not well-formed, or no nodes
    bool wellFormed = true;
    std::string error;  // "line 3, column 7: ..." when not well-formed
    int line = 0;       // of the error
};

class DocumentReader {
public:
    // Reads the text resource at `filePath` (e.g. "XML/NS1A_Quiz") and converts it; nothing when
    // it is missing or not well-formed (the parse error goes to the log with the file and line).
    static std::optional<DocDict> XmlToDictionary(const engine::Resources& resources, const std::string& filePath);
    // The same through the current engine's resource store (defined with the locator).
    static std::optional<DocDict> XmlToDictionary(const std::string& filePath);
    // Converts document text; `source` names it in messages.
    static DocParseResult ParseDocument(std::string_view xml, std::string_view source);
    // The conversion of one sibling list, starting at `first`.
    static DocDict NodeListToDictionaryRecursively(const pugi::xml_node& first);

    // Exact-case name, or a decimal number taken as the value itself; anything else throws.
    template <class E>
    static E StringToEnum(std::string_view value) {
        if (auto e = TryParseEnum<E>(value)) return *e;
        if (auto n = ParseInt(value)) return static_cast<E>(*n);
        throw std::invalid_argument("\"" + std::string(value) + "\" is not a value of this enumeration");
    }
    template <class E>
    static int GetEnumLength() { return EnumCount<E>(); }

    // The platform integer parse: optional surrounding white space and sign, decimal digits.
    static std::optional<int> ParseInt(std::string_view text);
};

}  // namespace ward
