// `wardsim records list|add|submit` as a real process against the real server.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "ServerProcess.h"

namespace {

struct Outcome {
    int status;
    std::string out;
};

// The shell runs this string, so `env` sets variables for this one process and callers must
// single-quote JSON and paths in `args`. Standard error is dropped, so `out` holds standard output
// only.
Outcome Wardsim(const std::string& env, const std::string& args) {
    std::string cmd = env + " " WARDSIM_BINARY " records " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // Reached only after reading to end of file, so a long output can't leave the child blocked on
    // a full pipe.
    int status = pclose(p);
    // A child ended by a signal has no exit status and gives -1, which no expected status equals.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(RecordsCommand, AddListAndSubmitOldestFirstUntilARejection) {
    wardtest::TempDir dir;
    wardtest::ServerProcess server(dir / "server");
    std::string log;
    ASSERT_TRUE(server.Start(&log)) << log;
    std::string env = "WARDSIM_COURSEWARE_URL='" + server.url() + "' WARDSIM_CA_FILE='" + server.caFile().string() +
                      "' WARDSIM_FIELD_KEY=tHwOqLmPzYdK7cXb";
    std::string data = "--data-dir '" + (dir / "app").string() + "' ";
    ASSERT_EQ(Wardsim(env, "add " + data + R"('{"studentId":"s1","studentName":"Ana","year":"2.2","group":"T03","gameId":"NS1A","score":100,"totalScore":140}')").status, 0);
    // Scores 200 out of 130, the record the server will reject; it sits between two others to show
    // where submitting stops.
    ASSERT_EQ(Wardsim(env, "add " + data + R"('{"studentId":"s2","studentName":"Bo","year":"2.2","group":"T03","gameId":"NS1B","score":200,"totalScore":130}')").status, 0);
    ASSERT_EQ(Wardsim(env, "add " + data + R"('{"studentId":"s3","studentName":"Cy","year":"2.2","group":"T03","gameId":"NS2A","score":5,"totalScore":160}')").status, 0);
    // An array is not a record: status 2, and the list below still has three entries.
    EXPECT_EQ(Wardsim(env, "add " + data + "'[1]'").status, 2);

    Outcome list = Wardsim(env, "list " + data);
    ASSERT_EQ(list.status, 0);
    auto records = nlohmann::json::parse(list.out);
    ASSERT_EQ(records.size(), 3u);
    // The list is newest first, so index 0 is the last one added, while submit works from the
    // oldest.
    EXPECT_EQ(records[0]["studentId"], "s3");
    EXPECT_EQ(records[0]["playerNum"], 0);
    EXPECT_EQ(records[0]["submitted"], false);

    Outcome submit = Wardsim(env, "submit " + data);
    EXPECT_EQ(submit.status, 3);
    // s3 has no line: the rejection of s2 ends the run before it is tried.
    EXPECT_EQ(submit.out, "NS1A s1 100/140 accepted\nNS1B s2 200/130 rejected: Invalid XML attribute\n");
    records = nlohmann::json::parse(Wardsim(env, "list " + data).out);
    // Index 2 is s1, accepted; s2 at index 1 stays unsubmitted, so the next submit still has work
    // to do.
    EXPECT_EQ(records[2]["submitted"], true);
    EXPECT_EQ(records[1]["submitted"], false);

    // Nothing sent over plain HTTP.
    Outcome plain = Wardsim("WARDSIM_COURSEWARE_URL=http://localhost:" + std::to_string(server.port()) + "/", "submit " + data);
    EXPECT_EQ(plain.status, 3);
    EXPECT_NE(plain.out.find("failed"), std::string::npos);
}

}  // namespace
