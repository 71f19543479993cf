#pragma once
// Behind a load balancer every connection comes from the balancer: the client's own address is
// the one it adds to X-Forwarded-For. That header is believed only from the hops named here,
// and read from the right (the nearest hop first), so a client cannot put an address of its
// choosing in front of the ones the trusted hops added.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace courseware {

class TrustedProxies {
public:
    // "10.0.0.0/8", "2001:db8::/32" or one address; throws std::invalid_argument otherwise.
    void Add(const std::string& cidr);
    bool empty() const { return nets_.empty(); }
    bool Trusted(std::string_view address) const;

    // `peer` when it is not a trusted hop; else the nearest address of `forwardedFor` that is
    // not one (the farthest, when every one is), stopping at an entry that does not read.
    std::string ClientAddress(const std::string& peer, std::string_view forwardedFor) const;

private:
    using Bytes = std::array<std::uint8_t, 16>;  // IPv4 as IPv4-mapped IPv6
    static std::optional<Bytes> Parse(std::string_view address);
    static std::string Text(const Bytes& b);
    bool Trusted(const Bytes& b) const;

    struct Net {
        Bytes base;
        int bits;
    };
    std::vector<Net> nets_;
};

}  // namespace courseware
