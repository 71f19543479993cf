#pragma once
// The shared static helpers by their one name: the document reader's (game/core) and the
// courseware protocol's form and reply helpers.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/DocumentReader.h"

namespace ward {

class Form;
struct XmlReply;
using FormFields = std::vector<std::pair<std::string, std::string>>;

class CommonFunction : public DocumentReader {
public:
    // The field "action" in plain text, then each field's value encrypted under the field key
    // (the current engine's setting when not given). A bad key throws std::invalid_argument.
    static Form FormEncryptGet(const std::string& action, const FormFields& fields);
    static Form FormEncryptGet(const std::string& action, const FormFields& fields, std::string_view fieldKey);
    // Drops a leading byte-order mark and parses the rest.
    static XmlReply StringDataToXml(std::string_view data);
    // The connection message for a failed request's error text, else `defaultMessage` ("error"
    // when that is empty).
    static std::string DestectConnectionErrorMessage(std::string_view error, std::string_view defaultMessage);

};

}  // namespace ward
