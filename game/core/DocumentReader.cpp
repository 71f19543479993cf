/*
 * Turns XML text into nested dictionaries and parses integers strictly. ParseDocument loads the
 * text with pugixml, refuses malformed input or a second root element, and passes the root's
 * children to NodeListToDictionaryRecursively, which folds each sibling list into one dictionary.
 * Attributes and the root's own name are not carried over. XmlToDictionary does this for a
 * resource and returns only the dictionary, so error details reach its callers through the log
 * alone.
 */
#include "game/core/DocumentReader.h"

#include <algorithm>
#include <charconv>
#include <pugixml.hpp>

#include "engine/Engine.h"
#include "engine/platform/Log.h"

namespace ward {
namespace {

const char* NodeName(const pugi::xml_node& n) {
    // pugixml gives text, CDATA and comment nodes an empty name; without these labels they would
    // all share one key.
    switch (n.type()) {
        case pugi::node_pcdata: return "#text";
        case pugi::node_cdata: return "#cdata-section";
        case pugi::node_comment: return "#comment";
        default: return n.name();
    }
}

// 1-based line and column of a byte offset.
std::pair<int, int> LineColumn(std::string_view text, std::ptrdiff_t offset) {
    int line = 1, col = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text.size()); ++i) {
        if (text[static_cast<std::size_t>(i)] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return {line, col};
}

}  // namespace

std::optional<int> DocumentReader::ParseInt(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        // Only one sign is taken off: in "+-5" the "-" that remains fails the digit test below.
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        // Testing after each digit keeps v from overflowing on long input. The bound is one above
        // the largest int so that "-2147483648" passes; without the minus sign, the same digits
        // are refused by the check after the loop.
        if (v > 2147483648LL) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > 2147483647LL) return std::nullopt;
    return static_cast<int>(v);
}

DocDict DocumentReader::NodeListToDictionaryRecursively(const pugi::xml_node& first) {
    DocDict d;
    for (pugi::xml_node n = first; n; n = n.next_sibling()) {
        DocValue v;
        pugi::xml_node child = n.first_child();
        if (!child) {
            // Only a single plain text child collapses to a text value. A lone element, comment or
            // CDATA child takes the last branch and gives a dictionary.
            v = DocValue(std::string());
        } else if (!child.next_sibling() && child.type() == pugi::node_pcdata) {
            v = DocValue(std::string(child.value()));
        } else {
            v = DocValue(NodeListToDictionaryRecursively(child));
        }
        std::string key = NodeName(n);
        DocValue* existing = d.Find(key);
        if (!existing) {
            d.Add(std::move(key), std::move(v));
        } else {
            // The second occurrence of a key wraps the first value in a list, and later ones are
            // appended: <a>1</a><a>2</a> gives ["1", "2"], while a single <a> stays a bare value,
            // so consumers must accept both shapes. The test is reliable because a freshly
            // converted node is a text or a dictionary, not a list.
            if (!existing->IsList()) *existing = DocValue(DocList{std::move(*existing)});
            existing->List()->push_back(std::move(v));
        }
    }
    return d;
}

DocParseResult DocumentReader::ParseDocument(std::string_view xml, std::string_view source) {
    DocParseResult result;
    pugi::xml_document doc;
    // Comments and CDATA are nodes of the model; white space between elements is not.
    unsigned flags = pugi::parse_default | pugi::parse_comments;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), flags, pugi::encoding_utf8);
    if (!parsed) {
        auto [line, col] = LineColumn(xml, parsed.offset);
        result.wellFormed = false;
        result.line = line;
        result.error = "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + parsed.description();
        engine::Log::Error("{}: not well-formed XML at {}", source, result.error);
        return result;
    }
    // XML allows one root element; pugixml accepts more, and the reader would drop them.
    for (pugi::xml_node n = doc.document_element().next_sibling(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        // pugixml reports the offset of the element's name, so one step back lands on its "<". The
        // lower bound covers the negative result it gives when no offset is available.
        auto [line, col] = LineColumn(xml, std::max<std::ptrdiff_t>(0, n.offset_debug() - 1));
        result.wellFormed = false;
        result.line = line;
        result.error = "line " + std::to_string(line) + ", column " + std::to_string(col) + ": a second root element <" +
                       n.name() + ">; a document has exactly one root element";
        engine::Log::Error("{}: not well-formed XML at {}", source, result.error);
        return result;
    }
    if (!doc.first_child()) return result;
    // The root is the document element: a declaration or comment in front of it is skipped.
    pugi::xml_node root = doc.document_element();
    if (!root) return result;
    // A root without children gives an empty dictionary, which is still a value, unlike the
    // nothing returned after a failed parse.
    result.dict = NodeListToDictionaryRecursively(root.first_child());
    return result;
}

std::optional<DocDict> DocumentReader::XmlToDictionary(const engine::Resources& resources, const std::string& filePath) {
    auto text = resources.LoadText(filePath);
    if (!text) return std::nullopt;
    return ParseDocument(*text, filePath).dict;
}


}  // namespace ward
