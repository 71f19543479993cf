#pragma once
// One HTTP request of the HttpClient. A routine waits for it with co_await WaitFor{*request};
// everything below is read on the main thread once IsDone() is true.
#include <memory>
#include <string>

#include "engine/time/Routine.h"

namespace engine {

class HttpRequest : public Pending {
public:
    bool IsDone() const override { return done_; }

    // Not completed (no connection, refused certificate, time limit) or an error status (400+).
    bool failed() const { return failed_; }
    long status() const { return status_; }  // 0 when no reply came
    const std::string& body() const { return body_; }
    // What went wrong, as the platform says it: the transport's message or the status line.
    const std::string& error() const { return error_; }
    const std::string& url() const { return url_; }

    // A request that never started (refused before sending) is done and failed at once.
    static std::shared_ptr<HttpRequest> Failed(std::string url, std::string error);
    // A request answered without the network (tests, replies made locally).
    static std::shared_ptr<HttpRequest> Answered(std::string url, long status, std::string body);

private:
    friend class HttpClient;
    std::string url_;
    std::string requestBody_;
    std::string body_;
    std::string statusLine_;
    std::string error_;
    long status_ = 0;
    bool failed_ = false;
    bool done_ = false;
    bool tooLarge_ = false;
    std::string caFile_;  // the CA setting it was started under (read when connecting)
    void* easy_ = nullptr;
    void* multi_ = nullptr;  // the client's connection pool for that CA setting
    void* headers_ = nullptr;
    char errorBuffer_[256] = {};
};

}  // namespace engine
