#pragma once
// The field cipher shared with the courseware server: AES-128-CBC with PKCS#7 padding; key and
// vector are both the UTF-8 bytes of the 16-byte field key text. A fixed vector means equal
// values encrypt equally, which the server relies on to match them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ward {

class AESEncryption {
public:
    std::vector<std::uint8_t> mKeyBytes;
    std::vector<std::uint8_t> mIVBytes;

    explicit AESEncryption(std::string_view keyText);

    // Empty text: empty bytes. A key that is empty throws std::invalid_argument naming "key";
    // one that is not 16 bytes throws too (AES-128 needs exactly that).
    std::vector<std::uint8_t> EncryptBin(std::string_view plainText) const;
    // Empty text: the empty text, not an encryption of it.
    std::string EncryptBase64(std::string_view plainText) const;
    // "keyError" when the bytes do not decrypt; empty bytes throw std::invalid_argument naming
    // "cipherText". A leading byte-order mark is dropped.
    std::string DecryptFromBytes(const std::vector<std::uint8_t>& cipherText) const;
    // False when the bytes do not decrypt under the key (the server's check of a field).
    bool TryDecrypt(const std::vector<std::uint8_t>& cipherText, std::string& plainText) const;
    // Text that is not Base64 throws std::invalid_argument.
    std::string DecryptFromBase64(std::string_view base64Str) const;

    // Standard alphabet with "=" padding, no line breaks; decoding is strict.
    static std::string ToBase64(const std::vector<std::uint8_t>& bytes);
    static bool FromBase64(std::string_view text, std::vector<std::uint8_t>& out);

private:
    void CheckKey() const;
};

}  // namespace ward
