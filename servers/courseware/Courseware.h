#pragma once
// The four pages of the form protocol at the server's root, our own save_attempt.aspx (the
// debrief's attempt behind a record, docs/courseware.md), plus /healthz and /metrics. Every
// field but the action is decrypted with the field key; a field that does not decrypt, or a
// save the app could not have made (a total other than the scenario's fixed maximum, a score
// outside 0 to it, a year or group the summary panel does not offer), is a rejection, never
// stored. Replies start with the byte-order mark the app drops. No field value is ever logged.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include "servers/courseware/GroupCommit.h"
#include "servers/courseware/HttpsServer.h"
#include "servers/courseware/InstructorView.h"
#include "servers/courseware/Metrics.h"
#include "servers/courseware/SignIn.h"
#include "servers/courseware/Store.h"
#include "servers/courseware/TopTen.h"
#include "servers/courseware/TrustedProxies.h"

namespace courseware {

class Courseware : public WebHandler {
public:
    struct Options {
        std::string fieldKey;
        int signInThreads = 2;
        SignIn::Limits signInLimits;
        // Hops whose X-Forwarded-For names the client (for the sign-in limits).
        TrustedProxies trustedProxies;
        // Several instances share the database: read the records others saved every poll.
        bool pollShared = false;
        // How often the database is read for what other processes did (records of other
        // instances, removals by `results remove`).
        std::chrono::milliseconds pollInterval{1000};
        // An instructor's web session ends after this long without a request.
        std::chrono::seconds sessionIdle{1800};
        // The scenarios' documents (briefs, quizzes) the attempt and item pages read; empty:
        // WARDSIM_CONTENT_DIR, else the build's content folder.
        std::string contentDir;
    };

    Courseware(Store& store, Options options);
    ~Courseware() override;

    void Handle(WebRequest&& request, Respond respond) override;
    void Responded(std::string_view target, int status) override { metrics_.Request(target, status); }
    // Answers what is queued (saves, sign-ins) and stops the threads.
    void Stop();

    const TopTen& topTen() const { return topTen_; }

    // The values the app's summary panel offers.
    static bool KnownYear(std::string_view year);
    static bool KnownGroup(std::string_view group);

private:
    void Poll();
    void SaveRecord(const WebRequest& request, Respond respond);
    void SaveAttempt(const WebRequest& request, Respond& respond);
    void GetTop10(const WebRequest& request, Respond& respond);
    void AzureAuth(WebRequest& request, Respond respond);
    void GetVersion(Respond& respond);

    Store& store_;
    Options options_;
    Metrics metrics_;
    ward::AESEncryption aes_;
    TopTen topTen_;
    GroupCommit commit_;
    SignIn signIn_;
    InstructorView instructor_;
    std::atomic<bool> stopping_{false};
    std::mutex pollMutex_;
    std::condition_variable pollWake_;
    std::thread poller_;
    std::int64_t removalMark_ = 0;
    // Held while the top ten is rebuilt after a removal, and while a commit adds to it: a batch
    // committed during the rebuild's read is added after it, not lost under it.
    std::mutex rebuild_;
    // The field cipher is deterministic: each type's encrypted text, to skip the decryption.
    std::unordered_map<std::string, std::string> typeByCipher_;
    // The whole body the app sends for each type's top ten, to its index in TopTen::Types().
    std::unordered_map<std::string, std::size_t> topTenBodies_;
};

}  // namespace courseware
