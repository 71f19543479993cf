#include "servers/courseware/TrustedProxies.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(TrustedProxies, TheClientIsTheNearestAddressNoTrustedHopAdded) {
    courseware::TrustedProxies p;
    p.Add("10.0.0.0/8");
    p.Add("192.0.2.7");
    p.Add("2001:db8::/32");
    struct Case {
        const char* peer;
        const char* forwardedFor;
        const char* client;
    } cases[] = {
        {"198.51.100.1", "203.0.113.5", "198.51.100.1"},             // not a trusted hop: its header is ignored
        {"10.1.1.1", "", "10.1.1.1"},                                  // a trusted hop that names nobody
        {"10.1.1.1", "203.0.113.5", "203.0.113.5"},
        {"10.1.1.1", "6.6.6.6, 203.0.113.5", "203.0.113.5"},           // what the client wrote itself comes first
        {"10.1.1.1", "203.0.113.5, 192.0.2.7,10.9.9.9", "203.0.113.5"},  // trusted hops are skipped
        {"10.1.1.1", "192.0.2.7, 10.2.2.2", "192.0.2.7"},              // all trusted: the farthest
        {"10.1.1.1", "203.0.113.5, junk", "10.1.1.1"},                 // stops at what does not read
        {"10.1.1.1", "203.0.113.5:4711", "203.0.113.5"},
        {"10.1.1.1", "[2001:db9::1]:443", "2001:db9::1"},
        {"2001:db8:1::2", "2001:db9::1", "2001:db9::1"},
        {"::ffff:10.1.1.1", "203.0.113.5", "203.0.113.5"},              // IPv4 seen through an IPv6 socket
        {"11.0.0.1", "203.0.113.5", "11.0.0.1"},
    };
    for (const Case& c : cases) EXPECT_EQ(p.ClientAddress(c.peer, c.forwardedFor), c.client) << c.peer << " / " << c.forwardedFor;
}

TEST(TrustedProxies, ASettingThatDoesNotReadIsRefused) {
    courseware::TrustedProxies p;
    for (const char* bad : {"", "10.0.0.0/33", "10.0.0.0/", "2001:db8::/129", "example.edu", "10.0.0.0/8x", "[::1]"})
        EXPECT_THROW(p.Add(bad), std::invalid_argument) << bad;
    p.Add("0.0.0.0/0");
    EXPECT_TRUE(p.Trusted("203.0.113.5"));
    EXPECT_FALSE(p.Trusted("2001:db8::1"));
}

}  // namespace
