// The courseware server's form decoder: a request body in, the fields of each page decrypted
// under the field key. A body that reads must read the same once written back out.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "servers/courseware/FormDecoder.h"

namespace {
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "form body: %s\n", what);
        std::abort();
    }
}

std::string Escape(std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ward::AESEncryption aes("tHwOqLmPzYdK7cXb");
    std::string_view body(reinterpret_cast<const char*>(data), size);
    auto form = courseware::FormDecoder::Decode(body);
    if (!form.error.empty()) {
        Check(form.fields.empty(), "a body that does not read kept fields");
        return 0;
    }
    std::string again;
    for (auto& [name, value] : form.fields) {
        Check(!name.empty(), "a field without a name");
        if (!again.empty()) again.push_back('&');
        again += Escape(name) + "=" + Escape(value);
    }
    auto reread = courseware::FormDecoder::Decode(again);
    Check(reread.error.empty() && reread.fields == form.fields, "a written-out form reads differently");

    // Each page's fields; most bodies stop at the field check, the seeds reach the cipher.
    auto decrypt = [&](std::initializer_list<const char*> names) {
        auto f = courseware::FormDecoder::Decrypt(form, names, aes);
        Check(f.error || f.values.size() == names.size(), "a field check passed without every value");
    };
    decrypt({"StudentID", "studentName", "studentYear", "studTutorialGroup", "Score", "totalScore"});
    decrypt({"type"});
    decrypt({"email", "password"});
    return 0;
}
