#pragma once
// Sign-in against the server's own accounts. Argon2id hashes (libsodium, interactive limits) are
// checked on a small pool of threads, never on the network threads. An unknown e-mail address
// is checked against a dummy hash, so the answer takes as long and says the same. Failed
// attempts are slowed per (account, client address) and per account: after a few, further
// attempts are refused without a check until a waiting time has passed, doubling with each
// failure, and a success clears the account's count. Students of a class often share one
// address (a school router), so the address alone is limited only against spraying, at a level
// typing mistakes do not reach.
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

struct SignInLimits {
    int freeFailures = 5;          // per account and address, before waiting starts
    int accountFreeFailures = 20;  // per account, from all addresses together
    int addressFailures = 100;     // per address within addressWindow; then refused until it ends
    std::chrono::seconds addressWindow{600};
};

class SignIn {
public:
    enum class Kind { Ok, Wrong, Throttled, Disabled, Unavailable };
    struct Outcome {
        bool ok = false;
        std::string familyName;  // when ok
        std::string error;       // the message for the student otherwise
        Kind kind = Kind::Wrong;
        std::string role;  // when ok: "student" or "instructor"
    };
    using Limits = SignInLimits;
    using Done = std::function<void(const Outcome&)>;

    static constexpr const char* WrongCredentials = "The e-mail address or the password is not correct.";
    static constexpr const char* TooManyAttempts = "Too many failed sign-ins. Please wait a few minutes and try again.";
    static constexpr const char* AccountDisabled = "This account is disabled. Please ask your institution.";

    SignIn(Store& store, int threads, Limits limits = {});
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
        std::chrono::steady_clock::time_point first, last;
    };
    using Clock = std::chrono::steady_clock;
    void Run();
    Outcome Verify(Job& job);
    bool Slowed(const std::string& key, int freeFailures, Clock::time_point now);
    bool AddressBlocked(const std::string& key, Clock::time_point now);
    void Failed(const std::string& key, Clock::time_point now);

    Store& store_;
    Limits limits_;
    std::string dummyHash_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::map<std::string, Failures> failures_;  // "p:" email NUL address, "e:" email, "a:" address
    std::vector<std::thread> threads_;
};

}  // namespace courseware
