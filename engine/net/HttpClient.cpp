/*
 * Runs HTTP requests in the background on libcurl's multi interface, without blocking the caller.
 * Start sets up a transfer and puts it in active_; each Advance pumps the pools, and Finish
 * records the outcome, releases the curl handles and sets done_. active_ shares ownership of a
 * running request, because curl holds raw pointers into it, so a caller may drop its own pointer
 * early. Pools are keyed by CA file, and one that no longer matches the settings goes once its
 * last request has ended.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <mutex>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

std::size_t OnBody(char* data, std::size_t size, std::size_t n, void* user) {
    auto* r = static_cast<std::string*>(user);
    std::size_t bytes = size * n;
    // Checked before appending, so the body never grows past the limit; a reply of exactly
    // MaxReplyBytes still passes. The short return makes curl end with CURLE_WRITE_ERROR, which
    // Finish reports as too large.
    if (r->size() + bytes > HttpClient::MaxReplyBytes) return 0;  // ends the transfer with an error
    r->append(data, bytes);
    return bytes;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t n, void* user) {
    auto* line = static_cast<std::string*>(user);
    std::string_view h(data, size * n);
    // Keep the last status line: after a 100 Continue the final one follows.
    if (h.rfind("HTTP/", 0) == 0) {
        while (!h.empty() && (h.back() == '\r' || h.back() == '\n')) h.remove_suffix(1);
        *line = std::string(h);
    }
    // curl takes any other count as a failure, so ignored header lines are counted as handled too.
    return size * n;
}

// Adds the configured CA to the store curl built from the system's roots.
CURLcode AddCa(CURL*, void* sslCtx, void* user) {
    auto* file = static_cast<const std::string*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslCtx));
    // The error code makes curl fail the connection, so a bad CA file ends the request instead of
    // letting it go on with the system's roots alone.
    if (!store || X509_STORE_load_file(store, file->c_str()) != 1) {
        Log::Error("HttpClient: cannot load the CA file {}", *file);
        return CURLE_SSL_CACERT_BADFILE;
    }
    return CURLE_OK;
}

}  // namespace

// A request that is over before it starts: it never enters active_, and callers see done and
// failed as after a real transfer.
std::shared_ptr<HttpRequest> HttpRequest::Failed(std::string url, std::string error) {
    auto r = std::make_shared<HttpRequest>();
    r->url_ = std::move(url);
    r->error_ = std::move(error);
    r->failed_ = true;
    r->done_ = true;
    return r;
}

// Uses the same rule as Finish: a status from 400 up counts as failed, so 404 gives the error
// "HTTP 404" and still keeps its body.
std::shared_ptr<HttpRequest> HttpRequest::Answered(std::string url, long status, std::string body) {
    auto r = std::make_shared<HttpRequest>();
    r->url_ = std::move(url);
    r->status_ = status;
    r->body_ = std::move(body);
    r->failed_ = status >= 400;
    if (r->failed_) r->error_ = "HTTP " + std::to_string(status);
    r->done_ = true;
    return r;
}

HttpClient::HttpClient(Engine& engine) : engine_(engine) {
    static std::once_flag once;
    // curl's global setup is per process, so further clients skip it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    engine_.AddTicker(this);
}

// Requests still running end as failed, so a holder waiting for done isn't left waiting. Easy
// handles leave their multi handle before either is cleaned up, the order libcurl asks for.
HttpClient::~HttpClient() {
    engine_.RemoveTicker(this);
    for (auto& r : active_) {
        curl_multi_remove_handle(r->multi_, r->easy_);
        curl_easy_cleanup(r->easy_);
        curl_slist_free_all(static_cast<curl_slist*>(r->headers_));
        r->easy_ = nullptr;
        r->error_ = "the client was shut down";
        r->failed_ = r->done_ = true;
    }
    for (auto& p : pools_) curl_multi_cleanup(p.multi);
}

// libcurl reuses a kept connection without asking the CA callback again (it is no part of the
// settings a connection must match), so each CA setting gets a connection cache of its own.
void* HttpClient::PoolFor(const std::string& caFile) {
    for (auto& p : pools_)
        if (p.caFile == caFile) return p.multi;
    CURLM* m = curl_multi_init();
    if (m) pools_.push_back({caFile, m});
    return m;
}

// Keeps the pool for the current CA file, even when idle, for its open connections. Another pool
// goes only when no active request uses it, since its multi handle must outlive its transfers.
void HttpClient::DropIdlePools() {
    const std::string& current = engine_.Service<Platform>().settings().caFile;
    std::erase_if(pools_, [&](Pool& p) {
        if (p.caFile == current) return false;
        for (auto& r : active_)
            if (r->multi_ == p.multi) return false;
        curl_multi_cleanup(p.multi);
        return true;
    });
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url) { return Start(url, nullptr, {}); }

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, std::string body, const std::string& contentType) {
    return Start(url, &body, contentType);
}

std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& url, std::string* body, const std::string& contentType) {
    const Settings& settings = engine_.Service<Platform>().settings();
    auto r = std::make_shared<HttpRequest>();
    r->url_ = url;
    DropIdlePools();
    void* multi = PoolFor(settings.caFile);
    CURL* e = multi ? curl_easy_init() : nullptr;
    if (!e) return HttpRequest::Failed(url, "cannot start a request");
    r->easy_ = e;
    r->multi_ = multi;
    r->caFile_ = settings.caFile;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.requestTimeoutSeconds) * 1000L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    // curl keeps this address and the others into *r until Finish, so the request must neither
    // move nor be freed before then.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &r->body_);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &r->statusLine_);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->errorBuffer_);
    // Lets Pump get from a finished easy handle back to its request.
    curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
    if (!settings.caFile.empty()) {
        curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, AddCa);
        // Points at the request's own copy, so a settings change during the transfer doesn't
        // affect it.
        curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &r->caFile_);
    }
    if (body) {
        // curl doesn't copy POSTFIELDS, so the body is moved into the request before its address
        // is taken. The explicit size lets it contain zero bytes.
        r->requestBody_ = std::move(*body);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r->requestBody_.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->requestBody_.size()));
        curl_slist* h = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
        // An empty Expect header stops curl from sending "Expect: 100-continue" and waiting for
        // the server's go-ahead before the body.
        h = curl_slist_append(h, "Expect:");
        r->headers_ = h;
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, h);
    }
    curl_multi_add_handle(multi, e);
    active_.push_back(r);
    return r;
}

void HttpClient::Advance(const Clock&) { Pump(); }

void HttpClient::Pump() {
    if (active_.empty()) return;
    // Finished requests are collected first and handled after the loop: Finish removes the easy
    // handle, which would invalidate the message curl returned. The raw pointers hold because
    // active_ owns each request until its own Finish.
    std::vector<std::pair<HttpRequest*, int>> ended;
    for (auto& p : pools_) {
        int running = 0;
        curl_multi_perform(p.multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(p.multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            HttpRequest* r = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &r);
            if (r) ended.emplace_back(r, m->data.result);
        }
    }
    for (auto& [r, code] : ended) Finish(*r, code);
    if (!ended.empty()) DropIdlePools();
}

// Order matters here: the status and error text are read while the easy handle exists, the header
// list is freed only after that handle is gone, and done_ is set once the result is complete.
void HttpClient::Finish(HttpRequest& r, int code) {
    auto* e = static_cast<CURL*>(r.easy_);
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &r.status_);
    if (code != CURLE_OK) {
        r.failed_ = true;
        if (code == CURLE_WRITE_ERROR) r.error_ = "the reply is too large";
        else r.error_ = r.errorBuffer_[0] ? r.errorBuffer_ : curl_easy_strerror(static_cast<CURLcode>(code));
        Log::Warn("HttpClient: {} failed: {}", r.url_, r.error_);
    } else if (r.status_ >= 400) {
        r.failed_ = true;
        r.error_ = r.statusLine_.empty() ? "HTTP " + std::to_string(r.status_) : r.statusLine_;
        Log::Warn("HttpClient: {} answered {}", r.url_, r.error_);
    }
    curl_multi_remove_handle(r.multi_, e);
    curl_easy_cleanup(e);
    curl_slist_free_all(static_cast<curl_slist*>(r.headers_));
    r.easy_ = nullptr;
    r.multi_ = nullptr;
    r.headers_ = nullptr;
    r.requestBody_.clear();
    r.done_ = true;
    // Must stay last: active_ may hold the final reference, and then r is destroyed here.
    active_.erase(std::remove_if(active_.begin(), active_.end(), [&](auto& p) { return p.get() == &r; }), active_.end());
}

// Only waits for network activity; the transfers advance at the next Pump. With maxMs 100 and two
// pools each gets up to 50 ms, and the first with activity ends the wait. The size is not zero,
// because an active request keeps its pool.
void HttpClient::Wait(int maxMs) {
    if (active_.empty()) return;
    // Usually one pool; while an old one drains, each waits a share of the time.
    int share = std::max(1, maxMs / static_cast<int>(pools_.size()));
    for (auto& p : pools_) {
        int n = 0;
        curl_multi_poll(p.multi, nullptr, 0, share, &n);
        if (n > 0) return;
    }
}

}  // namespace engine
