#include "servers/courseware/InstructorView.h"

#include <sodium.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <sstream>

#include "servers/courseware/Admin.h"
#include "servers/courseware/Courseware.h"
#include "servers/courseware/FormDecoder.h"

namespace courseware {
namespace {

constexpr const char* kSessionCookie = "wardsim_session";
// Before a session exists the sign-in form's token is matched against this cookie instead.
constexpr const char* kSignInCookie = "wardsim_signin";
constexpr const char* kHtml = "text/html; charset=utf-8";

// On every page: no script, nothing from elsewhere, never framed, no address sent on.
constexpr const char* kSecurityHeaders =
    "Content-Security-Policy: default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; "
    "frame-ancestors 'none'; base-uri 'none'\r\n"
    "X-Content-Type-Options: nosniff\r\n"
    "Referrer-Policy: no-referrer\r\n"
    "Strict-Transport-Security: max-age=31536000\r\n"
    "X-Frame-Options: DENY\r\n"
    "Cache-Control: no-store\r\n";

constexpr const char* kStyle = R"(body{font:15px/1.4 system-ui,sans-serif;margin:0;color:#1d2733;background:#f5f7fa}
header{background:#1f4e79;color:#fff;padding:.6em 1.2em;display:flex;gap:1.2em;align-items:center}
header a{color:#fff}header form{margin-left:auto}main{padding:1em 1.2em}
table{border-collapse:collapse;background:#fff;width:100%}th,td{padding:.3em .6em;border-bottom:1px solid #dde3ea;text-align:left}
th{background:#e8eef5}td.n{text-align:right}form.filter{display:flex;flex-wrap:wrap;gap:.6em;align-items:end;margin-bottom:1em}
label{display:flex;flex-direction:column;font-size:.85em}input,select,button{font:inherit;padding:.25em .4em}
.error{color:#a00000;font-weight:bold}.signin{max-width:22em;margin:3em auto;background:#fff;padding:1.5em;display:flex;flex-direction:column;gap:.8em}
nav.pages{margin:1em 0;display:flex;gap:1em}section{margin-bottom:1.5em}
)";

WebResponse Page(int status, std::string body, std::string extraHeaders = {}) {
    WebResponse r;
    r.status = status;
    r.contentType = kHtml;
    r.headers = kSecurityHeaders + extraHeaders;
    r.body = std::make_shared<const std::string>(std::move(body));
    return r;
}

WebResponse Redirect(const std::string& to, std::string extraHeaders = {}) {
    WebResponse r = Page(303, "", std::move(extraHeaders));
    r.headers += "Location: " + to + "\r\n";
    return r;
}

std::string Random(std::size_t bytes) {
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    std::string out(sodium_base64_ENCODED_LEN(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}

}  // namespace

std::string InstructorView::TokenHash(const std::string& token) {
    unsigned char h[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(h, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, h, sizeof h);
    return hex;
}

namespace {

bool SameSecret(const std::string& a, const std::string& b) {
    return !a.empty() && a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The value of one cookie in a Cookie header ("a=1; b=2").
std::string CookieValue(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        auto end = header.find(';');
        std::string_view pair = header.substr(0, end);
        while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
        if (end == std::string_view::npos) break;
        header.remove_prefix(end + 1);
    }
    return {};
}

std::string SetCookie(const char* name, const std::string& value, bool clear = false) {
    return std::string("Set-Cookie: ") + name + "=" + value + "; Path=/instructor; HttpOnly; Secure; SameSite=Strict" +
           (clear ? "; Max-Age=0" : "") + "\r\n";
}

std::string Document(const std::string& title, const std::string& header, const std::string& main) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + InstructorView::Html(title) +
           " - wardsim</title><meta name=\"viewport\" content=\"width=device-width\">"
           "<link rel=\"stylesheet\" href=\"/instructor/style.css\"></head><body>" +
           header + "<main>" + main + "</main></body></html>\n";
}

std::string Header(const std::string& email, const std::string& csrf) {
    return "<header><strong>wardsim results</strong><a href=\"/instructor/results\">Results</a>"
           "<a href=\"/instructor/top10\">Top ten</a><span>" +
           InstructorView::Html(email) +
           "</span><form method=\"post\" action=\"/instructor/signout\"><input type=\"hidden\" name=\"csrf\" value=\"" +
           csrf + "\"><button type=\"submit\" id=\"signout\">Sign out</button></form></header>";
}

std::string Query(const std::string& target) {
    auto q = target.find('?');
    return q == std::string::npos ? std::string() : target.substr(q + 1);
}

// The query again with another page number (the filter's own values, escaped for a URL).
std::string PageLink(const DecodedForm& form, int page) {
    std::string out;
    auto add = [&](const std::string& k, const std::string& v) {
        out += out.empty() ? "?" : "&amp;";
        out += k + "=";
        for (unsigned char c : v) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
                out += static_cast<char>(c);
            } else {
                char b[4];
                std::snprintf(b, sizeof b, "%%%02X", c);
                out += b;
            }
        }
    };
    for (auto& [k, v] : form.fields)
        if (k != "page") add(k, v);
    add("page", std::to_string(page));
    return out;
}

std::string Option(const std::string& value, const std::string& selected, const std::string& label = {}) {
    return "<option value=\"" + InstructorView::Html(value) + "\"" + (value == selected ? " selected" : "") + ">" +
           InstructorView::Html(label.empty() ? value : label) + "</option>";
}

std::string DateOf(std::int64_t ms) { return admin::UtcText(ms).substr(0, 10); }

}  // namespace

InstructorView::InstructorView(Store& store, SignIn& signIn, const TopTen& topTen, Metrics& metrics,
                               const TrustedProxies& proxies, std::chrono::seconds idle, int threads)
    : store_(store), signIn_(signIn), topTen_(topTen), metrics_(metrics), proxies_(proxies), idle_(idle) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

InstructorView::~InstructorView() { Stop(); }

void InstructorView::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
}

void InstructorView::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

std::string InstructorView::Html(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

std::int64_t InstructorView::Now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void InstructorView::Handle(const WebRequest& request, Respond respond) {
    if (request.target == "/instructor/style.css") {
        WebResponse r = Page(200, kStyle);
        r.contentType = "text/css; charset=utf-8";
        return respond(std::move(r));
    }
    auto shared = std::make_shared<std::pair<WebRequest, Respond>>(request, std::move(respond));
    {
        std::lock_guard lock(mutex_);
        // A flood waits no longer than a few pages' time.
        if (!stopping_ && jobs_.size() < 256) {
            jobs_.push_back([this, shared] { Serve(shared->first, std::move(shared->second)); });
            wake_.notify_one();
            return;
        }
    }
    shared->second(Page(503, "busy, try again in a moment\n"));
}

void InstructorView::Serve(const WebRequest& request, Respond respond) {
    std::string_view path(request.target);
    path = path.substr(0, path.find('?'));
    bool get = request.method == "GET" || request.method == "HEAD", post = request.method == "POST";
    try {
        if (path == "/instructor/signin") {
            if (post) return SignInPost(request, std::move(respond));
            if (get) return respond(SignInPage({}, 200));
            return respond(Page(405, "use GET or POST\n"));
        }
        auto visitor = SignedIn(request);
        if (path == "/instructor/signout") {
            if (!post) return respond(Page(405, "use POST\n"));
            auto form = FormDecoder::Decode(request.body);
            const std::string* csrf = form.Find("csrf");
            if (!visitor || !csrf || !SameSecret(*csrf, visitor->session.csrf))
                return respond(Page(403, Document("Refused", "", "<p class=\"error\">This form has expired. "
                                                                 "<a href=\"/instructor/results\">Back</a></p>")));
            store_.RemoveSession(visitor->tokenHash);
            return respond(Redirect("/instructor/signin", SetCookie(kSessionCookie, "", true)));
        }
        if (!get) return respond(Page(405, "use GET\n"));
        if (!visitor) return respond(Redirect("/instructor/signin"));
        if (path == "/instructor" || path == "/instructor/") return respond(Redirect("/instructor/results"));
        if (path == "/instructor/results") return respond(Results(*visitor, Query(request.target)));
        if (path == "/instructor/results.csv") return respond(Csv(Query(request.target)));
        if (path == "/instructor/top10") return respond(TopTenPage(*visitor));
        return respond(Page(404, Document("Not found", Header(visitor->session.email, visitor->session.csrf),
                                          "<p>There is no such page.</p>")));
    } catch (const std::exception& e) {
        LogLine("{\"event\":\"instructor_view_failed\",\"reason\":" + JsonString(e.what()) + "}");
        respond(Page(503, Document("Not available", "", "<p class=\"error\">The results are not available just now. "
                                                        "Please try again in a moment.</p>")));
    }
}

std::optional<InstructorView::Visitor> InstructorView::SignedIn(const WebRequest& request) {
    std::string token = CookieValue(request.cookie, kSessionCookie);
    if (token.empty() || token.size() > 128) return std::nullopt;
    Visitor v{TokenHash(token), {}};
    std::int64_t now = Now();
    auto session = store_.TouchSession(v.tokenHash, now, now - std::chrono::milliseconds(idle_).count());
    if (!session) return std::nullopt;
    // The account may have been disabled, removed or made a student since.
    auto account = store_.FindAccount(session->email);
    if (!account || account->disabled || account->role != "instructor") {
        store_.RemoveSession(v.tokenHash);
        return std::nullopt;
    }
    v.session = std::move(*session);
    return v;
}

WebResponse InstructorView::SignInPage(const std::string& error, int status) {
    std::string csrf = Random(24);
    std::string main =
        "<form class=\"signin\" method=\"post\" action=\"/instructor/signin\"><h1>Instructors' sign-in</h1>" +
        (error.empty() ? std::string() : "<p class=\"error\" id=\"error\">" + Html(error) + "</p>") +
        "<input type=\"hidden\" name=\"csrf\" value=\"" + csrf +
        "\"><label>E-mail address<input type=\"email\" name=\"email\" id=\"email\" required autocomplete=\"username\">"
        "</label><label>Password<input type=\"password\" name=\"password\" id=\"password\" required "
        "autocomplete=\"current-password\"></label><button type=\"submit\" id=\"signin\">Sign in</button></form>";
    return Page(status, Document("Sign in", "", main), SetCookie(kSignInCookie, csrf));
}

void InstructorView::SignInPost(const WebRequest& request, Respond respond) {
    auto form = FormDecoder::Decode(request.body);
    const std::string *csrf = form.Find("csrf"), *email = form.Find("email"), *password = form.Find("password");
    if (!form.error.empty()) return respond(SignInPage("The form does not read. Please try again.", 400));
    if (!csrf || !SameSecret(*csrf, CookieValue(request.cookie, kSignInCookie)))
        return respond(SignInPage("This form has expired. Please sign in again.", 403));
    if (!email || !password) return respond(SignInPage("Please give your e-mail address and password.", 400));
    auto shared = std::make_shared<Respond>(std::move(respond));
    std::string client = proxies_.ClientAddress(request.remote, request.forwardedFor);
    std::string who = SignIn::NormalizeEmail(*email);
    bool queued = signIn_.Check(*email, *password, std::move(client), [this, shared, who](const SignIn::Outcome& o) {
        metrics_.SignedIn(o.kind);
        if (!o.ok) return (*shared)(SignInPage(o.error, 403));
        if (o.role != "instructor")
            return (*shared)(SignInPage("Only instructors' accounts can sign in to the results view.", 403));
        try {
            std::string token = Random(32);
            store_.PutSession(TokenHash(token), {who, Random(32), Now()});
            (*shared)(Redirect("/instructor/results",
                               SetCookie(kSessionCookie, token) + SetCookie(kSignInCookie, "", true)));
        } catch (const std::exception& e) {
            LogLine("{\"event\":\"instructor_view_failed\",\"reason\":" + JsonString(e.what()) + "}");
            (*shared)(SignInPage("The sign-in service is not available. Please try again later.", 503));
        }
    });
    if (!queued) (*shared)(SignInPage("The sign-in service is busy. Please try again in a moment.", 503));
}

bool InstructorView::ReadFilter(const std::string& query, RecordFilter& f, int& page, std::string& error) {
    auto form = FormDecoder::Decode(query);
    if (!form.error.empty()) {
        error = "The filter does not read.";
        return false;
    }
    page = 1;
    for (auto& [k, v] : form.fields) {
        if (v.empty()) continue;
        if (k == "scenario") {
            auto type = admin::TypeOf(v);
            if (!type) {
                error = "There is no scenario " + v + ".";
                return false;
            }
            f.type = *type;
        } else if (k == "group") {
            f.group = v;
        } else if (k == "year") {
            f.year = v;
        } else if (k == "name") {
            f.name = v;
        } else if (k == "from" || k == "to") {
            auto t = admin::ParseUtc(v);
            if (!t) {
                error = "\"" + v + "\" is not a date (YYYY-MM-DD).";
                return false;
            }
            // "to" keeps its whole day.
            (k == "from" ? f.fromMs : f.toMs) = k == "from" ? *t : *t + 24 * 3600 * 1000;
        } else if (k == "page") {
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (*end || n < 1 || n > 1000000) {
                error = "There is no page " + v + ".";
                return false;
            }
            page = static_cast<int>(n);
        }
    }
    return true;
}

WebResponse InstructorView::Results(const Visitor& v, const std::string& query) {
    RecordFilter f;
    int page = 1;
    std::string error;
    bool ok = ReadFilter(query, f, page, error);
    auto form = FormDecoder::Decode(query);
    auto value = [&](const char* name) {
        const std::string* s = form.error.empty() ? form.Find(name) : nullptr;
        return s ? *s : std::string();
    };
    std::string main = "<h1>Results</h1><form class=\"filter\" method=\"get\" action=\"/instructor/results\">";
    main += "<label>Scenario<select name=\"scenario\" id=\"scenario\">" + Option("", value("scenario"), "all");
    for (auto& t : TopTen::Types()) main += Option(admin::Scenario(t), value("scenario"));
    main += "</select></label><label>Group<select name=\"group\" id=\"group\">" + Option("", value("group"), "all");
    for (int g = 1; g <= 20; ++g) main += Option((g < 10 ? "T0" : "T") + std::to_string(g), value("group"));
    main += "</select></label><label>Year<select name=\"year\" id=\"year\">" + Option("", value("year"), "all");
    for (const char* y : {"2.1", "2.2", "3.1", "3.2"}) main += Option(y, value("year"));
    main += "</select></label><label>Student name<input name=\"name\" id=\"name\" value=\"" + Html(value("name")) +
            "\"></label><label>From<input type=\"date\" name=\"from\" id=\"from\" value=\"" + Html(value("from")) +
            "\"></label><label>To<input type=\"date\" name=\"to\" id=\"to\" value=\"" + Html(value("to")) +
            "\"></label><button type=\"submit\" id=\"apply\">Show</button></form>";
    if (!ok) {
        main += "<p class=\"error\" id=\"error\">" + Html(error) + "</p>";
        return Page(400, Document("Results", Header(v.session.email, v.session.csrf), main));
    }
    std::int64_t count = store_.CountRecords(f);
    std::int64_t pages = std::max<std::int64_t>(1, (count + PageSize - 1) / PageSize);
    auto rows = store_.FindRecords(f, static_cast<std::int64_t>(page - 1) * PageSize, PageSize);
    std::string csvLink = "/instructor/results.csv" + (query.empty() ? std::string() : "?" + Html(query));
    main += "<p><span id=\"count\">" + std::to_string(count) + "</span> records. <a id=\"csv\" href=\"" + csvLink +
            "\">Download these as CSV</a></p>";
    main += "<table id=\"records\"><thead><tr><th>Saved (UTC)</th><th>Scenario</th><th>Student ID</th><th>Name</th>"
            "<th>Year</th><th>Group</th><th>Score</th></tr></thead><tbody>";
    for (const StoredRecord& r : rows) {
        std::string saved = admin::UtcText(r.createdMs);
        saved[10] = ' ';
        saved.pop_back();
        main += "<tr data-id=\"" + std::to_string(r.id) + "\"><td>" + saved.substr(0, 16) + "</td><td>" +
                Html(admin::Scenario(r.type)) + "</td><td>" + Html(r.studentId) + "</td><td>" + Html(r.studentName) +
                "</td><td>" + Html(r.studentYear) + "</td><td>" + Html(r.tutorialGroup) + "</td><td class=\"n\">" +
                std::to_string(r.score) + " / " + std::to_string(r.totalScore) + "</td></tr>";
    }
    main += "</tbody></table><nav class=\"pages\">";
    if (page > 1) main += "<a id=\"previous\" href=\"/instructor/results" + PageLink(form, page - 1) + "\">Previous</a>";
    main += "<span>Page " + std::to_string(page) + " of " + std::to_string(pages) + "</span>";
    if (page < pages) main += "<a id=\"next\" href=\"/instructor/results" + PageLink(form, page + 1) + "\">Next</a>";
    main += "</nav>";
    return Page(200, Document("Results", Header(v.session.email, v.session.csrf), main));
}

WebResponse InstructorView::Csv(const std::string& query) {
    RecordFilter f;
    int page = 1;
    std::string error;
    if (!ReadFilter(query, f, page, error)) {
        WebResponse r = Page(400, error + "\n");
        r.contentType = "text/plain; charset=utf-8";
        return r;
    }
    std::ostringstream out;
    admin::WriteCsv(store_.FindRecords(f, 0, -1), out);
    WebResponse r = Page(200, out.str(), "Content-Disposition: attachment; filename=\"results.csv\"\r\n");
    r.contentType = "text/csv; charset=utf-8";
    return r;
}

WebResponse InstructorView::TopTenPage(const Visitor& v) {
    std::string main = "<h1>Top ten</h1>";
    for (auto& type : TopTen::Types()) {
        std::string scenario = admin::Scenario(type);
        main += "<section><h2>" + scenario + "</h2><table id=\"top-" + scenario +
                "\"><thead><tr><th>#</th><th>Name</th><th>Student ID</th><th>Score</th><th>Saved</th></tr></thead><tbody>";
        int rank = 0;
        for (const StoredRecord& r : topTen_.Ranking(type))
            if (rank < 10)
                main += "<tr><td>" + std::to_string(++rank) + "</td><td>" + Html(r.studentName) + "</td><td>" +
                    Html(r.studentId) + "</td><td class=\"n\">" + std::to_string(r.score) + " / " +
                    std::to_string(r.totalScore) + "</td><td>" + DateOf(r.createdMs) + "</td></tr>";
        if (rank == 0) main += "<tr><td colspan=\"5\">No results yet.</td></tr>";
        main += "</tbody></table></section>";
    }
    return Page(200, Document("Top ten", Header(v.session.email, v.session.csrf), main));
}

}  // namespace courseware
