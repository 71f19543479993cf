#pragma once
// A courseware reply read as XML: the document, or the parser's message when it did not parse.
#include <memory>
#include <string>

#include <pugixml.hpp>

namespace ward {

struct XmlReply {
    std::shared_ptr<pugi::xml_document> document;  // null when the text did not parse
    std::string error;

    explicit operator bool() const { return document != nullptr; }
};

}  // namespace ward
