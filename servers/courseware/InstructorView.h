#pragma once
// The instructors' results view under /instructor/: sign-in, every saved record (filtered,
// paged, as CSV), the item analysis of a scenario's attempts, one attempt's debrief, the top ten. Server-rendered HTML, no script, nothing loaded from elsewhere.
// Only accounts with the instructor role sign in, through the same Argon2id check and slowing
// as the app's sign-in. A session is a random token in an HttpOnly, Secure, SameSite=Strict
// cookie; the database keeps only its hash (so every instance sees it, and a copy of the
// database signs nobody in), and it ends after `idle` without a request or at sign-out. Every
// form that changes something carries the session's CSRF token; filters are GET forms and carry
// none, so no token ever stands in a URL or the access log. The pages read the database on
// threads of their own, never on the network threads.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Resources.h"
#include "game/flow/AttemptLog.h"
#include "servers/courseware/HttpsServer.h"
#include "servers/courseware/Metrics.h"
#include "servers/courseware/SignIn.h"
#include "servers/courseware/Store.h"
#include "servers/courseware/TopTen.h"
#include "servers/courseware/TrustedProxies.h"

namespace courseware {

class InstructorView {
public:
    static constexpr std::string_view Prefix = "/instructor";
    static constexpr int PageSize = 50;

    // `contentDir`: the scenarios' documents (empty: WARDSIM_CONTENT_DIR, else the build's).
    InstructorView(Store& store, SignIn& signIn, const TopTen& topTen, Metrics& metrics,
                   const TrustedProxies& proxies, std::chrono::seconds idle, const std::string& contentDir = {},
                   int threads = 2);
    ~InstructorView();

    // A request whose path starts with Prefix; answered from the view's threads.
    void Handle(const WebRequest& request, Respond respond);
    // Answers what is queued and ends the threads.
    void Stop();

    // The filter of the results page from its query; false (and `error` for the page) when a
    // value does not read.
    static bool ReadFilter(const std::string& query, RecordFilter& filter, int& page, std::string& error);
    static std::string Html(std::string_view text);  // escaped for text and attribute values
    static std::string TokenHash(const std::string& token);  // what the store keeps of a session's token
    // What the item analysis needs of an attempt, kept with it (StoredAttempt::itemPoints): each
    // item it shows, with the points the debrief gives it.
    static std::string ItemPoints(const ward::AttemptLog& log);

private:
    struct Visitor {
        std::string tokenHash;
        WebSession session;
    };
    void Run();
    void Serve(const WebRequest& request, Respond respond);
    std::optional<Visitor> SignedIn(const WebRequest& request);
    void SignInPost(const WebRequest& request, Respond respond);
    WebResponse SignInPage(const std::string& error, int status);
    WebResponse Results(const Visitor& v, const std::string& query);
    WebResponse Csv(const std::string& query);
    WebResponse TopTenPage(const Visitor& v);
    WebResponse ItemsPage(const Visitor& v, const std::string& query);
    WebResponse AttemptPage(const Visitor& v, const std::string& query);
    std::int64_t Now() const;

    Store& store_;
    SignIn& signIn_;
    const TopTen& topTen_;
    Metrics& metrics_;
    const TrustedProxies& proxies_;
    std::chrono::seconds idle_;
    engine::Resources content_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace courseware
