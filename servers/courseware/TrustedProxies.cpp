/*
 * Finds a client's address behind known proxies. Every address, IPv4 or IPv6, is parsed into the
 * same 16 bytes, so one prefix comparison serves both families. Add fills the list of networks,
 * and ClientAddress walks the forwarded header from its right end for as long as the entries fall
 * inside them. With no networks added, no hop matches and the peer comes back as given.
 */
#include "servers/courseware/TrustedProxies.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace courseware {
namespace {

bool IsMapped(const std::array<std::uint8_t, 16>& b) {
    for (int i = 0; i < 10; ++i)
        if (b[i] != 0) return false;
    return b[10] == 0xFF && b[11] == 0xFF;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// Surrounding blanks, brackets and a port are dropped first. A lone colon counts as a port
// separator only when there is also a dot, so an IPv6 address with dotted last bytes keeps its
// colons.
std::optional<TrustedProxies::Bytes> TrustedProxies::Parse(std::string_view address) {
    std::string a(Trim(address));
    if (a.empty() || a.size() > 64 || a.find('\0') != std::string::npos) return std::nullopt;
    // "[v6]:port", "[v6]" and "v4:port", as some balancers write them.
    if (!a.empty() && a.front() == '[') {
        auto close = a.find(']');
        if (close == std::string::npos) return std::nullopt;
        a = a.substr(1, close - 1);
    } else if (a.find(':') != std::string::npos && a.find(':') == a.rfind(':') && a.find('.') != std::string::npos) {
        a = a.substr(0, a.find(':'));
    }
    Bytes b{};
    in_addr v4;
    if (inet_pton(AF_INET, a.c_str(), &v4) == 1) {
        b[10] = b[11] = 0xFF;
        std::memcpy(&b[12], &v4, 4);
        return b;
    }
    if (inet_pton(AF_INET6, a.c_str(), b.data()) == 1) return b;
    return std::nullopt;
}

std::string TrustedProxies::Text(const Bytes& b) {
    char buf[INET6_ADDRSTRLEN];
    if (IsMapped(b)) return inet_ntop(AF_INET, &b[12], buf, sizeof buf);
    return inet_ntop(AF_INET6, b.data(), buf, sizeof buf);
}

void TrustedProxies::Add(const std::string& cidr) {
    auto slash = cidr.find('/');
    auto base = Parse(std::string_view(cidr).substr(0, slash));
    if (!base || cidr.find('[') != std::string::npos)
        throw std::invalid_argument("--trusted-proxy: \"" + cidr + "\" is not an address or ADDRESS/BITS");
    // The IPv4 scale of 0 to 32 applies only to a base written without colons; a mapped address in
    // IPv6 notation takes a prefix of up to 128.
    bool v4 = IsMapped(*base) && cidr.find(':') == std::string::npos;
    int bits = v4 ? 32 : 128;
    if (slash != std::string::npos) {
        std::string n = cidr.substr(slash + 1);
        // The limit of three digits comes before std::stoi, so the conversion cannot overflow.
        if (n.empty() || n.size() > 3 || n.find_first_not_of("0123456789") != std::string::npos || std::stoi(n) > bits)
            throw std::invalid_argument("--trusted-proxy: \"" + cidr + "\": the prefix length must be 0 to " +
                                        std::to_string(bits));
        bits = std::stoi(n);
    }
    // IPv4 sits behind 96 fixed bits: /8 is stored as 104, and /0 as 96, which still matches IPv4
    // only.
    if (v4) bits += 96;
    nets_.push_back({*base, bits});
}

bool TrustedProxies::Trusted(const Bytes& b) const {
    for (const Net& n : nets_) {
        // An IPv4 /12 is stored as 108: 13 whole bytes, then 4 bits under the mask 0xF0. At 128
        // the rest is 0, so the byte past the end is not touched.
        int full = n.bits / 8, rest = n.bits % 8;
        bool match = std::equal(b.begin(), b.begin() + full, n.base.begin());
        if (match && rest) {
            auto mask = static_cast<std::uint8_t>(0xFF << (8 - rest));
            match = (b[full] & mask) == (n.base[full] & mask);
        }
        if (match) return true;
    }
    return false;
}

bool TrustedProxies::Trusted(std::string_view address) const {
    auto b = Parse(address);
    return b && Trusted(*b);
}

std::string TrustedProxies::ClientAddress(const std::string& peer, std::string_view forwardedFor) const {
    auto hop = Parse(peer);
    if (!hop || !Trusted(*hop)) return peer;
    // With a known peer P and the header "A, B, Q", where Q is known and B is not, the walk goes
    // P, Q, B and stops at B; A is never read.
    Bytes client = *hop;
    while (!forwardedFor.empty()) {
        auto comma = forwardedFor.rfind(',');
        std::string_view entry = comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1);
        forwardedFor = comma == std::string_view::npos ? std::string_view() : forwardedFor.substr(0, comma);
        auto b = Parse(entry);
        if (!b) break;  // the hop that wrote it is the last one known
        client = *b;
        if (!Trusted(client)) break;
    }
    return Text(client);
}

}  // namespace courseware
