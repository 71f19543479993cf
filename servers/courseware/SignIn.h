#pragma once
// Sign-in against the server's own accounts. Argon2id hashes (libsodium, interactive limits) are
// checked on a small pool of threads, never on the network threads. An unknown e-mail address
// is checked against a dummy hash, so the answer takes as long and says the same. Failed
// attempts are slowed per account and per client address: after a few, further attempts are
// refused without a check until a waiting time has passed, doubling with each failure.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "servers/courseware/Store.h"

namespace courseware {

class SignIn {
public:
    struct Outcome {
        bool ok = false;
        std::string familyName;  // when ok
        std::string error;       // the message for the student otherwise
    };
    using Done = std::function<void(const Outcome&)>;

    static constexpr int FreeFailures = 5;  // before waiting starts
    static constexpr const char* WrongCredentials = "The e-mail address or the password is not correct.";
    static constexpr const char* TooManyAttempts = "Too many failed sign-ins. Please wait a few minutes and try again.";

    SignIn(Store& store, int threads);
    ~SignIn();

    // Queues a check; `done` runs on a pool thread. False when the queue is full or stopping.
    bool Check(std::string email, std::string password, std::string address, Done done);
    void Stop();

    static std::string Hash(const std::string& password);  // throws std::runtime_error (out of memory)
    static std::string NormalizeEmail(std::string email);   // trimmed, lower case

private:
    struct Job {
        std::string email, password, address;
        Done done;
    };
    struct Failures {
        int count = 0;
        std::chrono::steady_clock::time_point last;
    };
    void Run();
    Outcome Verify(Job& job);
    bool Throttled(const std::string& key, std::chrono::steady_clock::time_point now);
    void Failed(const std::string& key, std::chrono::steady_clock::time_point now);

    Store& store_;
    std::string dummyHash_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::map<std::string, Failures> failures_;  // "e:" + email, "a:" + address
    std::vector<std::thread> threads_;
};

}  // namespace courseware
