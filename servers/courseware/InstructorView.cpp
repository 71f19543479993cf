/*
 * Serves the instructors' web pages over the stored results: sign-in, a filtered record list with
 * CSV download, top ten, item analysis and the debrief of one attempt. Handle answers the style
 * sheet itself and queues other requests for the worker threads, where Serve picks a page by path;
 * queue and stop flag share one mutex. The result pages need a session: SignInPost stores one once
 * the password check has called back, and SignedIn looks it up from the cookie on each request.
 * Page builders return whole HTML strings, and Document inserts their parts as given, so escaping
 * is the builders' job.
 */
#include "servers/courseware/InstructorView.h"

#include <sodium.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "game/core/DocumentReader.h"
#include "game/core/ScenarioBrief.h"
#include "game/flow/TryRule.h"
#include "game/records/DebriefReport.h"
#include "servers/courseware/Admin.h"
#include "servers/courseware/Courseware.h"
#include "servers/courseware/FormDecoder.h"

namespace courseware {
namespace {

// Carries the session token itself; the store is only given its hash (see TokenHash), so the token
// cannot be read back from there.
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

// The class `missed` serves both a bar segment and a timeline entry, so `li.missed` has to switch
// the red background off again. `.bar` is a flex row whose spans take their widths from the
// classes Widths() adds.
constexpr const char* kStyle = R"(body{font:15px/1.4 system-ui,sans-serif;margin:0;color:#1d2733;background:#f5f7fa}
header{background:#1f4e79;color:#fff;padding:.6em 1.2em;display:flex;gap:1.2em;align-items:center}
header a{color:#fff}header form{margin-left:auto}main{padding:1em 1.2em}
table{border-collapse:collapse;background:#fff;width:100%}th,td{padding:.3em .6em;border-bottom:1px solid #dde3ea;text-align:left}
th{background:#e8eef5}td.n{text-align:right;white-space:nowrap}form.filter{display:flex;flex-wrap:wrap;gap:.6em;align-items:end;margin-bottom:1em}
label{display:flex;flex-direction:column;font-size:.85em}input,select,button{font:inherit;padding:.25em .4em}
.error{color:#a00000;font-weight:bold}.signin{max-width:22em;margin:3em auto;background:#fff;padding:1.5em;display:flex;flex-direction:column;gap:.8em}
nav.pages{margin:1em 0;display:flex;gap:1em}section{margin-bottom:1.5em}
.bar{display:flex;width:18em;height:1.1em;background:#e8eef5;border:1px solid #c3ccd6}.bar span{display:block;height:100%}
.first{background:#2e7d32}.second{background:#f2b01e}.missed{background:#c62828}.key span{display:inline-block;width:.8em;height:.8em;margin:0 .3em 0 .8em}
ol.items>li{background:#fff;padding:.6em 1em;margin-bottom:.8em;border-left:4px solid #1f4e79}ol.items h3{margin:.2em 0;font-size:1em}
.tries li.right{color:#1b5e20}.tries li.wrong{color:#a00000}li.missed,.notreached{color:#a00000;background:none}
ol.timeline li.done{color:#1b5e20}.reflection{white-space:pre-wrap;background:#fff;padding:.6em 1em;border:1px solid #dde3ea}
)";

// The bars' widths as classes: the policy allows no inline style.
std::string Widths() {
    // Makes 101 rules, from ".w0{width:0%}" to ".w100{width:100%}". ItemsPage names its spans "w"
    // plus a whole percentage, so every value from 0 to 100 must have a rule here.
    std::string out;
    for (int w = 0; w <= 100; ++w) out += ".w" + std::to_string(w) + "{width:" + std::to_string(w) + "%}";
    return out + "\n";
}

// Every answer of the view is built here, which is how each gets the security headers.
// `extraHeaders` is appended as it stands, so each line in it must end in "\r\n". The type is
// HTML; callers sending something else overwrite `contentType` afterwards.
WebResponse Page(int status, std::string body, std::string extraHeaders = {}) {
    WebResponse r;
    r.status = status;
    r.contentType = kHtml;
    r.headers = kSecurityHeaders + extraHeaders;
    r.body = std::make_shared<const std::string>(std::move(body));
    return r;
}

// Status 303 makes the browser fetch the target with GET even after a POST, so reloading the page
// that follows does not send the form again. `to` goes into the header unescaped; callers here
// pass fixed paths.
WebResponse Redirect(const std::string& to, std::string extraHeaders = {}) {
    WebResponse r = Page(303, "", std::move(extraHeaders));
    r.headers += "Location: " + to + "\r\n";
    return r;
}

// Returns `bytes` random bytes as URL-safe base64 without padding: letters, digits, "-" and "_"
// only. That lets the result stand in a cookie or an HTML attribute without escaping. 24 bytes
// give 32 characters, 32 bytes give 43.
std::string Random(std::size_t bytes) {
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    // The length macro counts the terminating NUL, which sodium_bin2base64 also writes, so the
    // buffer needs that extra byte until the resize below: for 32 bytes it is 44 long, then 43.
    std::string out(sodium_base64_ENCODED_LEN(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}

}  // namespace

// SHA-256 of the token as 64 lowercase hex digits, the key under which sessions are stored,
// touched and removed. A plain hash without salt is enough because the token is 32 random bytes,
// not a password, and the lookup needs the same result every time.
std::string InstructorView::TokenHash(const std::string& token) {
    unsigned char h[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(h, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    // Two hex digits per byte and one place for the NUL that sodium_bin2hex writes.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, h, sizeof h);
    return hex;
}

namespace {

// Compares in a time that does not depend on where the strings differ. The sizes must match first,
// since sodium_memcmp reads the same number of bytes from both. Empty strings never match, so a
// missing cookie together with an empty form field is refused.
bool SameSecret(const std::string& a, const std::string& b) {
    return !a.empty() && a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The value of one cookie in a Cookie header ("a=1; b=2").
std::string CookieValue(std::string_view header, std::string_view name) {
    // Each round looks at one pair and cuts it off with its semicolon. The first pair with the
    // right name wins.
    while (!header.empty()) {
        auto end = header.find(';');
        std::string_view pair = header.substr(0, end);
        while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
        // The size test comes first so that reading the character after the name stays in range.
        // Requiring "=" there keeps a longer name such as "wardsim_session2" from matching
        // "wardsim_session". Anything after that first "=" belongs to the value, further "=" signs
        // included.
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
        // Without a semicolon this was the last pair; going on would add 1 to npos, which wraps to
        // 0 and leaves `header` unchanged for ever.
        if (end == std::string_view::npos) break;
        header.remove_prefix(end + 1);
    }
    return {};
}

// One whole header line, so several can be joined by simple concatenation. Clearing uses the same
// name and path as setting, because a browser treats a cookie with another path as a different
// one; Max-Age=0 then makes it drop the cookie at once.
std::string SetCookie(const char* name, const std::string& value, bool clear = false) {
    return std::string("Set-Cookie: ") + name + "=" + value + "; Path=/instructor; HttpOnly; Secure; SameSite=Strict" +
           (clear ? "; Max-Age=0" : "") + "\r\n";
}

// Only the title is escaped here. `header` and `main` are HTML already, so whoever builds them
// must have escaped the values inside. An empty `header` is used for pages shown without a
// session.
std::string Document(const std::string& title, const std::string& header, const std::string& main) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + InstructorView::Html(title) +
           " - wardsim</title><meta name=\"viewport\" content=\"width=device-width\">"
           "<link rel=\"stylesheet\" href=\"/instructor/style.css\"></head><body>" +
           header + "<main>" + main + "</main></body></html>\n";
}

// Sign-out is a POST form with the session's token rather than a link, because Serve refuses a
// sign-out that lacks it. The token comes from Random, whose alphabet needs no escaping.
std::string Header(const std::string& email, const std::string& csrf) {
    return "<header><strong>wardsim results</strong><a href=\"/instructor/results\">Results</a>"
           "<a href=\"/instructor/items\">Item analysis</a><a href=\"/instructor/top10\">Top ten</a><span>" +
           InstructorView::Html(email) +
           "</span><form method=\"post\" action=\"/instructor/signout\"><input type=\"hidden\" name=\"csrf\" value=\"" +
           csrf + "\"><button type=\"submit\" id=\"signout\">Sign out</button></form></header>";
}

// The part after the first "?", without it; empty when the target has none.
std::string Query(const std::string& target) {
    auto q = target.find('?');
    return q == std::string::npos ? std::string() : target.substr(q + 1);
}

// Adds "k=v" to a query for an href (escaped for a URL, joined by an escaped "&").
void AddToQuery(std::string& out, const std::string& k, const std::string& v) {
    // An empty `out` marks the first pair, so callers have to start from an empty string.
    out += out.empty() ? "?" : "&amp;";
    out += k + "=";
    // Going through unsigned char matters: isalnum is undefined for negative values, and a signed
    // byte such as 0xC3 would be widened and print as FFFFFFC3.
    for (unsigned char c : v) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            out += static_cast<char>(c);
        } else {
            // Room for "%", two hex digits and the NUL; a space becomes "%20".
            char b[4];
            std::snprintf(b, sizeof b, "%%%02X", c);
            out += b;
        }
    }
}

// The query again with another page number (the filter's own values, escaped for a URL).
std::string PageLink(const DecodedForm& form, int page) {
    // The old page number is skipped and the new one put last, so it appears once:
    // "group=T03&page=2" asked for page 3 gives "?group=T03&amp;page=3".
    std::string out;
    for (auto& [k, v] : form.fields)
        if (k != "page") AddToQuery(out, k, v);
    AddToQuery(out, "page", std::to_string(page));
    return out;
}

// The item analysis of the same scenario, group and days (the first scenario when none is chosen).
std::string ItemsLink(const DecodedForm& form) {
    std::string out;
    // Fields are looked up only when the form was decoded without an error; otherwise the link
    // falls back to the first scenario with no further filter.
    const std::string* scenario = form.error.empty() ? form.Find("scenario") : nullptr;
    AddToQuery(out, "scenario", scenario && !scenario->empty() ? *scenario : admin::Scenario(TopTen::Types().front()));
    for (const char* k : {"group", "from", "to"})
        if (const std::string* v = form.error.empty() ? form.Find(k) : nullptr; v && !v->empty()) AddToQuery(out, k, *v);
    return "/instructor/items" + out;
}

// With no label the value is shown as the text. The "all" entries pass an empty value, so they are
// the selected ones when the query has no such field, and an empty value is skipped by ReadFilter.
std::string Option(const std::string& value, const std::string& selected, const std::string& label = {}) {
    return "<option value=\"" + InstructorView::Html(value) + "\"" + (value == selected ? " selected" : "") + ">" +
           InstructorView::Html(label.empty() ? value : label) + "</option>";
}

// Relies on admin::UtcText beginning with a date of ten characters, as in "2024-05-06".
std::string DateOf(std::int64_t ms) { return admin::UtcText(ms).substr(0, 10); }

}  // namespace

InstructorView::InstructorView(Store& store, SignIn& signIn, const TopTen& topTen, Metrics& metrics,
                               const TrustedProxies& proxies, std::chrono::seconds idle, const std::string& contentDir,
                               int threads)
    : store_(store), signIn_(signIn), topTen_(topTen), metrics_(metrics), proxies_(proxies), idle_(idle) {
    // An empty directory leaves `content_` with the root it was constructed with.
    if (!contentDir.empty()) content_.SetRoot(contentDir);
    // Has to come before the threads start, as they call Random and TokenHash. sodium_init returns
    // 1 when the library was already initialised, so only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    // Started last, when the members set above are ready for use. `threads` must be at least 1, or
    // queued requests would find no worker.
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

InstructorView::~InstructorView() { Stop(); }

// May be called more than once, as the destructor calls it too: threads already joined are no
// longer joinable and are passed over. It must not run on one of the workers, since a thread
// cannot join itself.
void InstructorView::Stop() {
    {
        // The flag is set under the mutex so that a worker cannot test it, find it false and go to
        // sleep just after the wake-up was sent.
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
            // The wait ends with an empty queue only when stopping, so jobs accepted before Stop
            // are still carried out and their visitors answered.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the mutex released, so a slow page does not keep Handle from queueing or other
        // workers from taking jobs.
        job();
    }
}

// The compact form PointsOf reads back, one JSON object from item key to points. An attempt
// without items gives "{}" rather than an empty string; PointsOf takes an empty string to mean
// that nothing was kept and works the points out from the log.
std::string InstructorView::ItemPoints(const ward::AttemptLog& log) {
    // Made an object explicitly, because a default JSON value is null and would be written as
    // "null" when there are no items.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();  // in the order they came
    for (auto& item : ward::DebriefReport::Items({}, log)) out[item.key] = item.points;
    return out.dump();
}

// Escapes text for element content and for attribute values in either kind of quotes. Apply it
// once per value: a second pass would turn "&lt;" into "&amp;lt;", which the browser shows as
// "&lt;".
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

// Milliseconds since the Unix epoch, the unit in which session times and the idle limit are handed
// to the store.
std::int64_t InstructorView::Now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void InstructorView::Handle(const WebRequest& request, Respond respond) {
    // The sign-in page links to the sheet as well, so it is served before any session check, and
    // without taking a place in the queue.
    if (request.target == "/instructor/style.css") {
        // Put together once, on the first request for it; Page then gets a copy for each answer.
        static const std::string style = kStyle + Widths();
        WebResponse r = Page(200, style);
        r.contentType = "text/css; charset=utf-8";
        return respond(std::move(r));
    }
    // The request is copied because the caller's object need not live until a worker gets to it.
    // Sharing the pair also keeps `respond` at hand for the 503 below when the job is not queued.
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
    // Reached when 256 jobs are waiting or Stop has begun. The mutex is already released here, so
    // sending the answer does not hold up the workers.
    shared->second(Page(503, "busy, try again in a moment\n"));
}

// Runs on a worker. The order of the checks counts: sign-in must work without a session, sign-out
// takes only POST, and the pages after it take only GET or HEAD and a signed-in visitor.
void InstructorView::Serve(const WebRequest& request, Respond respond) {
    std::string_view path(request.target);
    // Without a "?" find gives npos and the whole target is the path. The view points into
    // `request`, which the queued job keeps alive.
    path = path.substr(0, path.find('?'));
    bool get = request.method == "GET" || request.method == "HEAD", post = request.method == "POST";
    try {
        if (path == "/instructor/signin") {
            if (post) return SignInPost(request, std::move(respond));
            if (get) return respond(SignInPage({}, 200));
            return respond(Page(405, "use GET or POST\n"));
        }
        // Looked up once for every path below. The lookup also touches the session, so any such
        // request counts as activity against the idle limit.
        auto visitor = SignedIn(request);
        if (path == "/instructor/signout") {
            if (!post) return respond(Page(405, "use POST\n"));
            auto form = FormDecoder::Decode(request.body);
            const std::string* csrf = form.Find("csrf");
            // A visitor without a session gets the same refusal as one with a wrong token, and the
            // session is then left as it was.
            if (!visitor || !csrf || !SameSecret(*csrf, visitor->session.csrf))
                return respond(Page(403, Document("Refused", "", "<p class=\"error\">This form has expired. "
                                                                 "<a href=\"/instructor/results\">Back</a></p>")));
            // Removing the stored session is what ends it; clearing the cookie only tidies the
            // browser, and a copy of the token kept elsewhere finds no session any more.
            store_.RemoveSession(visitor->tokenHash);
            return respond(Redirect("/instructor/signin", SetCookie(kSessionCookie, "", true)));
        }
        if (!get) return respond(Page(405, "use GET\n"));
        // Comes before the paths are compared, so a visitor who is not signed in is sent to the
        // sign-in page for unknown paths too and does not learn which ones exist.
        if (!visitor) return respond(Redirect("/instructor/signin"));
        if (path == "/instructor" || path == "/instructor/") return respond(Redirect("/instructor/results"));
        if (path == "/instructor/results") return respond(Results(*visitor, Query(request.target)));
        if (path == "/instructor/results.csv") return respond(Csv(Query(request.target)));
        if (path == "/instructor/top10") return respond(TopTenPage(*visitor));
        if (path == "/instructor/items") return respond(ItemsPage(*visitor, Query(request.target)));
        if (path == "/instructor/attempt") return respond(AttemptPage(*visitor, Query(request.target)));
        return respond(Page(404, Document("Not found", Header(visitor->session.email, visitor->session.csrf),
                                          "<p>There is no such page.</p>")));
    } catch (const std::exception& e) {
        // The exception's text goes to the log only; the visitor gets a general message.
        LogLine("{\"event\":\"instructor_view_failed\",\"reason\":" + JsonString(e.what()) + "}");
        respond(Page(503, Document("Not available", "", "<p class=\"error\">The results are not available just now. "
                                                        "Please try again in a moment.</p>")));
    }
}

// Gives the visitor only when the cookie, the stored session and the account all hold. The account
// is read again on every request, so taking away the instructor role works on the next click
// instead of at the next sign-in.
std::optional<InstructorView::Visitor> InstructorView::SignedIn(const WebRequest& request) {
    std::string token = CookieValue(request.cookie, kSessionCookie);
    // Tokens made by SignInPost have 43 characters, so anything beyond 128 is not one of them and
    // is dropped without hashing or a store lookup.
    if (token.empty() || token.size() > 128) return std::nullopt;
    Visitor v{TokenHash(token), {}};
    std::int64_t now = Now();
    // The last argument is the oldest time still accepted: now less the idle time in milliseconds.
    // An idle time of 30 minutes puts it 1,800,000 ms back.
    auto session = store_.TouchSession(v.tokenHash, now, now - std::chrono::milliseconds(idle_).count());
    if (!session) return std::nullopt;
    // The account may have been disabled, removed or made a student since.
    auto account = store_.FindAccount(session->email);
    // The session is deleted as well as refused, so it does not come back to life if the account
    // is later enabled again.
    if (!account || account->disabled || account->role != "instructor") {
        store_.RemoveSession(v.tokenHash);
        return std::nullopt;
    }
    v.session = std::move(*session);
    return v;
}

// Every showing makes a new token and puts it both in the hidden field and in the sign-in cookie;
// SignInPost accepts the form only when the two agree. Another site can make a browser send a
// form, but cannot read this value to fill in the field.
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

// Checks the form on the worker, then hands the password to SignIn and returns without waiting.
// The reply comes from the callback if the check was queued, or from the last line if it was not.
void InstructorView::SignInPost(const WebRequest& request, Respond respond) {
    auto form = FormDecoder::Decode(request.body);
    const std::string *csrf = form.Find("csrf"), *email = form.Find("email"), *password = form.Find("password");
    if (!form.error.empty()) return respond(SignInPage("The form does not read. Please try again.", 400));
    if (!csrf || !SameSecret(*csrf, CookieValue(request.cookie, kSignInCookie)))
        return respond(SignInPage("This form has expired. Please sign in again.", 403));
    if (!email || !password) return respond(SignInPage("Please give your e-mail address and password.", 400));
    // Shared because both the callback and the "busy" answer below need it, and only one of them
    // is to use it.
    auto shared = std::make_shared<Respond>(std::move(respond));
    std::string client = proxies_.ClientAddress(request.remote, request.forwardedFor);
    // The session is stored under the normalised address, and that is what SignedIn later uses to
    // find the account.
    std::string who = SignIn::NormalizeEmail(*email);
    // `shared` and `who` are captured by value because this function may have returned when the
    // callback runs. It also holds `this`, so the view has to outlive checks still under way.
    bool queued = signIn_.Check(*email, *password, std::move(client), [this, shared, who](const SignIn::Outcome& o) {
        metrics_.SignedIn(o.kind);
        if (!o.ok) return (*shared)(SignInPage(o.error, 403));
        if (o.role != "instructor")
            return (*shared)(SignInPage("Only instructors' accounts can sign in to the results view.", 403));
        // Exceptions are caught here because the callback is outside the try block in Serve when
        // it runs later.
        try {
            std::string token = Random(32);
            // Stored before the redirect is sent, since the browser's next request already looks
            // for the session. The second random value is the session's own form token, separate
            // from the one in the cookie.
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

// Fills `f` and `page` from a query; shared by Results, Csv and ItemsPage. On false, `error` has a
// message and `f` may be partly filled. The message can repeat what the visitor typed, so callers
// must escape it or send it as plain text. Unknown fields are ignored, and of a repeated one the
// last non-empty value counts.
bool InstructorView::ReadFilter(const std::string& query, RecordFilter& f, int& page, std::string& error) {
    auto form = FormDecoder::Decode(query);
    if (!form.error.empty()) {
        error = "The filter does not read.";
        return false;
    }
    page = 1;
    for (auto& [k, v] : form.fields) {
        // A GET form sends its blank inputs too, so an empty value means "no filter" and not a
        // search for an empty text.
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
            // The day's length added for "to" is 86,400,000 ms, which moves the limit from the
            // given date to the same time on the next day.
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
            // `*end` is non-zero when something other than digits follows, as in "2x". The upper
            // limit also catches numbers too large for strtol, which returns the largest long for
            // them, and keeps the cast to int within range.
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
    // The outcome is acted on only after the filter form is built, so a page reporting an error
    // still shows the visitor's entries for correction.
    bool ok = ReadFilter(query, f, page, error);
    auto form = FormDecoder::Decode(query);
    // The text as typed, used to fill the form again; empty when the field is absent or the query
    // could not be decoded.
    auto value = [&](const char* name) {
        const std::string* s = form.error.empty() ? form.Find(name) : nullptr;
        return s ? *s : std::string();
    };
    std::string main = "<h1>Results</h1><form class=\"filter\" method=\"get\" action=\"/instructor/results\">";
    main += "<label>Scenario<select name=\"scenario\" id=\"scenario\">" + Option("", value("scenario"), "all");
    for (auto& t : TopTen::Types()) main += Option(admin::Scenario(t), value("scenario"));
    main += "</select></label><label>Group<select name=\"group\" id=\"group\">" + Option("", value("group"), "all");
    // Offers T01 to T20; the extra zero below ten keeps all names at two digits, so 9 gives "T09"
    // and 10 gives "T10".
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
    // Division rounded up, with at least one page so that an empty result reads "Page 1 of 1". If
    // PageSize were 50, 101 records would give (101 + 49) / 50 = 3.
    std::int64_t pages = std::max<std::int64_t>(1, (count + PageSize - 1) / PageSize);
    // The cast makes the product 64 bits wide, as `page` may be as high as 1,000,000. Pages count
    // from 1, so page 1 starts at offset 0.
    auto rows = store_.FindRecords(f, static_cast<std::int64_t>(page - 1) * PageSize, PageSize);
    // Passes the visitor's own query on, so the download applies the same filter. Csv checks a
    // page number in it but does not use it.
    std::string csvLink = "/instructor/results.csv" + (query.empty() ? std::string() : "?" + Html(query));
    main += "<p><span id=\"count\">" + std::to_string(count) + "</span> records. <a id=\"csv\" href=\"" + csvLink +
            "\">Download these as CSV</a> &middot; <a id=\"items\" href=\"" + ItemsLink(form) +
            "\">Item analysis</a> &middot; a score opens that attempt's debrief.</p>";
    main += "<table id=\"records\"><thead><tr><th>Saved (UTC)</th><th>Scenario</th><th>Student ID</th><th>Name</th>"
            "<th>Year</th><th>Group</th><th>Score</th></tr></thead><tbody>";
    for (const StoredRecord& r : rows) {
        std::string saved = admin::UtcText(r.createdMs);
        // Works on fixed positions: the separator between date and time at index 10 becomes a
        // space, and the first 16 characters are shown. A text like "2024-05-06T07:08:09Z" gives
        // "2024-05-06 07:08".
        saved[10] = ' ';
        saved.pop_back();
        main += "<tr data-id=\"" + std::to_string(r.id) + "\"><td>" + saved.substr(0, 16) + "</td><td>" +
                Html(admin::Scenario(r.type)) + "</td><td>" + Html(r.studentId) + "</td><td>" + Html(r.studentName) +
                "</td><td>" + Html(r.studentYear) + "</td><td>" + Html(r.tutorialGroup) + "</td><td class=\"n\"><a href=\"/instructor/attempt?id=" +
                std::to_string(r.id) + "\">" + std::to_string(r.score) + " / " + std::to_string(r.totalScore) + "</a></td></tr>";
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
        // Sent as plain text because the message may repeat part of the query, which a browser
        // would otherwise read as HTML.
        WebResponse r = Page(400, error + "\n");
        r.contentType = "text/plain; charset=utf-8";
        return r;
    }
    std::ostringstream out;
    // Starts at offset 0 and passes -1 where Results passes PageSize, so the file is not cut to
    // the page being viewed.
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
        // Counts the rows written, so it is at once the place shown, the limit of ten and the test
        // for an empty table.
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

namespace {

// A scenario's brief and quiz document as the app reads them; no brief (logged) leaves the
// items the attempts name, without their texts.
struct ScenarioDocs {
    std::optional<ward::ScenarioBrief> brief;
    std::optional<ward::DocDict> quiz;
    // Lets callers use a brief without testing for one: the shared empty brief stands in when none
    // was read. The reference may point into this object, so it must not outlive it.
    const ward::ScenarioBrief& Brief() const {
        static const ward::ScenarioBrief none;
        return brief ? *brief : none;
    }
};

// Called for each item analysis or attempt page. Either document may be absent: a missing brief is
// logged, while a missing quiz just leaves `quiz` empty, and the pages then pass a null pointer
// for it.
ScenarioDocs ReadDocs(const engine::Resources& content, const std::string& scenario) {
    ScenarioDocs d;
    if (auto doc = ward::DocumentReader::XmlToDictionary(content, ward::ScenarioBrief::ResourcePath(scenario)))
        d.brief = ward::ScenarioBrief::Read(*doc);
    if (!d.brief)
        LogLine("{\"event\":\"scenario_documents_missing\",\"scenario\":" + JsonString(scenario) + ",\"content\":" +
                JsonString(content.Root().string()) + "}");
    d.quiz = ward::DocumentReader::XmlToDictionary(content, "XML/" + scenario + "_Quiz");
    return d;
}

// The log of a stored attempt, or nothing (and `error`) when it does not read: rows stored before
// the page checked what it keeps.
std::optional<ward::AttemptLog> LogOf(const StoredAttempt& a, std::string& reflection, std::string& error) {
    // With exceptions switched off, text that is not JSON gives a discarded value, which the next
    // line turns into an ordinary error.
    auto j = nlohmann::json::parse(a.body, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("log")) {
        error = "not an object with a \"log\"";
        return std::nullopt;
    }
    // A reflection that is absent or not a string leaves the caller's text unchanged and does not
    // reject the attempt.
    if (j.contains("reflection") && j["reflection"].is_string()) reflection = j["reflection"].get<std::string>();
    return ward::AttemptLog::FromJson(j["log"], &error);
}

// The points of each item an attempt shows: kept with it, or worked out from its log.
std::optional<std::vector<std::pair<std::string, int>>> PointsOf(const StoredAttempt& a) {
    std::vector<std::pair<std::string, int>> out;
    // No kept points: they are worked out from the log by the same call that ItemPoints uses, so
    // both ways give the same figures.
    if (a.itemPoints.empty()) {
        std::string reflection, why;
        auto log = LogOf(a, reflection, why);
        if (!log) return std::nullopt;
        for (auto& item : ward::DebriefReport::Items({}, *log)) out.emplace_back(item.key, item.points);
        return out;
    }
    auto j = nlohmann::ordered_json::parse(a.itemPoints, nullptr, false);
    // Also catches text that is not JSON, as a discarded value is not an object.
    if (!j.is_object()) return std::nullopt;
    for (auto& [key, points] : j.items()) {
        // One value that is not a whole number rejects the attempt altogether, so ItemsPage counts
        // it as unread instead of using half of it.
        if (!points.is_number_integer()) return std::nullopt;
        out.emplace_back(key, points.get<int>());
    }
    return out;
}

// Falls back to the key when there is no question text: a quiz item with key 4 and no question
// gives "Quiz 4: 4". The result is not escaped; both callers put it through Html.
std::string ItemLabel(const ward::DebriefReport::Item& item) {
    std::string what = item.exercise ? "Exercise" : "Quiz " + item.key;
    return what + ": " + (item.question.empty() ? item.key : item.question);
}

}  // namespace

WebResponse InstructorView::ItemsPage(const Visitor& v, const std::string& query) {
    RecordFilter f;
    int page = 1;
    std::string error;
    bool ok = ReadFilter(query, f, page, error);
    auto form = FormDecoder::Decode(query);
    auto value = [&](const char* name) {
        const std::string* s = form.error.empty() ? form.Find(name) : nullptr;
        return s ? *s : std::string();
    };
    // The analysis covers one scenario at a time, as items differ between them, so a query without
    // one gets the first type.
    if (ok && f.type.empty()) f.type = TopTen::Types().front();
    std::string scenario = admin::Scenario(f.type.empty() ? TopTen::Types().front() : f.type);
    std::string main = "<h1>Item analysis</h1><form class=\"filter\" method=\"get\" action=\"/instructor/items\">";
    main += "<label>Scenario<select name=\"scenario\" id=\"scenario\">";
    for (auto& t : TopTen::Types()) main += Option(admin::Scenario(t), scenario);
    main += "</select></label><label>Group<select name=\"group\" id=\"group\">" + Option("", value("group"), "all");
    for (int g = 1; g <= 20; ++g) main += Option((g < 10 ? "T0" : "T") + std::to_string(g), value("group"));
    main += "</select></label><label>From<input type=\"date\" name=\"from\" id=\"from\" value=\"" + Html(value("from")) +
            "\"></label><label>To<input type=\"date\" name=\"to\" id=\"to\" value=\"" + Html(value("to")) +
            "\"></label><button type=\"submit\" id=\"apply\">Show</button></form>";
    if (!ok) {
        main += "<p class=\"error\" id=\"error\">" + Html(error) + "</p>";
        return Page(400, Document("Item analysis", Header(v.session.email, v.session.csrf), main));
    }

    ScenarioDocs docs = ReadDocs(content_, scenario);
    struct Share {
        ward::DebriefReport::Item item;  // the first seen, for its key and texts
        int first = 0, second = 0, missed = 0;
    };
    std::vector<Share> shares;
    // By key too: a forged log may name thousands of items.
    std::unordered_map<std::string, std::size_t> at;
    // Finds the share of a key or appends a new one. emplace leaves an existing entry alone, so
    // the index stays that of the first sight. The reference is good only until the next call,
    // because adding to `shares` may move its elements.
    auto find = [&](const std::string& key) -> Share& {
        auto [it, added] = at.emplace(key, shares.size());
        if (added) shares.emplace_back().item.key = key;
        return shares[it->second];
    };
    // The brief's order first; items only some attempts name follow as they first came.
    for (const auto& key : docs.Brief().Items()) {
        // Puts every item of the brief in the table, even one that no attempt recorded.
        find(key).item.exercise = !ward::ScenarioBrief::IsQuizItem(key);
    }
    int attempts = 0, unread = 0;
    for (const StoredAttempt& a : store_.ItemPointsOf(f)) {
        auto points = PointsOf(a);
        if (!points) {
            // Left out of `attempts` too, so an unreadable attempt does not count as one that
            // missed everything.
            ++unread;
            continue;
        }
        // The whole that the shares are measured against. With 5 attempts, 2 right at the first
        // try and 1 at the second, 2 are missed, whether those attempts scored otherwise or did
        // not show the item.
        ++attempts;
        for (auto& [key, earned] : *points) {
            Share& s = find(key);
            s.item.exercise = !ward::ScenarioBrief::IsQuizItem(key);
            // As the try rule scores it: all the points at the first try, some at the second.
            (earned == ward::TryRule::kOffered                                  ? s.first
             : earned == ward::TryRule::kOffered - ward::TryRule::kCostOfWrongTry ? s.second
                                                                                  : s.missed)++;
        }
    }
    // An item of the brief an attempt did not show is missed in it.
    for (auto& s : shares) s.missed = attempts - s.first - s.second;
    if (unread)
        LogLine("{\"event\":\"attempts_unread\",\"scenario\":" + JsonString(scenario) + ",\"count\":" +
                std::to_string(unread) + "}");

    main += "<p><span id=\"attempts\">" + std::to_string(attempts) + "</span> attempts of " + Html(scenario) +
            (docs.brief ? " (" + Html(docs.brief->title) + ")" : std::string()) +
            ". Each bar: <span class=\"key\"><span class=\"first\"></span>right at the first try"
            "<span class=\"second\"></span>at the second<span class=\"missed\"></span>missed</span>"
            " (an item an attempt did not reach counts as missed).</p>";
    if (unread) main += "<p class=\"error\">" + std::to_string(unread) + " stored attempts do not read and are left out.</p>";
    main += "<table id=\"item-shares\"><thead><tr><th>Item</th><th>Shares</th><th>First</th><th>Second</th><th>Missed</th>"
            "</tr></thead><tbody>";
    for (Share& s : shares) {
        // Equals `attempts` for every item after the step above, so zero means there are no
        // attempts; the division below depends on skipping that case.
        int n = s.first + s.second + s.missed;
        if (n == 0) continue;
        // An exercise the brief does not know is shown by its name, without a log line per view.
        if (s.item.exercise && !docs.Brief().FindExercise(s.item.key)) s.item.question = s.item.key;
        else ward::DebriefReport::Describe(s.item, scenario, docs.Brief(), docs.quiz ? &*docs.quiz : nullptr);
        // Rounded on the running sum, so the three widths always fill the bar.
        int w1 = (200 * s.first + n) / (2 * n), w12 = (200 * (s.first + s.second) + n) / (2 * n);
        // With n = 3 and one attempt of each kind, w1 = 203 / 6 = 33 and w12 = 403 / 6 = 67, so
        // the widths are 33, 34 and 33. Rounding each share alone would give 33 three times and
        // leave a gap of one percent.
        int widths[] = {w1, w12 - w1, 100 - w12};
        auto cell = [&](int count, int percent) {
            return "<td class=\"n\">" + std::to_string(percent) + "% (" + std::to_string(count) + ")</td>";
        };
        main += "<tr data-item=\"" + Html(s.item.key) + "\" data-first=\"" + std::to_string(s.first) + "\" data-second=\"" +
                std::to_string(s.second) + "\" data-missed=\"" + std::to_string(s.missed) + "\"><td>" + Html(ItemLabel(s.item)) +
                "</td><td><div class=\"bar\"><span class=\"first w" + std::to_string(widths[0]) +
                "\"></span><span class=\"second w" + std::to_string(widths[1]) + "\"></span><span class=\"missed w" +
                std::to_string(widths[2]) + "\"></span></div></td>" + cell(s.first, widths[0]) + cell(s.second, widths[1]) +
                cell(s.missed, widths[2]) + "</tr>";
    }
    if (attempts == 0) main += "<tr><td colspan=\"5\">No attempts of these records yet.</td></tr>";
    main += "</tbody></table>";
    return Page(200, Document("Item analysis", Header(v.session.email, v.session.csrf), main));
}

WebResponse InstructorView::AttemptPage(const Visitor& v, const std::string& query) {
    auto form = FormDecoder::Decode(query);
    const std::string* idText = form.error.empty() ? form.Find("id") : nullptr;
    // Zero stands for "no usable id": a missing, empty, overlong or non-numeric text keeps it, and
    // ends in the same 404 as an unknown record.
    std::int64_t id = 0;
    // Eighteen digits fit a 64-bit number, so stoll cannot throw for being out of range. Allowing
    // digits only rules out signs and spaces, which stoll would accept.
    if (idText && !idText->empty() && idText->size() <= 18 && idText->find_first_not_of("0123456789") == std::string::npos)
        id = std::stoll(*idText);
    auto record = id > 0 ? store_.FindRecord(id) : std::nullopt;
    std::string header = Header(v.session.email, v.session.csrf);
    if (!record)
        return Page(404, Document("Not found", header, "<p class=\"error\" id=\"error\">There is no such record. "
                                                       "<a href=\"/instructor/results\">Back to the results</a></p>"));
    std::string scenario = admin::Scenario(record->type);
    std::string saved = admin::UtcText(record->createdMs);
    // Built first because every outcome below shows it; the heading is put in front later, when it
    // is known whether the debrief supplies a title.
    std::string main = "<p class=\"who\" id=\"who\">" + Html(record->studentName) + " (" + Html(record->studentId) + "), year " +
                       Html(record->studentYear) + ", group " + Html(record->tutorialGroup) + ": " + Html(scenario) +
                       ", saved " + Html(saved.substr(0, 10) + " " + saved.substr(11, 5)) + " UTC, score " +
                       std::to_string(record->score) + " / " + std::to_string(record->totalScore) + ".</p>";
    auto attempt = store_.AttemptOf(id);
    // Answered with 200, since the record exists and its own line can still be shown.
    if (!attempt) {
        main = "<h1>" + Html(scenario) + "</h1>" + main +
               "<p id=\"no-attempt\">No attempt came with this record (it was sent by an app from before the debrief, or "
               "its attempt did not arrive).</p>";
        return Page(200, Document("Attempt", header, main));
    }
    std::string reflection, why;
    auto log = LogOf(*attempt, reflection, why);
    if (!log) {
        // The reason is logged with the record's number, while the page says only that the attempt
        // does not read.
        LogLine("{\"event\":\"attempt_unread\",\"record\":" + std::to_string(id) + ",\"reason\":" + JsonString(why) + "}");
        main = "<h1>" + Html(scenario) + "</h1>" + main +
               "<p class=\"error\" id=\"error\">The attempt stored with this record does not read.</p>";
        return Page(200, Document("Attempt", header, main));
    }
    ScenarioDocs docs = ReadDocs(content_, scenario);
    ward::DebriefReport r = ward::DebriefReport::Build(scenario, docs.Brief(), docs.quiz ? &*docs.quiz : nullptr, *log);
    // The reflection is stored beside the log, not in it, so Build has not seen it and it is added
    // here.
    r.reflection = reflection;
    // Log times are shown as time since the attempt began.
    auto at = [&](double time) { return ward::DebriefReport::FormatDuration(time - r.startTime); };

    main = "<h1>" + Html(r.title.empty() ? scenario : r.title) + "</h1>" + main;
    // These points come from the debrief built from the log, whereas the score in the line above
    // is the one stored with the record.
    main += "<p>Debrief score <strong id=\"points\">" + std::to_string(r.points) + " of " + std::to_string(r.offered) +
            "</strong>, time taken " + Html(ward::DebriefReport::FormatDuration(r.timeTaken())) + ".</p>";
    if (!r.sections.empty()) {
        main += "<table id=\"sections\"><thead><tr><th>Section</th><th>Points</th></tr></thead><tbody>";
        for (auto& s : r.sections)
            main += "<tr><td>" + Html(s.title) + "</td><td class=\"n\">" + std::to_string(s.points) + " of " +
                    std::to_string(s.offered) + "</td></tr>";
        main += "</tbody></table>";
    }
    main += "<h2>Quizzes and exercises</h2><ol class=\"items\" id=\"items\">";
    for (auto& i : r.items) {
        main += "<li data-item=\"" + Html(i.key) + "\"><h3>" + Html(ItemLabel(i)) + "</h3>";
        // The right answer and the reason follow for such an item as well, so the page covers
        // items the student never got to.
        if (!i.reached) main += "<p class=\"notreached\">Not reached</p>";
        if (!i.tries.empty()) {
            main += "<ul class=\"tries\">";
            for (auto& t : i.tries)
                main += std::string("<li class=\"") + (t.correct ? "right" : "wrong") + "\">Try " + std::to_string(t.number) +
                        ": " + (t.correct ? "right" : "wrong") + ", at " + Html(at(t.time)) + "</li>";
            main += "</ul>";
        }
        main += "<p><b>Right answer:</b> " + Html(i.rightAnswer) + "</p><p><b>Why:</b> " + Html(i.rationale) +
                "</p><p>Points: " + std::to_string(i.points) + " of " + std::to_string(i.offered) + "</p></li>";
    }
    main += "</ol>";
    // Sections, key actions and sources are left out with their headings when they have no
    // entries.
    if (!r.keyActions.empty()) {
        main += "<h2>Key actions</h2><ol class=\"timeline\" id=\"timeline\">";
        for (auto& k : r.keyActions)
            main += k.done ? "<li class=\"done\">" + Html(k.name) + ": at " + Html(at(k.time)) + "</li>"
                           : "<li class=\"missed\">" + Html(k.name) + ": missed</li>";
        main += "</ol>";
    }
    if (!r.sources.empty()) {
        main += "<h2>Sources</h2><ul>";
        for (auto& s : r.sources) main += "<li>" + Html(s) + "</li>";
        main += "</ul>";
    }
    main += "<h2>Reflection</h2><p>" + Html(r.reflectionQuestion) + "</p>";
    // The style sheet's pre-wrap on this class keeps the student's line breaks, so the text needs
    // escaping but no added markup.
    main += r.reflection.empty() ? std::string("<p id=\"reflection\">No reflection was written.</p>")
                                 : "<div class=\"reflection\" id=\"reflection\">" + Html(r.reflection) + "</div>";
    return Page(200, Document("Attempt", header, main));
}

}  // namespace courseware
