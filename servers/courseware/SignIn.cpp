/*
 * Checks passwords on a pool of threads and slows down repeated failures. Check puts a job in a
 * bounded queue, a worker in Run takes it out, and Verify decides the outcome, which goes to the
 * job's callback on that worker. Verify first consults the failure counts, then reads the account
 * and verifies the hash without holding the lock, then locks again to update the counts. One mutex
 * guards the queue, the stop flag and the counts.
 */
#include "servers/courseware/SignIn.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace courseware {
namespace {
constexpr std::size_t kMaxQueue = 256;
// Longer than the longest wait of 300 seconds, so forgetting a failure never cuts a wait short.
constexpr auto kForget = std::chrono::hours(1);

// With 5 free failures, the 5th brings a wait of 1 s, the 6th 2 s, the 13th 256 s, and from the
// 14th on 512 is cut to 300. Capping the shift at 9 keeps a large count from overflowing the int.
std::chrono::seconds Wait(int count, int freeFailures) {
    int over = count - freeFailures;
    if (over < 0) return std::chrono::seconds(0);
    return std::chrono::seconds(std::min(1 << std::min(over, 9), 300));  // 1 s, 2 s, 4 s ... 5 min
}
}  // namespace

std::string SignIn::Hash(const std::string& password) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing");
    // The text holds the salt and the cost settings along with the hash, so verifying needs
    // nothing else.
    return out;
}

std::string SignIn::NormalizeEmail(std::string email) {
    // Taking unsigned char matters: isspace is undefined for negative char values, which bytes
    // beyond ASCII can be.
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    email.erase(email.begin(), std::find_if_not(email.begin(), email.end(), space));
    email.erase(std::find_if_not(email.rbegin(), email.rend(), space).base(), email.end());
    std::transform(email.begin(), email.end(), email.begin(), [](unsigned char c) { return std::tolower(c); });
    return email;
}

SignIn::SignIn(Store& store, int threads, Limits limits) : store_(store), limits_(limits) {
    // Made before the threads start, since they read it without the lock.
    dummyHash_ = Hash("no account has this password");
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Run(); });
}

SignIn::~SignIn() { Stop(); }

bool SignIn::Check(std::string email, std::string password, std::string address, Done done) {
    {
        std::lock_guard lock(mutex_);
        // After false, `done` is never called, so the caller must answer the client itself.
        if (stopping_ || jobs_.size() >= kMaxQueue) return false;
        jobs_.push_back({std::move(email), std::move(password), std::move(address), std::move(done)});
    }
    wake_.notify_one();
    return true;
}

void SignIn::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Waits for the queued jobs as well, so their callbacks still run. It must not be called from
    // a callback, where a thread would join itself.
    for (auto& t : threads_)
        if (t.joinable()) t.join();
}

void SignIn::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            // Reached with an empty queue only when stopping.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Outcome o = Verify(job);
        sodium_memzero(job.password.data(), job.password.size());
        job.done(o);
    }
}

// Needs mutex_ held, as do AddressBlocked and Failed. The wait runs from the latest failure.
bool SignIn::Slowed(const std::string& key, int freeFailures, Clock::time_point now) {
    auto it = failures_.find(key);
    if (it == failures_.end()) return false;
    if (now - it->second.last > kForget) {
        failures_.erase(it);
        return false;
    }
    return now - it->second.last < Wait(it->second.count, freeFailures);
}

bool SignIn::AddressBlocked(const std::string& key, Clock::time_point now) {
    auto it = failures_.find(key);
    if (it == failures_.end()) return false;
    // The window runs from the first failure and does not slide: 100 failures within two minutes
    // block the address until ten minutes after the first.
    if (now - it->second.first > limits_.addressWindow) {
        failures_.erase(it);
        return false;
    }
    return it->second.count >= limits_.addressFailures;
}

void SignIn::Failed(const std::string& key, Clock::time_point now) {
    Failures& f = failures_[key];
    if (f.count == 0) f.first = now;
    ++f.count;
    f.last = now;
}

SignIn::Outcome SignIn::Verify(Job& job) {
    std::string email = NormalizeEmail(job.email);
    // The prefixes keep three kinds of key apart in one map, and the NUL keeps an address from
    // running into the e-mail.
    std::string byPair = "p:" + email + '\0' + job.address, byEmail = "e:" + email, byAddress = "a:" + job.address;
    auto now = Clock::now();
    {
        std::lock_guard lock(mutex_);
        // A refusal here is not counted as a failure, so trying during a wait does not lengthen
        // it.
        if (Slowed(byPair, limits_.freeFailures, now) || Slowed(byEmail, limits_.accountFreeFailures, now) ||
            AddressBlocked(byAddress, now))
            return {false, {}, TooManyAttempts, Kind::Throttled, {}};
    }
    std::optional<Account> account;
    try {
        account = store_.FindAccount(email);
    } catch (const std::exception&) {
        return {false, {}, "The sign-in service is not available. Please try again later.", Kind::Unavailable, {}};
    }
    const std::string& hash = account ? account->passwordHash : dummyHash_;
    bool match = crypto_pwhash_str_verify(hash.c_str(), job.password.data(), job.password.size()) == 0;
    bool ok = match && account.has_value();
    std::lock_guard lock(mutex_);
    // Read again because hashing takes noticeable time, and the wait should start when the failure
    // is known.
    now = Clock::now();
    if (!ok) {
        // A flood of addresses must not fill memory.
        if (failures_.size() > 100000) failures_.clear();
        Failed(byPair, now);
        Failed(byEmail, now);
        Failed(byAddress, now);
        return {false, {}, WrongCredentials, Kind::Wrong, {}};
    }
    // The address keeps its count, so one good sign-in does not reset the limit on failures across
    // many accounts.
    failures_.erase(byPair);
    failures_.erase(byEmail);
    // Said only to someone who knows the password.
    if (account->disabled) return {false, {}, AccountDisabled, Kind::Disabled, {}};
    return {true, account->familyName, {}, Kind::Ok, account->role};
}

}  // namespace courseware
