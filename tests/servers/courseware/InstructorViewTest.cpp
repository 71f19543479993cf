// The instructors' results view, request by request, against the real server over TLS.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include "ServerProcess.h"
#include "TlsConnection.h"
#include "servers/courseware/Admin.h"
#include "servers/courseware/InstructorView.h"
#include "servers/courseware/Store.h"

namespace {

using wardtest::ServerProcess;
using wardtest::TlsConnection;

// One HTTP answer, split by Request. The status stays 0 when no full head came back, so a
// comparison with a real status fails instead of reading garbage.
struct Reply {
    int status = 0;
    std::string head, body;
    std::string Header(const std::string& name) const {
        // The leading line break keeps a name from matching inside a value or the tail of a longer
        // name. The match is case-sensitive, and the 4 added below covers the line break, the
        // colon and the space.
        auto at = head.find("\r\n" + name + ": ");
        if (at == std::string::npos) return {};
        at += name.size() + 4;
        return head.substr(at, head.find("\r\n", at) - at);
    }
    // The value the named cookie is set to ("" when it is not set).
    std::string Cookie(const std::string& name) const {
        for (auto at = head.find("Set-Cookie: " + name + "="); at != std::string::npos;
             at = head.find("Set-Cookie: " + name + "=", at + 1)) {
            // 13 is the length of "Set-Cookie: " plus the equals sign. A cookie being cleared, as
            // in "wardsim_session=; ", gives "" just like one that is not set.
            auto from = at + 13 + name.size();
            return head.substr(from, head.find(';', from) - from);
        }
        return {};
    }
};

// Reads a hidden field's value out of the page text. It relies on value following name directly;
// the 15 is the fixed text around the name, 6 characters before it and 9 after. A missing field
// gives "".
std::string Hidden(const std::string& body, const std::string& name) {
    auto at = body.find("name=\"" + name + "\" value=\"");
    if (at == std::string::npos) return {};
    at += name.size() + 15;
    return body.substr(at, body.find('"', at) - at);
}

std::string Escape(const std::string& v) {
    std::string out;
    for (unsigned char c : v) {
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the closing zero.
            char b[4];
            std::snprintf(b, sizeof b, "%%%02X", c);
            out += b;
        }
    }
    return out;
}

// Every test gets its own directory, database and running server. The helpers work as a browser
// would, through requests and the cookies and tokens found in the answers, so a test can also open
// the database itself and compare.
class InstructorView : public ::testing::Test {
protected:
    wardtest::TempDir dir;
    std::optional<ServerProcess> server;
    static constexpr const char* kScript = "<script>alert(1)</script>";
    static constexpr const char* kFormula = "=HYPERLINK(\"http://x.example/\",\"see\")";

    // 60 records of NS1A (one a name with markup, one a formula) and 5 of NS2B by "Bo Tan",
    // an instructor and a student account; then the server starts.
    void SetUp() override {
        // The directory has to exist before the store can create its database file there, and this
        // runs before any server does.
        std::filesystem::create_directories(dir / "server");
        {
            auto store = courseware::OpenSqliteStore(dir / "server" / "courseware.db");
            std::vector<courseware::StoredRecord> batch;
            const std::int64_t day = 24 * 3600 * 1000, base = 1798761600000;  // 2027-01-01
            // Record i is saved on day i and gets id i + 1, which later tests use to work back
            // from an id. Odd i are in T01, even in T02. Scores run from 100 up to 139 at i = 39,
            // then start again at 100, so "Ana 39" alone holds the best score.
            for (int i = 0; i < 60; ++i)
                batch.push_back({0, "Challenge1A", "s" + std::to_string(i),
                                 i == 0 ? kScript : i == 1 ? kFormula : "Ana " + std::to_string(i), "2.2",
                                 i % 2 ? "T01" : "T02", 100 + i % 40, 140, base + i * day});
            // These get ids 61 to 65 and fall in the first five milliseconds of day 0, so the
            // first of them ties in time with record 1.
            for (int i = 0; i < 5; ++i)
                batch.push_back({0, "Challenge2B", "b" + std::to_string(i), "Bo Tan", "3.1", "T05", 150, 200, base + i});
            store->Insert(batch);
        }
        std::string data = " --data-dir '" + (dir / "server").string() + "'";
        // The password goes in as the command's input, not among its arguments. This account is
        // given the instructor role; the one below is added without a role, and must be refused at
        // sign-in.
        ASSERT_EQ(ServerProcess::Command("users add lee@example.edu --family-name Lee --role instructor" + data,
                                         "teach pass\n"),
                  0);
        ASSERT_EQ(ServerProcess::Command("users add ana@example.edu --family-name Lim" + data, "student pass\n"), 0);
        Start(server, {});
    }
    // An ASSERT in a helper leaves only the helper, so a test goes on after a failed start. A
    // second instance over the same directory needs its own log name to keep its output apart.
    void Start(std::optional<ServerProcess>& s, std::vector<std::string> args, const std::string& log = "server.log") {
        s.emplace(dir / "server", std::move(args), log);
        std::string out;
        ASSERT_TRUE(s->Start(&out)) << out;
    }

    Reply Request(const std::string& method, const std::string& path, const std::string& body = "",
                  const std::string& cookies = "", ServerProcess* to = nullptr) {
        // Without `to`, the request goes to the fixture's own server.
        ServerProcess& s = to ? *to : *server;
        // Each request opens a new connection, so nothing carries over between requests except the
        // cookies passed in.
        TlsConnection c(s.port(), s.caFile().string());
        EXPECT_TRUE(c.connected());
        std::string raw = c.Request(method, path, body, cookies.empty() ? "" : "Cookie: " + cookies + "\r\n");
        Reply r;
        auto end = raw.find("\r\n\r\n");
        // The status is read from characters 9 to 11, as in "HTTP/1.1 303", so an answer under 12
        // characters, or one without the blank line, is returned as an empty Reply.
        if (raw.size() < 12 || end == std::string::npos) return r;
        r.status = std::stoi(raw.substr(9, 3));
        // Two characters past `end` keep the last header's line break, which Header looks for to
        // find where a value stops.
        r.head = raw.substr(0, end + 2);
        r.body = raw.substr(end + 4);
        return r;
    }

    // Signs in; the session cookie ("wardsim_session=...") or "" with the refusal in `refused`.
    std::string SignIn(const std::string& email, const std::string& password, Reply* refused = nullptr) {
        // Signing in takes two matching halves from the same form: the hidden token, sent in the
        // body, and the wardsim_signin cookie. A fresh form is fetched each time to get such a
        // pair.
        Reply form = Request("GET", "/instructor/signin");
        std::string csrf = Hidden(form.body, "csrf");
        Reply r = Request("POST", "/instructor/signin",
                          "csrf=" + csrf + "&email=" + Escape(email) + "&password=" + Escape(password),
                          "wardsim_signin=" + form.Cookie("wardsim_signin"));
        // Success is a redirect; any other status counts as a refusal, and the caller gets the
        // whole answer to look at.
        if (r.status != 303) {
            if (refused) *refused = r;
            return {};
        }
        return "wardsim_session=" + r.Cookie("wardsim_session");
    }

    // The data-id of each row of a results page.
    static std::vector<std::int64_t> Ids(const std::string& body) {
        // The order found is the order on the page, so comparing the lists checks sorting as well
        // as content. std::stoll stops at the closing quote after the number.
        std::vector<std::int64_t> ids;
        for (auto at = body.find("<tr data-id=\""); at != std::string::npos; at = body.find("<tr data-id=\"", at + 1))
            ids.push_back(std::stoll(body.substr(at + 13)));
        return ids;
    }
};

TEST_F(InstructorView, OnlyAnInstructorSignsInWithTheFormsTokenAndTheSessionCookieIsStrict) {
    // Without a session the results page redirects to the sign-in form.
    EXPECT_EQ(Request("GET", "/instructor/results").Header("Location"), "/instructor/signin");

    Reply form = Request("GET", "/instructor/signin");
    EXPECT_EQ(form.status, 200);
    // rfind with position 0 can match only at the start, so this tests that the policy begins with
    // this text.
    EXPECT_EQ(form.Header("Content-Security-Policy").rfind("default-src 'none'", 0), 0u);
    EXPECT_EQ(form.Header("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(form.Header("Referrer-Policy"), "no-referrer");
    EXPECT_NE(form.Header("Strict-Transport-Security"), "");
    // This one pair serves all the hand-written posts below: refused attempts must not use it up,
    // since the last post signs in with it.
    std::string csrf = Hidden(form.body, "csrf"), pre = "wardsim_signin=" + form.Cookie("wardsim_signin");
    ASSERT_FALSE(csrf.empty());

    // Without the form's token, or with one of another form, the right password does not sign in.
    for (const std::string& body : {std::string("email=lee%40example.edu&password=teach+pass"),
                                    "csrf=" + csrf + "x&email=lee%40example.edu&password=teach+pass"})
        EXPECT_EQ(Request("POST", "/instructor/signin", body, pre).status, 403) << body;
    // The right token without its cookie is refused as well.
    EXPECT_EQ(Request("POST", "/instructor/signin", "csrf=" + csrf + "&email=lee%40example.edu&password=teach+pass")
                  .status,
              403);

    Reply refused;
    // The password is right here, so only the missing role can be the reason for the refusal.
    EXPECT_EQ(SignIn("ana@example.edu", "student pass", &refused), "");
    EXPECT_NE(refused.body.find("Only instructors"), std::string::npos);
    EXPECT_EQ(SignIn("lee@example.edu", "wrong", &refused), "");
    EXPECT_NE(refused.body.find("not correct"), std::string::npos);

    // The address is typed partly in capitals, yet must find the account; the session row read
    // below holds it in lower case.
    Reply ok = Request("POST", "/instructor/signin", "csrf=" + csrf + "&email=LEE%40example.edu&password=teach+pass", pre);
    ASSERT_EQ(ok.status, 303);
    EXPECT_EQ(ok.Header("Location"), "/instructor/results");
    // Cut down to this one header line, so that the attributes of another cookie can't satisfy the
    // checks.
    std::string setCookie = ok.head.substr(ok.head.find("Set-Cookie: wardsim_session="));
    setCookie = setCookie.substr(0, setCookie.find("\r\n"));
    for (const char* attr : {"; HttpOnly", "; Secure", "; SameSite=Strict", "; Path=/instructor"})
        EXPECT_NE(setCookie.find(attr), std::string::npos) << setCookie;
    std::string token = ok.Cookie("wardsim_session");
    EXPECT_GE(token.size(), 40u);

    // The database holds only a hash of it, and no log line holds it or the password.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "server" / "courseware.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // Only one sign-in has succeeded so far, so the first row belongs to it.
    sqlite3_prepare_v2(db, "SELECT token_hash, email FROM web_sessions", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))), "lee@example.edu");
    EXPECT_NE(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), token);
    sqlite3_finalize(st);
    sqlite3_close(db);
    // The token from the answer must work as a cookie even though the database does not hold it in
    // that form.
    Reply page = Request("GET", "/instructor/results", "", "wardsim_session=" + token);
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("lee@example.edu"), std::string::npos);
    std::string log = server->Output();
    EXPECT_EQ(log.find(token), std::string::npos);
    // Searching for the first word finds the password however its space was written, as a blank, a
    // plus or an escape.
    EXPECT_EQ(log.find("teach"), std::string::npos);
    EXPECT_EQ(log.find(csrf), std::string::npos);
}

TEST_F(InstructorView, ResultsAreNewestFirstFilteredPagedAndEscaped) {
    std::string cookie = SignIn("lee@example.edu", "teach pass");
    ASSERT_FALSE(cookie.empty());
    Reply all = Request("GET", "/instructor/results", "", cookie);
    ASSERT_EQ(all.status, 200);
    EXPECT_NE(all.body.find("<span id=\"count\">65</span>"), std::string::npos);
    // Newest first: NS1A's days 59 ... 1, then NS2B's five within day 0, then the tie at its
    // first millisecond by id.
    std::vector<std::int64_t> newest;
    // Day i has id i + 1, so days 59 to 1 are ids 60 to 2, which makes 59 rows. The six below
    // bring it to 65: ids 65 to 62 by time, then 61 and 1, which share a millisecond and go by the
    // higher id first.
    for (int id = 60; id >= 2; --id) newest.push_back(id);
    for (std::int64_t id : {65, 64, 63, 62, 61, 1}) newest.push_back(id);
    EXPECT_EQ(Ids(all.body), std::vector<std::int64_t>(newest.begin(), newest.begin() + 50));
    // At 50 rows a page, the second holds the remaining 15, and as the last page it must offer no
    // link to a next one.
    Reply second = Request("GET", "/instructor/results?page=2", "", cookie);
    EXPECT_EQ(Ids(second.body), std::vector<std::int64_t>(newest.begin() + 50, newest.end()));
    EXPECT_EQ(second.body.find("id=\"next\""), std::string::npos);

    // Markup in a name shows as text; nothing of it runs.
    EXPECT_EQ(second.body.find(kScript), std::string::npos);
    // Record 1 is the very last row, so it is on this page. Finding the escaped name shows that
    // the check above did not pass merely because the row was absent.
    EXPECT_NE(second.body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);

    struct Case {
        std::string query;
        std::int64_t count;
    } cases[] = {
        {"scenario=NS2B", 5},
        {"scenario=NS1A&group=T01", 30},
        {"year=3.1&name=bo+TAN", 5},
        {"scenario=NS1A&from=2027-01-03&to=2027-01-05", 3},  // "to" keeps its day
        {"scenario=&group=&year=&name=&from=&to=", 65},
        {"scenario=NS3A", 0},
    };
    // The counts follow from SetUp: T01 has the 30 odd i, and 3 to 5 January are days 2, 3 and 4.
    // The name matches whatever its case, an empty field filters nothing, and a filter that fits
    // no row still answers 200 with a count of 0.
    for (const Case& c : cases) {
        Reply r = Request("GET", "/instructor/results?" + c.query, "", cookie);
        EXPECT_EQ(r.status, 200) << c.query;
        EXPECT_NE(r.body.find("<span id=\"count\">" + std::to_string(c.count) + "</span>"), std::string::npos) << c.query;
    }
    // A filter that can't be read is refused rather than ignored, which would show more rows than
    // were asked for.
    for (const char* bad : {"scenario=NS9Z", "from=yesterday", "page=0", "page=x", "name=%ZZ"})
        EXPECT_EQ(Request("GET", std::string("/instructor/results?") + bad, "", cookie).status, 400) << bad;
}

TEST_F(InstructorView, TheCsvHoldsExactlyTheFilteredRowsWithFormulasNeutralised) {
    std::string cookie = SignIn("lee@example.edu", "teach pass");
    ASSERT_FALSE(cookie.empty());
    // Not without a session.
    EXPECT_EQ(Request("GET", "/instructor/results.csv").status, 303);

    // The page number must have no effect: the export holds all rows of the filter. Up to and
    // including 10 January means days 0 to 9, so 10 rows.
    Reply csv = Request("GET", "/instructor/results.csv?scenario=NS1A&to=2027-01-10&page=3", "", cookie);
    ASSERT_EQ(csv.status, 200);
    EXPECT_EQ(csv.Header("Content-Type"), "text/csv; charset=utf-8");
    EXPECT_NE(csv.Header("Content-Disposition").find("attachment"), std::string::npos);
    // What the database holds for that filter, read apart from the server's own query.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "server" / "courseware.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // The bound is the start of day 10, left out. Each of these records has a day of its own, so
    // sorting by time alone leaves no ties.
    sqlite3_prepare_v2(db,
                       "SELECT id, student_id, student_name, created_ms FROM records WHERE type = 'Challenge1A' AND"
                       " created_ms < 1798761600000 + 10 * 86400000 ORDER BY created_ms DESC",
                       -1, &st, nullptr);
    std::string expected = "id,scenario,student_id,student_name,year,group,score,total,saved\n";
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::int64_t id = sqlite3_column_int64(st, 0);
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        // The formula gets an apostrophe in front, and because it holds quotes it is wrapped in
        // quotes with the inner ones doubled. The name with markup has no comma or quote, so it is
        // expected unchanged.
        std::string cell = name == kFormula ? "\"'=HYPERLINK(\"\"http://x.example/\"\",\"\"see\"\")\"" : name;
        // Group and score are worked out again from SetUp's rules: id 2 is i = 1, so T01 and 101.
        int i = static_cast<int>(id - 1);
        expected += std::to_string(id) + ",NS1A," + reinterpret_cast<const char*>(sqlite3_column_text(st, 1)) + "," +
                    cell + ",2.2," + (i % 2 ? "T01" : "T02") + "," + std::to_string(100 + i % 40) + ",140," +
                    courseware::admin::UtcText(sqlite3_column_int64(st, 3)) + "\n";
        ++rows;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Guards the comparison below: with no rows read, it could pass on a header alone.
    EXPECT_EQ(rows, 10);
    EXPECT_EQ(csv.body, expected);
}

// Two rules that can both apply: a cell starting with =, +, -, @ or a tab gets an apostrophe, and
// a cell with a comma or quote is wrapped in quotes. "=A1,B1" needs both, while the hyphen inside
// "Ana-Lim" changes nothing.
TEST(ResultsCsv, ACellASpreadsheetWouldRunIsMadeText) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Ana", "Ana"},
        {"=1+2", "'=1+2"},
        {"+1", "'+1"},
        {"-1", "'-1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"=A1,B1", "\"'=A1,B1\""},
        {"O\"Neil", "\"O\"\"Neil\""},
        {"Ana-Lim", "Ana-Lim"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(courseware::admin::CsvField(c.in), c.out) << c.in;
}

// Two servers run over one data directory. The session is opened at the first and used at the
// second, and ending it at the first must end it at both.
TEST_F(InstructorView, SignOutNeedsTheTokenAndEndsTheSessionOnEveryInstance) {
    std::optional<ServerProcess> other;
    Start(other, {}, "other.log");
    std::string cookie = SignIn("lee@example.edu", "teach pass");
    ASSERT_FALSE(cookie.empty());
    // The other instance sees the session through the database.
    Reply there = Request("GET", "/instructor/top10", "", cookie, &*other);
    ASSERT_EQ(there.status, 200);
    EXPECT_NE(there.body.find("<td>1</td><td>Ana 39</td>"), std::string::npos);  // NS1A's best
    // The token comes from the second instance's page but is posted to the first below, so it has
    // to be good on either.
    std::string csrf = Hidden(there.body, "csrf");
    ASSERT_FALSE(csrf.empty());

    EXPECT_EQ(Request("POST", "/instructor/signout", "", cookie).status, 403);
    EXPECT_EQ(Request("POST", "/instructor/signout", "csrf=nope", cookie).status, 403);
    // The two refused sign-outs must leave the session working; otherwise the redirects checked at
    // the end would prove nothing.
    EXPECT_EQ(Request("GET", "/instructor/results", "", cookie).status, 200);
    Reply out = Request("POST", "/instructor/signout", "csrf=" + csrf, cookie);
    EXPECT_EQ(out.status, 303);
    // An empty value tells the browser to drop its cookie. The requests after this send the old
    // cookie all the same, so they test that the server itself has ended the session.
    EXPECT_NE(out.head.find("Set-Cookie: wardsim_session=; "), std::string::npos);
    EXPECT_EQ(Request("GET", "/instructor/results", "", cookie).status, 303);
    EXPECT_EQ(Request("GET", "/instructor/results", "", cookie, &*other).status, 303);
}

TEST_F(InstructorView, ASessionEndsAfterItsIdleTimeAndWhenTheAccountLosesItsRole) {
    std::optional<ServerProcess> brief;
    // This instance ends a session after one idle second; the fixture's server keeps its default
    // for the second half of the test.
    Start(brief, {"--session-idle", "1"}, "brief.log");
    // SignIn talks only to the fixture's server, so the same two steps are repeated here against
    // the brief one.
    auto signIn = [&] {
        Reply form = Request("GET", "/instructor/signin", "", "", &*brief);
        Reply r = Request("POST", "/instructor/signin",
                          "csrf=" + Hidden(form.body, "csrf") + "&email=lee%40example.edu&password=teach+pass",
                          "wardsim_signin=" + form.Cookie("wardsim_signin"), &*brief);
        return "wardsim_session=" + r.Cookie("wardsim_session");
    };
    std::string cookie = signIn();
    EXPECT_EQ(Request("GET", "/instructor/results", "", cookie, &*brief).status, 200);
    // Half a second over the limit, so the request below comes after the idle time has run out.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(Request("GET", "/instructor/results", "", cookie, &*brief).status, 303);

    cookie = SignIn("lee@example.edu", "teach pass");
    EXPECT_EQ(Request("GET", "/instructor/results", "", cookie).status, 200);
    std::string data = " --data-dir '" + (dir / "server").string() + "'";
    // Adding the same account again with the same password but no role takes the instructor role
    // away. The session opened before must stop working at its next request, not just at the next
    // sign-in.
    ASSERT_EQ(ServerProcess::Command("users add lee@example.edu --family-name Lee" + data, "teach pass\n"), 0);
    EXPECT_EQ(Request("GET", "/instructor/results", "", cookie).status, 303);
}

// Attempts behind the first 20 NS1A records (i = id - 1): quiz 1 right at the first try when
// i % 3 is 0, at the second when 1, missed when 2; quiz 2 right at once for even i and never
// shown for odd; the bed exercise wrong then right when i % 4 is 0, else right at once. Record
// 21's attempt does not read (stored before the page checked what it keeps). The even ones carry
// their items' points as the server works them out when it stores an attempt; the odd ones, as
// rows from before, only their logs.
class InstructorAttempts : public InstructorView {
protected:
    // Holds both markup and a formula with quotes, so the attempt page has to escape angle
    // brackets and quotes alike.
    static constexpr const char* kReflection = "<script>alert(1)</script> =HYPERLINK(\"http://x.example/\",\"see\")";
    void SetUp() override {
        // The base goes first: it creates the records these attempts point to, and its server is
        // already running when they are added.
        InstructorView::SetUp();
        auto store = courseware::OpenSqliteStore(dir / "server" / "courseware.db");
        for (int i = 0; i < 20; ++i) {
            nlohmann::json log = nlohmann::json::array();
            double t = 10;
            // Takes the item by value and fills in the rest, so a caller names just the quiz id or
            // the exercise. Each try moves the clock on by 5, which keeps the times in the log
            // rising.
            auto tryAt = [&](nlohmann::json item, int n, bool right) {
                item["time"] = t += 5, item["kind"] = "try", item["try"] = n, item["correct"] = right;
                log.push_back(item);
            };
            log.push_back({{"time", t}, {"kind", "quiz"}, {"id", 1}, {"type", "MCQ"}, {"offered", 10}});
            // So i = 0 is right at once, i = 1 wrong then right, and i = 2 wrong twice.
            tryAt({{"id", 1}}, 1, i % 3 == 0);
            if (i % 3) tryAt({{"id", 1}}, 2, i % 3 == 1);
            if (i % 2 == 0) {
                log.push_back({{"time", t}, {"kind", "quiz"}, {"id", 2}, {"type", "MCQ"}, {"offered", 10}});
                tryAt({{"id", 2}}, 1, true);
            }
            tryAt({{"exercise", "bed"}}, 1, i % 4 != 0);
            if (i % 4 == 0) tryAt({{"exercise", "bed"}}, 2, true);
            nlohmann::json body = {{"log", log}, {"reflection", i == 0 ? kReflection : "Call sooner."}};
            // An empty string stands for points not worked out yet. With both kinds stored, the
            // item page has to give the same shares from ready points as from a log alone.
            std::string points = i % 2 ? "" : courseware::InstructorView::ItemPoints(*ward::AttemptLog::FromJson(log));
            // The i + 1 ties the attempt to its record; the id and scores repeat what SetUp stored
            // for it.
            store->PutAttempt({"Challenge1A", "s" + std::to_string(i), 100 + i % 40, 140, 1000 + i, body.dump(), 2000 + i, i + 1,
                               points});
        }
        // The body is valid JSON, but its log is a number where a list is expected, so it parses
        // and yet can't be read as an attempt.
        store->PutAttempt({"Challenge1A", "s20", 120, 140, 1020, R"({"log": 5})", 2020, 21});
    }

    // What the database holds for `where` (on records r), read apart from the server: per item,
    // {first, second, missed}.
    std::map<std::string, std::array<int, 3>> Expected(const std::string& where, int& attempts) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open((dir / "server" / "courseware.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        std::string sql = "SELECT a.body FROM attempts a JOIN records r ON r.id = a.record_id WHERE " + where;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        std::map<std::string, std::array<int, 3>> out;
        std::vector<std::map<std::string, std::vector<bool>>> each;
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto j = nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            // Leaves out record 21, as the page does in its own count of attempts.
            if (!j["log"].is_array()) continue;
            auto& tries = each.emplace_back();
            for (auto& e : j["log"])
                if (e["kind"] == "try") tries[e.contains("id") ? std::to_string(e["id"].get<int>()) : e["exercise"].get<std::string>()].push_back(e["correct"]);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        attempts = static_cast<int>(each.size());
        // The keys are fixed rather than taken from the logs, so an item that was never tried
        // still counts as missed. With no attempts the map stays empty, and the caller has no
        // shares to compare.
        for (const char* key : {"1", "2", "bed"})
            for (auto& tries : each) {
                // An item without tries gets an empty list here and falls through to missed. Wrong
                // then right counts as second; wrong twice as missed.
                auto& t = tries[key];
                out[key][!t.empty() && t[0] ? 0 : t.size() > 1 && t[1] ? 1 : 2]++;
            }
        return out;
    }
    // The shares a row of the item page gives: {first, second, missed}, or -1s when there is no row.
    static std::array<int, 3> Row(const std::string& body, const std::string& key) {
        auto at = body.find("<tr data-item=\"" + key + "\"");
        if (at == std::string::npos) return {-1, -1, -1};
        // Same order as the arrays from Expected, so the two can be compared directly. Each search
        // starts at the row found, so an earlier row's numbers are not picked up.
        std::array<int, 3> v{};
        const char* names[] = {"data-first=\"", "data-second=\"", "data-missed=\""};
        for (int k = 0; k < 3; ++k) v[k] = std::stoi(body.substr(body.find(names[k], at) + std::strlen(names[k])));
        return v;
    }
};

TEST_F(InstructorAttempts, ItemSharesAgreeWithTheAttemptsStoredForEachFilter) {
    std::string cookie = SignIn("lee@example.edu", "teach pass");
    ASSERT_FALSE(cookie.empty());
    EXPECT_EQ(Request("GET", "/instructor/items").status, 303);
    Reply results = Request("GET", "/instructor/results?scenario=NS1A&group=T01", "", cookie);
    // The link carries the current filter over to the item page; the ampersand is escaped because
    // it stands in an attribute.
    EXPECT_NE(results.body.find("href=\"/instructor/items?scenario=NS1A&amp;group=T01\""), std::string::npos);
    EXPECT_NE(results.body.find("href=\"/instructor/attempt?id=2\""), std::string::npos);

    // Each query is paired with the same filter written by hand in SQL. The dates 3 to 7 January
    // take in days 2 to 6, hence the bounds of 2 and 7 days; NS2B has records but no attempts.
    struct Case {
        std::string query, where;
    } cases[] = {
        {"scenario=NS1A", "r.type = 'Challenge1A'"},
        {"scenario=NS1A&group=T01", "r.type = 'Challenge1A' AND r.tutorial_group = 'T01'"},
        {"scenario=NS1A&from=2027-01-03&to=2027-01-07",
         "r.type = 'Challenge1A' AND r.created_ms >= 1798761600000 + 2 * 86400000 AND r.created_ms < 1798761600000 + 7 * 86400000"},
        {"scenario=NS2B", "r.type = 'Challenge2B'"},
    };
    for (const Case& c : cases) {
        Reply page = Request("GET", "/instructor/items?" + c.query, "", cookie);
        ASSERT_EQ(page.status, 200) << c.query;
        int attempts = 0;
        auto expected = Expected(c.where, attempts);
        EXPECT_NE(page.body.find("<span id=\"attempts\">" + std::to_string(attempts) + "</span>"), std::string::npos) << c.query;
        for (auto& [key, shares] : expected)
            EXPECT_EQ(Row(page.body, key), shares) << c.query << " item " << key;
        // An item of the brief no attempt reached is missed by every one.
        if (attempts) {
            // No stored log mentions this item, so its row must show every attempt as missed. With
            // no attempts at all, the page has no item rows.
            EXPECT_EQ(Row(page.body, "lungs"), (std::array<int, 3>{0, 0, attempts})) << c.query;
        } else {
            EXPECT_EQ(Row(page.body, "1"), (std::array<int, 3>{-1, -1, -1})) << c.query;
        }
    }
    Reply all = Request("GET", "/instructor/items?scenario=NS1A", "", cookie);
    // Record 21 is left out of the shares, but the page has to say so.
    EXPECT_NE(all.body.find("1 stored attempts do not read"), std::string::npos);
    // Widths by class only: the page's policy allows no inline style.
    EXPECT_EQ(all.body.find("style="), std::string::npos);
    // 7 of 20 is 35 percent and 6 of 20 is 30, which gives the class names w35 and w30.
    EXPECT_NE(all.body.find("<span class=\"first w35\"></span><span class=\"second w35\"></span><span class=\"missed w30\">"),
              std::string::npos);  // quiz 1 over i = 0..19: 7, 7 and 6 of 20
    // The width classes mean something only if the style sheet defines them. It is asked for
    // without a session here.
    EXPECT_NE(Request("GET", "/instructor/style.css").body.find(".w35{width:35%}"), std::string::npos);
    for (const char* bad : {"scenario=NS9Z", "from=soon"})
        EXPECT_EQ(Request("GET", std::string("/instructor/items?") + bad, "", cookie).status, 400) << bad;
}

TEST_F(InstructorAttempts, AnAttemptPageIsTheDebriefWithEveryValueEscaped) {
    std::string cookie = SignIn("lee@example.edu", "teach pass");
    ASSERT_FALSE(cookie.empty());
    EXPECT_EQ(Request("GET", "/instructor/attempt?id=1").status, 303);
    // Record 1 is i = 0. Its three items give 10, 10 and 5 points, the 5 for the bed got right at
    // the second try, so the page shows 25 of 140, worked out from the log and not the 100 stored
    // as the record's score.
    Reply page = Request("GET", "/instructor/attempt?id=1", "", cookie);
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.Header("Content-Security-Policy").rfind("default-src 'none'", 0), 0u);
    // The student's name and reflection are text: no element, no link of theirs.
    EXPECT_EQ(page.body.find("<script>"), std::string::npos);
    // The address may appear as text, but not as a link that can be followed.
    EXPECT_EQ(page.body.find("href=\"http://x.example"), std::string::npos);
    EXPECT_NE(page.body.find("&lt;script&gt;alert(1)&lt;/script&gt; =HYPERLINK(&quot;http://x.example/&quot;,&quot;see&quot;)"),
              std::string::npos);
    // i = 0: quiz 1 and 2 right at once, the bed wrong then right; the rest of the brief unreached.
    for (const char* part : {"Try 1: right", "Try 1: wrong", "Try 2: right", "Points: 5 of 10", "Not reached",
                             "<li class=\"done\">Called for help: at ", "<li class=\"missed\">Oxygen started: missed</li>",
                             "Sitting upright", "<strong id=\"points\">25 of 140</strong>"})
        EXPECT_NE(page.body.find(part), std::string::npos) << part;

    // Record 30 exists but has no attempt, which gets a page saying so; an id that is unknown,
    // malformed or missing gets 404 below.
    EXPECT_NE(Request("GET", "/instructor/attempt?id=30", "", cookie).body.find("id=\"no-attempt\""), std::string::npos);
    // An attempt that can't be read still gets a normal page with a note. Opening it also leaves
    // the log entry checked at the end, so this request has to come first.
    Reply unread = Request("GET", "/instructor/attempt?id=21", "", cookie);
    EXPECT_EQ(unread.status, 200);
    EXPECT_NE(unread.body.find("does not read"), std::string::npos);
    for (const char* bad : {"id=9999", "id=abc", "id=", ""})
        EXPECT_EQ(Request("GET", std::string("/instructor/attempt?") + bad, "", cookie).status, 404) << bad;
    EXPECT_NE(server->Output().find("\"attempt_unread\""), std::string::npos);
}

}  // namespace
