// The instructors' results view in a real headless Chromium, driven through chromedriver's
// WebDriver protocol, against the real server over TLS. The browser trusts only the key of the
// server's test certificate (--ignore-certificate-errors-spki-list), not every certificate.
// With WARDSIM_SCREENSHOTS=DIR set, the pages are saved there as PNG (docs/screenshots/).
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include "ServerProcess.h"
#include "servers/courseware/Store.h"

namespace {

using nlohmann::json;
using wardtest::ServerProcess;

// Walks the PATH entries from left to right, as a shell does, and returns the first path the user
// may execute. With PATH unset or no match the result is empty, which the Browser constructor
// turns into its error text.
std::string Which(const std::string& name) {
    if (const char* path = std::getenv("PATH")) {
        std::stringstream ss(path);
        for (std::string dir; std::getline(ss, dir, ':');) {
            auto p = std::filesystem::path(dir) / name;
            if (access(p.c_str(), X_OK) == 0) return p.string();
        }
    }
    return {};
}

// The port in the zeroed address stays 0, so bind makes the kernel pick a free one and getsockname
// reads it back. The socket is closed before the return because chromedriver must bind that number
// itself; nothing holds it in between, so use it at once.
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    // The address keeps the port in network byte order. For port 4444 (0x115C) a little-endian
    // machine would read the raw field as 0x5C11, which is 23569.
    return ntohs(a.sin_port);
}

// base64(SHA-256(SubjectPublicKeyInfo)) of a PEM certificate: what Chromium pins.
std::string SpkiHash(const std::filesystem::path& pem) {
    FILE* f = std::fopen(pem.c_str(), "r");
    if (!f) return {};
    // Reads the first certificate in the file. A file that cannot be opened and one that holds no
    // certificate both give an empty hash.
    X509* cert = PEM_read_X509(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    if (!cert) return {};
    unsigned char* der = nullptr;
    // With `der` null, i2d_PUBKEY allocates the buffer itself, so it has to go back through
    // OPENSSL_free. The key from X509_get0_pubkey still belongs to `cert`: it is not freed here,
    // and `cert` must outlive this call.
    int len = i2d_PUBKEY(X509_get0_pubkey(cert), &der);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(der, static_cast<std::size_t>(len), digest);
    OPENSSL_free(der);
    X509_free(cert);
    // The 32 digest bytes become 44 Base64 characters and a closing NUL, 45 bytes in all.
    // EVP_EncodeBlock returns 44, without the NUL, which is the length of the string.
    unsigned char out[64];
    int n = EVP_EncodeBlock(out, digest, sizeof digest);
    return std::string(reinterpret_cast<char*>(out), static_cast<std::size_t>(n));
}

// A small WebDriver client: one session of one browser.
class Browser {
public:
    // A constructor has no return value for a failure, so each one is left in `error` and ends the
    // setup there. Test that text before any other use: `session_` is filled only by the last
    // step.
    Browser(const std::filesystem::path& dir, const std::string& spki) : driver_(dir / "chromedriver.log") {
        std::string chromium = Which("chromium"), chromedriver = Which("chromedriver");
        if (chromium.empty() || chromedriver.empty()) {
            error = "chromium and chromedriver are not on PATH (scripts/setup installs them)";
            return;
        }
        port_ = FreePort();
        // The predicate looks at what chromedriver has printed so far. Without waiting for that
        // line the first Call could reach a port nobody listens on yet.
        if (!driver_.Start({chromedriver, "--port=" + std::to_string(port_)},
                           [](const std::string& out) { return out.find("started successfully") != std::string::npos; })) {
            error = "chromedriver did not start: " + driver_.Output();
            return;
        }
        // The profile lies in the test's own directory, so no cookie of an earlier run can sign
        // anyone in. Chromium also honours the key list only when --user-data-dir is given, so the
        // two switches belong together.
        json args = {"--headless",
                     "--disable-gpu",
                     "--disable-quic",
                     "--no-first-run",
                     "--disable-background-networking",
                     "--disable-component-update",
                     "--disable-sync",
                     "--window-size=1200,900",
                     "--user-data-dir=" + (dir / "profile").string(),
                     "--ignore-certificate-errors-spki-list=" + spki};
        if (geteuid() == 0) args.push_back("--no-sandbox");  // Chromium refuses to start as root otherwise
        // The directory is made before the session that names it as its download folder. The
        // prompt is switched off below because a headless run has nobody to answer a save dialog.
        downloads = dir / "downloads";
        std::filesystem::create_directories(downloads);
        // nlohmann::json reads a braced list as an object when each element is a pair that starts
        // with a string, otherwise as an array. Dropping one pair of braces here silently changes
        // the shape of the request.
        json caps = {{"capabilities",
                      {{"alwaysMatch",
                        {{"browserName", "chrome"},
                         {"goog:chromeOptions",
                          {{"binary", chromium},
                           {"args", args},
                           {"prefs",
                            {{"download.default_directory", downloads.string()},
                             {"download.prompt_for_download", false}}}}}}}}}};
        json r = Call("POST", "/session", caps);
        // contains() is false on anything but an object, so a failed transfer, an answer that is
        // not JSON and a refusal by chromedriver all end here, with the answer in the message.
        if (!r.contains("value") || !r["value"].contains("sessionId")) {
            error = "no browser session: " + r.dump();
            return;
        }
        session_ = r["value"]["sessionId"];
    }
    ~Browser() {
        // The session is deleted while chromedriver still runs, since chromedriver is what closes
        // the browser. After a failed setup there is no session and the request is left out.
        if (!session_.empty()) Call("DELETE", "/session/" + session_);
        driver_.Signal(SIGTERM);
        driver_.Wait(5);
    }

    std::string error;
    std::filesystem::path downloads;

    // WebDriver by default answers a navigation once the page has loaded, redirects included. That
    // is why the test may read Url() straight after Go but has to poll after a Click.
    void Go(const std::string& url) { Call("POST", S("/url"), {{"url", url}}); }
    std::string Url() { return Value(Call("GET", S("/url"))); }
    // After a click that navigates: the address once it holds `part` (or the last one seen).
    std::string UrlWith(const std::string& part) {
        std::string url;
        // 100 tries with a pause of 50 ms allow at least 5 s. The caller still has to check the
        // result, because running out of tries is not reported in any other way.
        for (int i = 0; i < 100; ++i) {
            if ((url = Url()).find(part) != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return url;
    }
    std::string Source() { return Value(Call("GET", S("/source"))); }
    // The element's id, or "" when there is none.
    std::string Find(const std::string& css) {
        json r = Call("POST", S("/element"), {{"using", "css selector"}, {"value", css}});
        // A missing element is also answered with an object in `value`, one that holds "error", so
        // being an object is not enough. After a failed transfer there is no `value`; the lookup
        // yields null and the result is empty too.
        if (!r["value"].is_object() || r["value"].contains("error")) return {};
        // The reply holds a single pair whose key is a fixed identifier from the WebDriver
        // standard. Taking the first value avoids spelling that key out.
        return r["value"].begin()->get<std::string>();
    }
    std::string Text(const std::string& css) {
        std::string e = Find(css);
        // A missing element gives a marker with the selector instead of an empty text, so a failed
        // comparison shows what was not found. Text that is there comes as rendered, with markup
        // shown as characters.
        return e.empty() ? "<none: " + css + ">" : Value(Call("GET", S("/element/" + e + "/text")));
    }
    void Type(const std::string& css, const std::string& text) {
        std::string e = Find(css);
        // ASSERT leaves only this helper, not the test that called it: the failure is recorded and
        // the test goes on with its next step. It also needs the function to return void.
        ASSERT_FALSE(e.empty()) << css;
        // Sending keys adds to what a field already holds. The test fills #email twice, so without
        // the clear the instructor's address could land behind the student's.
        Call("POST", S("/element/" + e + "/clear"), json::object());
        Call("POST", S("/element/" + e + "/value"), {{"text", text}});
    }
    void Click(const std::string& css) {
        std::string e = Find(css);
        ASSERT_FALSE(e.empty()) << css;
        Call("POST", S("/element/" + e + "/click"), json::object());
    }
    // ("#scenario", "NS1A") becomes the selector #scenario option[value="NS1A"]. The value goes in
    // unescaped, so it must not contain a double quote.
    void Select(const std::string& css, const std::string& value) { Click(css + " option[value=\"" + value + "\"]"); }
    void Screenshot(const std::string& name) {
        const char* to = std::getenv("WARDSIM_SCREENSHOTS");
        if (!to) return;
        std::string b64 = Value(Call("GET", S("/screenshot")));
        // Four Base64 characters decode to three bytes, so a buffer as long as the input is large
        // enough.
        std::string png(b64.size(), '\0');
        int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(png.data()),
                                reinterpret_cast<const unsigned char*>(b64.data()), static_cast<int>(b64.size()));
        if (n < 0) return;
        while (!b64.empty() && b64.back() == '=') b64.pop_back(), --n;
        // EVP_DecodeBlock counts padding as zero bytes, so the loop above takes one off for each
        // "=". "QUI=" decodes to 3 bytes, A, B and a zero; n drops to 2 and the resize cuts the
        // zero away.
        png.resize(static_cast<std::size_t>(n));
        std::ofstream(std::filesystem::path(to) / (name + ".png"), std::ios::binary) << png;
    }

private:
    std::string S(const std::string& path) const { return "/session/" + session_ + path; }
    // Gives an empty string when `value` is missing or not a string, so a bad reply fails the
    // caller's comparison instead of throwing.
    static std::string Value(const json& r) { return r.contains("value") && r["value"].is_string() ? r["value"].get<std::string>() : ""; }
    // Each call uses a fresh curl handle and blocks until the reply is in. A failed transfer comes
    // back as an object with only "error", an answer that is not JSON as a discarded value;
    // Value() turns both into an empty string.
    json Call(const std::string& method, const std::string& path, const json& body = nullptr) {
        CURL* c = curl_easy_init();
        std::string url = "http://127.0.0.1:" + std::to_string(port_) + path, in, out = body.is_null() ? "" : body.dump();
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
        // curl keeps only the pointer to the body, so `out` has to live until curl_easy_perform
        // returns. The option also switches the request to POST, which is why GET and DELETE skip
        // it.
        if (method == "POST") curl_easy_setopt(c, CURLOPT_POSTFIELDS, out.c_str());
        curl_easy_setopt(c, CURLOPT_TIMEOUT, 60L);
        // The unary plus turns the lambda into a plain function pointer; curl_easy_setopt is
        // variadic and would not convert it. Returning any other count than s * n would make curl
        // abort the transfer.
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* u) {
            static_cast<std::string*>(u)->append(p, s * n);
            return s * n;
        });
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &in);
        CURLcode rc = curl_easy_perform(c);
        curl_slist_free_all(headers);
        curl_easy_cleanup(c);
        if (rc != CURLE_OK) return json{{"error", curl_easy_strerror(rc)}};
        return json::parse(in, nullptr, false);
    }

    wardtest::ChildProcess driver_;
    int port_ = 0;
    std::string session_;
};

// One browser session runs through all the steps and keeps its cookies, so their order matters:
// each page after the second sign-in relies on it. The records are written before the server
// starts, which makes each expected count computable from the index i.
TEST(InstructorBrowser, AnInstructorSignsInFiltersDownloadsAndSignsOutAndAStudentIsRefused) {
    wardtest::TempDir dir;
    // SQLite creates a database file but not its directory.
    std::filesystem::create_directories(dir / "server");
    const std::string script = "<script>alert(1)</script>", formula = "=HYPERLINK(\"http://x.example/\",\"see\")";
    {
        // The block closes this store before the server opens the same database.
        auto store = courseware::OpenSqliteStore(dir / "server" / "courseware.db");
        std::vector<courseware::StoredRecord> batch;
        // Records are a day apart, so their creation times have no ties and newest first is one
        // definite order.
        const std::int64_t base = 1798761600000, day = 86400000;  // 2027-01-01
        const char* names[] = {"Ana Lim", "Bo Tan", "Cy Ong", "Dee Rao"};
        // Multiples of 3 are Challenge2B (8 records), the others Challenge1A (16). For i = 4 that
        // gives Challenge1A, student s4, the script as name, year 3.1, group T07 and 84 of 140
        // points. The formula at i = 5 is also Challenge1A and T07, so both names survive the
        // filter used below.
        for (int i = 0; i < 24; ++i)
            batch.push_back({0, i % 3 ? "Challenge1A" : "Challenge2B", "s" + std::to_string(i % 6),
                             i == 4 ? script : i == 5 ? formula : names[i % 4], i % 2 ? "2.2" : "3.1",
                             i % 4 < 2 ? "T07" : "T08", i % 3 ? 80 + i : 120 + i, i % 3 ? 140 : 200, base + i * day});
        store->Insert(batch);
        // The NS1A records' attempts: quiz 1 right at the first try for even i, at the second
        // for odd; the bed exercise right at once. Record 5's (i = 4) reflection is markup and a formula.
        for (int i = 0; i < 24; ++i) {
            if (i % 3 == 0) continue;
            json log = {{{"time", 5}, {"kind", "quiz"}, {"id", 1}, {"type", "MCQ"}, {"offered", 10}},
                        {{"time", 9}, {"kind", "try"}, {"id", 1}, {"try", 1}, {"correct", i % 2 == 0}}};
            if (i % 2) log.push_back({{"time", 14}, {"kind", "try"}, {"id", 1}, {"try", 2}, {"correct", true}});
            log.push_back({{"time", 30}, {"kind", "try"}, {"exercise", "bed"}, {"try", 1}, {"correct", true}});
            json body = {{"log", log}, {"reflection", i == 4 ? script + " " + formula : "Call sooner."}};
            // The last value, i + 1, is the id the fresh database gave record i. The row with
            // data-id 5 further down is therefore i = 4.
            store->PutAttempt({"Challenge1A", "s" + std::to_string(i % 6), 80 + i, 140, 1000 + i, body.dump(), base + i * day + 1, i + 1});
        }
    }
    std::string data = " --data-dir '" + (dir / "server").string() + "'";
    ASSERT_EQ(ServerProcess::Command("users add lee@example.edu --family-name Lee --role instructor" + data, "teach pass\n"), 0);
    ASSERT_EQ(ServerProcess::Command("users add ana@example.edu --family-name Lim" + data, "student pass\n"), 0);
    ServerProcess server(dir / "server");
    std::string out;
    ASSERT_TRUE(server.Start(&out)) << out;
    std::string site = "https://localhost:" + std::to_string(server.port());

    // The data directory started out empty, so the certificate file can be hashed only after the
    // server programs have run on it.
    Browser b(dir.path(), SpkiHash(dir / "server" / "dev-server.pem"));
    ASSERT_EQ(b.error, "");

    // A student's right password does not open the results.
    b.Go(site + "/instructor/results");
    ASSERT_NE(b.Url().find("/instructor/signin"), std::string::npos) << b.Url();
    b.Type("#email", "ana@example.edu");
    b.Type("#password", "student pass");
    b.Click("#signin");
    // A refused sign-in gives no new address to wait for, so the error element is polled instead.
    for (int i = 0; i < 100 && b.Find("#error").empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(b.Text("#error").find("Only instructors"), std::string::npos);

    b.Type("#email", "lee@example.edu");
    b.Type("#password", "teach pass");
    b.Screenshot("instructor-signin");
    b.Click("#signin");
    ASSERT_NE(b.UrlWith("/instructor/results").find("/instructor/results"), std::string::npos) << b.Source();
    EXPECT_EQ(b.Text("#count"), "24");
    // The name with markup is text in the page, not an element.
    EXPECT_EQ(b.Find("#records script"), "");
    EXPECT_NE(b.Text("#records").find(script), std::string::npos);
    b.Screenshot("instructor-results");

    b.Select("#scenario", "NS1A");
    b.Select("#group", "T07");
    b.Click("#apply");
    // Called only to wait. Without it the count could still be read from the unfiltered page,
    // which says 24.
    b.UrlWith("scenario=NS1A");
    // NS1A: i % 3 != 0; T07: i % 4 < 2.
    int expected = 0;
    // Group T07 has i = 0, 1, 4, 5, 8, 9, 12, 13, 16, 17, 20 and 21. Without the multiples of 3
    // there remain 1, 4, 5, 8, 13, 16, 17 and 20, so `expected` is 8.
    for (int i = 0; i < 24; ++i) expected += (i % 3 != 0 && i % 4 < 2);
    EXPECT_EQ(b.Text("#count"), std::to_string(expected));
    EXPECT_NE(b.UrlWith("scenario=NS1A").find("scenario=NS1A"), std::string::npos);

    // The download holds exactly the rows shown, formulas made text.
    b.Click("#csv");
    std::string csv;
    // The download runs on after the click, so the file is polled for about 10 s. Chromium writes
    // under a temporary name and renames at the end, so results.csv is complete when it appears.
    for (int i = 0; i < 100 && csv.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream in(b.downloads / "results.csv", std::ios::binary);
        if (in) csv.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(csv.empty()) << "no download in " << b.downloads;
    int lines = 0;
    for (char c : csv) lines += c == '\n';
    // A header and 8 rows make 9 line ends; none of the fields holds one itself.
    EXPECT_EQ(lines, expected + 1);
    // Record i = 5 is among the rows. Its name gets an apostrophe in front so that a spreadsheet
    // takes it as text, and is quoted because it contains a comma and quotes.
    EXPECT_NE(csv.find("\"'=HYPERLINK("), std::string::npos) << csv;
    EXPECT_EQ(csv.find(",=HYPERLINK"), std::string::npos);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "server" / "courseware.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // The same filter asked of the database directly, newest first. It yields the ids 21, 18, 17,
    // 14, 9, 6, 5 and 2, so comparing the joined strings checks both the choice of rows and their
    // order.
    sqlite3_prepare_v2(db, "SELECT id FROM records WHERE type = 'Challenge1A' AND tutorial_group = 'T07' ORDER BY created_ms DESC",
                       -1, &st, nullptr);
    std::string ids, got;
    while (sqlite3_step(st) == SQLITE_ROW) ids += std::to_string(sqlite3_column_int64(st, 0)) + ",";
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::stringstream rows(csv);
    std::string row;
    std::getline(rows, row);
    while (std::getline(rows, row)) got += row.substr(0, row.find(',')) + ",";
    EXPECT_EQ(got, ids);

    // The item analysis of the same scenario and group, from the results page.
    b.Go(site + "/instructor/results?scenario=NS1A&group=T07");
    b.Click("#items");
    ASSERT_NE(b.UrlWith("/instructor/items").find("scenario=NS1A&group=T07"), std::string::npos) << b.Url();
    EXPECT_EQ(b.Text("#attempts"), std::to_string(expected));
    // Quiz 1: right at the first try for the even i among them.
    int even = 0;
    // Of the eight, 4, 8, 16 and 20 are even, so the row of quiz 1 has to show (4).
    for (int i = 0; i < 24; ++i) even += (i % 3 != 0 && i % 4 < 2 && i % 2 == 0);
    EXPECT_NE(b.Text("tr[data-item=\"1\"]").find("(" + std::to_string(even) + ")"), std::string::npos)
        << b.Text("tr[data-item=\"1\"]");
    EXPECT_FALSE(b.Find("tr[data-item=\"1\"] .bar .first").empty());
    b.Screenshot("instructor-items");

    // One attempt, from its row: the student's markup and formula are text.
    b.Go(site + "/instructor/results?scenario=NS1A&group=T07");
    b.Click("tr[data-id=\"5\"] a");
    ASSERT_NE(b.UrlWith("/instructor/attempt").find("/instructor/attempt?id=5"), std::string::npos) << b.Url();
    EXPECT_EQ(b.Text("#reflection"), script + " " + formula);
    EXPECT_EQ(b.Find("#reflection script"), "");
    EXPECT_EQ(b.Find("#reflection a"), "");
    EXPECT_NE(b.Text("#items").find("Try 1: right"), std::string::npos);
    EXPECT_NE(b.Text("#who").find(script), std::string::npos);
    b.Screenshot("instructor-attempt");

    b.Go(site + "/instructor/top10");
    // The best Challenge2B score is that of i = 21: 120 + 21 = 141, under the name at 21 % 4 = 1,
    // Bo Tan.
    EXPECT_NE(b.Text("#top-NS2B").find("Bo Tan"), std::string::npos);
    b.Screenshot("instructor-top10");

    b.Click("#signout");
    EXPECT_NE(b.UrlWith("/instructor/signin").find("/instructor/signin"), std::string::npos);
    // Asking for the results again shows that the sign-in itself has ended, not just that another
    // page was opened.
    b.Go(site + "/instructor/results");
    EXPECT_NE(b.Url().find("/instructor/signin"), std::string::npos);
}

}  // namespace
