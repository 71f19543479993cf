// The courseware server's reading of X-Forwarded-For, which any client can send: whatever it
// holds, the client address is the peer or one of the header's entries, written as an address
// that reads back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "servers/courseware/TrustedProxies.h"

namespace {
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "forwarded for: %s\n", what);
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const courseware::TrustedProxies proxies = [] {
        courseware::TrustedProxies p;
        p.Add("10.0.0.0/8");
        p.Add("2001:db8::/32");
        return p;
    }();
    std::string_view header(reinterpret_cast<const char*>(data), size);
    std::string client = proxies.ClientAddress("10.0.0.1", header);
    Check(!client.empty(), "no client address");
    Check(client == "10.0.0.1" || proxies.ClientAddress(client, "") == client, "an address that does not read back");
    Check(proxies.ClientAddress("198.51.100.1", header) == "198.51.100.1", "an untrusted peer's header was believed");
    // The setting's parser, on the same bytes: a refusal is an exception, never a crash.
    try {
        courseware::TrustedProxies p;
        p.Add(std::string(header));
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
