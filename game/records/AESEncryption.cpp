/*
 * Encrypts and decrypts text with AES-128 in CBC mode through OpenSSL, and converts the bytes to
 * and from Base64. Text goes through EncryptBin and then ToBase64; the way back is FromBase64,
 * DecryptFromBytes and TryDecrypt. The key is checked at use and not in the constructor, so an
 * object with a bad key can exist but throws when it encrypts or decrypts.
 */
#include "game/records/AESEncryption.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace ward {
namespace {

// Lets the unique_ptr free the context on the early return and on the throw as well.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

AESEncryption::AESEncryption(std::string_view keyText)
    : mKeyBytes(keyText.begin(), keyText.end()), mIVBytes(keyText.begin(), keyText.end()) {}

// OpenSSL takes the key and the start vector as bare pointers without a length and reads 16 bytes
// from both, so shorter ones must be stopped here.
void AESEncryption::CheckKey() const {
    if (mKeyBytes.empty() || mIVBytes.empty()) throw std::invalid_argument("key: the field key is empty");
    if (mKeyBytes.size() != 16 || mIVBytes.size() != 16)
        throw std::invalid_argument("key: the field key must be 16 bytes in UTF-8");
}

std::vector<std::uint8_t> AESEncryption::EncryptBin(std::string_view plainText) const {
    CheckKey();
    // Empty text gives empty output, not a block of padding; TryDecrypt maps it back to empty
    // text.
    if (plainText.empty()) return {};
    Ctx ctx(EVP_CIPHER_CTX_new());
    // Padding adds 1 to 16 bytes: 20 bytes become 32, and 16 also become 32. The resize below cuts
    // the buffer to what was written.
    std::vector<std::uint8_t> out(plainText.size() + 16);
    int n = 0, m = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, mKeyBytes.data(), mIVBytes.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out.data(), &n, reinterpret_cast<const unsigned char*>(plainText.data()),
                          static_cast<int>(plainText.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + n, &m) != 1)
        throw std::runtime_error("AES encryption failed");
    out.resize(static_cast<std::size_t>(n + m));
    return out;
}

std::string AESEncryption::EncryptBase64(std::string_view plainText) const {
    if (plainText.empty()) {
        CheckKey();
        return {};
    }
    return ToBase64(EncryptBin(plainText));
}

// Empty input throws, while a failed decryption returns the text "keyError". A caller that must
// tell that from real content needs TryDecrypt.
std::string AESEncryption::DecryptFromBytes(const std::vector<std::uint8_t>& cipherText) const {
    if (cipherText.empty()) throw std::invalid_argument("cipherText: nothing to decrypt");
    std::string text;
    if (!TryDecrypt(cipherText, text)) return "keyError";
    return text;
}

bool AESEncryption::TryDecrypt(const std::vector<std::uint8_t>& cipherText, std::string& text) const {
    CheckKey();
    text.clear();
    if (cipherText.empty()) return true;
    Ctx ctx(EVP_CIPHER_CTX_new());
    std::vector<std::uint8_t> out(cipherText.size() + 16);
    int n = 0, m = 0;
    // The final step checks the padding, so a length that is not a multiple of 16 or bad padding
    // yields false, with `text` left empty.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, mKeyBytes.data(), mIVBytes.data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out.data(), &n, cipherText.data(), static_cast<int>(cipherText.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out.data() + n, &m) != 1)
        return false;
    text.assign(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(n + m));
    // Drops a leading UTF-8 byte order mark, which would otherwise count as part of the text.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return true;
}

std::string AESEncryption::DecryptFromBase64(std::string_view base64Str) const {
    std::vector<std::uint8_t> bytes;
    if (!FromBase64(base64Str, bytes)) throw std::invalid_argument("not valid Base64");
    return DecryptFromBytes(bytes);
}

std::string AESEncryption::ToBase64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 63]);
    }
    // One or two bytes remain. The single byte 0x41 becomes 0x410000, whose upper sextets are 16
    // and 16, giving "QQ==".
    if (std::size_t left = bytes.size() - i) {
        std::uint32_t v = bytes[i] << 16 | (left == 2 ? bytes[i + 1] << 8 : 0);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(left == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

bool AESEncryption::FromBase64(std::string_view text, std::vector<std::uint8_t>& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        // Padding counts only in the last group; elsewhere '=' is not in the alphabet and Sextet
        // rejects it. On failure `out` may already hold earlier groups.
        if (last) pad = text[i + 3] == '=' ? (text[i + 2] == '=' ? 2 : 1) : 0;
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            int s = k >= 4 - pad ? 0 : Sextet(text[i + k]);
            if (s < 0) return false;
            v = v << 6 | static_cast<std::uint32_t>(s);
        }
        // Bits below the last full byte must be zero: one text per byte string.
        if ((pad == 1 && (v & 0xFF)) || (pad == 2 && (v & 0xFFFF))) return false;
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(v));
    }
    return true;
}

}  // namespace ward
