#pragma once
// HTTP(S) requests that never block a frame: libcurl multi, pumped once per frame as a ticker,
// so a waiting routine resumes on the main thread in the frame after its request ends.
//   auto req = engine.Service<HttpClient>().Post(url, body);
//   co_await WaitFor{*req};   // keep the shared_ptr in a local (see Routine.h)
// Certificates are always verified (chain, host name, dates). Settings (Platform): caFile adds a
// trusted CA to the system's, requestTimeoutSeconds ends a request with a failure. Connections
// are kept for reuse per CA setting: one verified under a CA is never reused once it is not trusted.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class HttpClient : public Ticker {
public:
    // Replies longer than this fail rather than fill memory.
    static constexpr std::size_t MaxReplyBytes = 4 << 20;

    explicit HttpClient(Engine& engine);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpRequest> Get(const std::string& url);
    std::shared_ptr<HttpRequest> Post(const std::string& url, std::string body,
                                      const std::string& contentType = "application/x-www-form-urlencoded");

    // The frame's pump: moves transfers on and finishes those that ended.
    void Advance(const Clock& clock) override;
    void Pump();
    // For command-line tools between frames: sleeps until there is work or `maxMs` passed.
    void Wait(int maxMs);
    std::size_t Active() const { return active_.size(); }

private:
    // A libcurl multi handle and so a connection cache of its own, for one CA setting.
    struct Pool {
        std::string caFile;
        void* multi = nullptr;
    };

    std::shared_ptr<HttpRequest> Start(const std::string& url, std::string* body, const std::string& contentType);
    void* PoolFor(const std::string& caFile);
    void Finish(HttpRequest& r, int curlCode);
    // Closes the pools of other CA settings once their transfers ended.
    void DropIdlePools();

    Engine& engine_;
    std::vector<Pool> pools_;
    std::vector<std::shared_ptr<HttpRequest>> active_;
};

}  // namespace engine
