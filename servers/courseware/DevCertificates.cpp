/*
 * Makes, or reads back, a CA and a server certificate signed by it, kept as PEM files in one
 * directory. Ensure takes a file lock, reads or makes the CA pair, then makes the server pair if
 * the CA is new or either server file is absent. OpenSSL objects stay in owning pointers
 * throughout, and a failed Check leaves as std::runtime_error.
 */
#include "servers/courseware/DevCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace courseware {
namespace {

// The OpenSSL free function is a template argument, so the deleter holds no state.
template <class T, void (*F)(T*)>
struct Free {
    void operator()(T* p) const { F(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Free<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Free<X509, X509_free>>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("dev certificates: ") + what);
}

Key NewKey() {
    Key k(EVP_EC_gen("P-256"));
    Check(k != nullptr, "cannot make a key");
    return k;
}

// The context gives the extension code both certificates: "hash" is computed from the subject's
// public key, so that must be set first, and "keyid" is copied from the issuer's subject key
// identifier, so the CA must already carry one. X509_add_ext stores a copy, which is why ext is
// freed here.
void AddExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Check(ext != nullptr, "bad extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

Cert MakeCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, bool ca, long days) {
    Cert c(X509_new());
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(c.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the serial positive: a first byte of 0xFF becomes 0x7F.
    serial[0] &= 0x7F;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(c.get()));
    BN_free(bn);
    // Starts an hour in the past, so a client whose clock runs a little behind still finds it
    // valid. The end is counted from now: 397 days is 34,300,800 seconds.
    X509_gmtime_adj(X509_getm_notBefore(c.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c.get()), days * 24 * 3600);
    X509_set_pubkey(c.get(), key);
    X509_NAME* name = X509_get_subject_name(c.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("wardsim development"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    // With no issuer the certificate names itself as issuer and is signed with its own key, which
    // makes it a self-signed root.
    X509* signer = issuer ? issuer : c.get();
    X509_set_issuer_name(c.get(), X509_get_subject_name(signer));
    if (ca) {
        // A path length of 0 lets this CA sign server certificates but no further CAs.
        AddExt(c.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        AddExt(c.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExt(c.get(), signer, NID_subject_key_identifier, "hash");
    } else {
        AddExt(c.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExt(c.get(), signer, NID_key_usage, "critical,digitalSignature");
        AddExt(c.get(), signer, NID_ext_key_usage, "serverAuth");
        // Clients match the host they dialled against these names, so a connection by another name
        // or address fails verification.
        AddExt(c.get(), signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
        AddExt(c.get(), signer, NID_subject_key_identifier, "hash");
        AddExt(c.get(), signer, NID_authority_key_identifier, "keyid");
    }
    // Signing comes last because the signature covers every field and extension set above.
    Check(X509_sign(c.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "cannot sign");
    return c;
}

// Written beside the file and renamed over it: a server reading it never sees half of one.
template <class Write>
void WriteFile(const std::filesystem::path& p, mode_t mode, Write write, const char* what) {
    auto tmp = p;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    Check(fd >= 0, what);
    FILE* f = fdopen(fd, "wb");
    // Until fdopen succeeds the descriptor is still ours to close, and this must happen before
    // Check throws; afterwards fclose closes it.
    if (!f) ::close(fd);
    Check(f != nullptr, what);
    // Synced before the rename, so that the final name does not come to stand for data that never
    // reached the disk.
    bool ok = write(f) && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    // fclose stands first in the expression so that it runs even when the write failed.
    ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(tmp.c_str(), p.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    Check(ok, what);
}

void WriteKey(const std::filesystem::path& p, EVP_PKEY* k) {
    // No cipher is given, so the PEM is not encrypted; the file is created with access for its
    // owner only.
    WriteFile(p, 0600, [k](FILE* f) { return PEM_write_PrivateKey(f, k, nullptr, nullptr, 0, nullptr, nullptr) == 1; },
              "cannot write a key");
}

void WriteCert(const std::filesystem::path& p, X509* c) {
    WriteFile(p, 0644, [c](FILE* f) { return PEM_write_X509(f, c) == 1; }, "cannot write a certificate");
}

// Held while the files are checked and made: servers started together on one data directory
// make them once and all use the same.
class DirLock {
public:
    explicit DirLock(const std::filesystem::path& file) {
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        Check(fd_ >= 0, "cannot open the lock file dev-certificates.lock");
        // Waits until another holder lets go, and tries again when a signal interrupts the wait.
        // On other errors the descriptor is closed by hand, since the destructor does not run when
        // the constructor throws.
        while (flock(fd_, LOCK_EX) != 0)
            if (errno != EINTR) {
                ::close(fd_);
                Check(false, "cannot lock dev-certificates.lock");
            }
    }
    ~DirLock() { ::close(fd_); }  // closing releases the lock
    DirLock(const DirLock&) = delete;
    DirLock& operator=(const DirLock&) = delete;

private:
    int fd_ = -1;
};

Key ReadKey(const std::filesystem::path& p) {
    FILE* f = std::fopen(p.c_str(), "rb");
    Check(f != nullptr, "cannot read the CA key");
    Key k(PEM_read_PrivateKey(f, nullptr, nullptr, nullptr));
    // Closed before the check, so a throw does not leak the handle.
    std::fclose(f);
    Check(k != nullptr, "the CA key does not read");
    return k;
}

Cert ReadCert(const std::filesystem::path& p) {
    FILE* f = std::fopen(p.c_str(), "rb");
    Check(f != nullptr, "cannot read the CA certificate");
    Cert c(PEM_read_X509(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    Check(c != nullptr, "the CA certificate does not read");
    return c;
}

}  // namespace

DevCertificates DevCertificates::Ensure(const std::filesystem::path& dir) {
    DevCertificates d{dir / "dev-ca.pem", dir / "dev-server.pem", dir / "dev-server-key.pem"};
    auto caKeyFile = dir / "dev-ca-key.pem";
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    // Comes after create_directories because the lock file lives in that directory, and is held
    // until return so that the existence checks and the writes form one step.
    DirLock lock(dir / "dev-certificates.lock");
    Key caKey;
    Cert ca;
    bool newCa = false;
    // Both CA files are needed: the key to sign with, the certificate to name as issuer. If either
    // is absent, a new pair is made.
    if (fs::exists(d.caFile) && fs::exists(caKeyFile)) {
        caKey = ReadKey(caKeyFile);
        ca = ReadCert(d.caFile);
    } else {
        caKey = NewKey();
        ca = MakeCert(caKey.get(), "wardsim development CA", nullptr, nullptr, true, 3650);
        WriteKey(caKeyFile, caKey.get());
        WriteCert(d.caFile, ca.get());
        newCa = true;
    }
    // A new CA forces a new server pair even when both files exist, because the old certificate
    // was signed by the previous CA key.
    if (newCa || !fs::exists(d.certFile) || !fs::exists(d.keyFile)) {
        Key key = NewKey();
        Cert cert = MakeCert(key.get(), "localhost", ca.get(), caKey.get(), false, 397);
        WriteKey(d.keyFile, key.get());
        WriteCert(d.certFile, cert.get());
    }
    return d;
}

}  // namespace courseware
