/*
 * Encodes a list of fields as a form request body, escaping each name and value on its own so that
 * "&" and "=" inside them cannot be taken for separators.
 */
#include "game/records/Form.h"

namespace ward {

std::string Form::Escape(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3 / 2);
    for (char ch : text) {
        // Where char is signed, bytes above 127 are negative and would index outside hex. As
        // unsigned, the UTF-8 bytes of "é" become "%C3%A9".
        auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out.push_back(ch);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string Form::Encode() const {
    std::string out;
    for (auto& [name, value] : fields) {
        if (!out.empty()) out.push_back('&');
        out += Escape(name);
        out.push_back('=');
        out += Escape(value);
    }
    return out;
}

}  // namespace ward
