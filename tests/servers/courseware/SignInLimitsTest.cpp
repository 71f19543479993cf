// The sign-in limits against the real server: a class behind one router, a load balancer's
// X-Forwarded-For, and an address that sprays guesses over many accounts.
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "ServerProcess.h"
#include "TlsConnection.h"
#include "game/records/CommonFunction.h"
#include "game/records/Form.h"
#include "servers/courseware/SignIn.h"

namespace {

using wardtest::ServerProcess;
using wardtest::TlsConnection;

class CoursewareSignInLimits : public ::testing::Test {
protected:
    wardtest::TempDir dir;
    std::optional<ServerProcess> server;

    void SetUp() override {
        // The test connects from 127.0.0.1: here that is the load balancer.
        server.emplace(dir / "server", std::vector<std::string>{"--trusted-proxy", "127.0.0.1/32", "--trusted-proxy",
                                                                "10.0.0.0/8", "--signin-address-failures", "12"});
        std::string out;
        ASSERT_TRUE(server->Start(&out)) << out;
        std::string db = " --data-dir '" + server->dataDir().string() + "'";
        for (auto [email, pw] : {std::pair{"ana@example.edu", "ana pass"}, {"bo@example.edu", "bo pass"},
                                 {"cy@example.edu", "cy pass"}})
            ASSERT_EQ(ServerProcess::Command(std::string("users add ") + email + " --family-name X" + db, std::string(pw) + "\n"), 0);
    }

    // "ok", "wrong" or "slowed", as the reply says.
    std::string SignIn(const std::string& email, const std::string& password, const std::string& forwardedFor) {
        std::string body = ward::CommonFunction::FormEncryptGet("azureAuth", {{"email", email}, {"password", password}},
                                                                "tHwOqLmPzYdK7cXb")
                               .Encode();
        TlsConnection c(server->port(), server->caFile().string());
        std::string reply = c.Request("POST", "/azure_auth.aspx", body,
                                      forwardedFor.empty() ? "" : "X-Forwarded-For: " + forwardedFor + "\r\n");
        if (reply.find("FamilyName=") != std::string::npos) return "ok";
        if (reply.find(courseware::SignIn::WrongCredentials) != std::string::npos) return "wrong";
        if (reply.find(courseware::SignIn::TooManyAttempts) != std::string::npos) return "slowed";
        return reply;
    }
    // `times` failures that count, waiting out the slowing in between.
    void Fail(const std::string& email, const std::string& forwardedFor, int times) {
        for (int failed = 0, tries = 0; failed < times && tries < 100; ++tries) {
            std::string r = SignIn(email, "typo", forwardedFor);
            if (r == "wrong") ++failed;
            else std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
};

TEST_F(CoursewareSignInLimits, SlowedPerAccountAndAddressNotPerAddress) {
    const std::string router = "203.0.113.10";  // a class behind one school router
    // Seven failures: past five the waits are 1, 2 and then 4 s, time for what follows.
    Fail("ana@example.edu", router, 7);
    EXPECT_EQ(SignIn("ana@example.edu", "ana pass", router), "slowed");
    EXPECT_EQ(SignIn("bo@example.edu", "bo pass", router), "ok");  // a classmate is not locked out

    // The balancer's own hop (10.x) is skipped; an address the client put first is not believed.
    EXPECT_EQ(SignIn("ana@example.edu", "ana pass", "203.0.113.11, 203.0.113.10, 10.1.2.3"), "slowed");
    EXPECT_EQ(SignIn("ana@example.edu", "ana pass", "203.0.113.11\r\nX-Forwarded-For: 203.0.113.10"), "slowed");  // two lines
    EXPECT_EQ(SignIn("ana@example.edu", "ana pass", "203.0.113.10, 203.0.113.11, 10.1.2.3"), "ok");

    // A success clears the account's count: four typos, a success, four typos, a success.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(SignIn("cy@example.edu", "typo", "203.0.113.20"), "wrong");
        EXPECT_EQ(SignIn("cy@example.edu", "cy pass", "203.0.113.20"), "ok") << round;
    }

    // One address spraying guesses over many accounts reaches the per-address limit (12 here).
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(SignIn("guess" + std::to_string(i) + "@example.edu", "123456", "198.51.100.7"), "wrong");
    EXPECT_EQ(SignIn("bo@example.edu", "bo pass", "198.51.100.7"), "slowed");
    EXPECT_EQ(SignIn("bo@example.edu", "bo pass", "198.51.100.8"), "ok");
}

}  // namespace
