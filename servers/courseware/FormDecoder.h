#pragma once
// Reads an application/x-www-form-urlencoded body: "name=value" pairs joined by "&", "+" for a
// space, "%XX" escapes. Strict: a bad escape, a pair without "=", a repeated name or more than
// `maxFields` pairs is an error (the server answers it, it never guesses).
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/records/AESEncryption.h"

namespace courseware {

struct DecodedForm {
    std::vector<std::pair<std::string, std::string>> fields;  // in body order
    std::string error;                                        // empty when the body read

    // The value of `name`, or nothing.
    const std::string* Find(std::string_view name) const;
};

// A page's encrypted fields, decrypted in the order asked; `error` names the first fault:
// "fields" (one missing, or one besides them and "action"), "base64", or "key" (does not
// decrypt under the field key).
struct DecryptedFields {
    std::vector<std::string> values;
    const char* error = nullptr;
};

class FormDecoder {
public:
    static DecodedForm Decode(std::string_view body, std::size_t maxFields = 16);
    static std::optional<std::string> Unescape(std::string_view text);
    // The form's fields must be exactly "action" and `names`.
    static DecryptedFields Decrypt(const DecodedForm& form, std::initializer_list<const char*> names,
                                   const ward::AESEncryption& aes);
};

}  // namespace courseware
