/*
 * Turns a form body into named fields, and a page's encrypted fields into plain text. Decode
 * splits the body and unescapes each half; Decrypt takes that form, checks its names, then undoes
 * Base64 and the cipher. Faults in the input come back in `error`.
 */
#include "servers/courseware/FormDecoder.h"

namespace courseware {
namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

// The pointer leads into `fields` and lasts only while the form lives unchanged.
const std::string* DecodedForm::Find(std::string_view name) const {
    for (auto& [n, v] : fields)
        if (n == name) return &v;
    return nullptr;
}

std::optional<std::string> FormDecoder::Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text: "a%4" is refused, while "%41" gives 4 * 16 + 1
            // = 65, "A".
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = Hex(text[i + 1]), lo = Hex(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

DecodedForm FormDecoder::Decode(std::string_view body, std::size_t maxFields) {
    DecodedForm form;
    if (body.empty()) return form;
    std::size_t start = 0;
    // With <=, a trailing "&" is still seen: "a=1&" brings start to 4, its size, and the empty
    // pair there is refused.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        // Split at the first "=" and before unescaping, so "a=b==" keeps "b==" as its value and an
        // escaped "%3D" does not split.
        std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos || eq == 0) {
            form.error = "field " + std::to_string(form.fields.size() + 1) + " is not name=value";
            break;
        }
        auto name = Unescape(pair.substr(0, eq));
        auto value = Unescape(pair.substr(eq + 1));
        if (!name || !value) {
            form.error = "field " + std::to_string(form.fields.size() + 1) + " has a bad % escape";
            break;
        }
        // Names are compared unescaped, so "a" and "%61" count as a repeat.
        if (form.Find(*name)) {
            form.error = "field \"" + *name + "\" is repeated";
            break;
        }
        if (form.fields.size() == maxFields) {
            form.error = "more than " + std::to_string(maxFields) + " fields";
            break;
        }
        form.fields.emplace_back(std::move(*name), std::move(*value));
        start = end + 1;
    }
    // A faulty body yields no fields at all, not those read before the fault.
    if (!form.error.empty()) form.fields.clear();
    return form;
}

DecryptedFields FormDecoder::Decrypt(const DecodedForm& form, std::initializer_list<const char*> names,
                                     const ward::AESEncryption& aes) {
    DecryptedFields f;
    // The count rules out extra fields: names are unique after Decode, so for two wanted names the
    // form must hold exactly three.
    if (form.fields.size() != names.size() + 1 || !form.Find("action")) {
        f.error = "fields";
        return f;
    }
    for (const char* n : names) {
        const std::string* v = form.Find(n);
        if (!v) {
            f.error = "fields";
            return f;
        }
        std::vector<std::uint8_t> bytes;
        std::string plain;
        if (!ward::AESEncryption::FromBase64(*v, bytes)) {
            f.error = "base64";
            return f;
        }
        if (!aes.TryDecrypt(bytes, plain)) {
            f.error = "key";
            return f;
        }
        // A later fault leaves earlier values in place, so callers must look at `error` first.
        f.values.push_back(std::move(plain));
    }
    return f;
}

}  // namespace courseware
