#pragma once
// For --dev: a local CA ("dev-ca.pem", key "dev-ca-key.pem") and a server certificate for
// localhost and 127.0.0.1 signed by it ("dev-server.pem", "dev-server-key.pem"), made in the
// data directory when absent, under a lock on "dev-certificates.lock" there. The app trusts the
// server through WARDSIM_CA_FILE=dev-ca.pem.
#include <filesystem>
#include <string>

namespace courseware {

struct DevCertificates {
    std::filesystem::path caFile, certFile, keyFile;

    // Throws std::runtime_error when they cannot be made.
    static DevCertificates Ensure(const std::filesystem::path& dataDir);
};

}  // namespace courseware
