#pragma once
// The four pages of the form protocol at the server's root, our own save_attempt.aspx (the
// debrief's attempt behind a record, docs/courseware.md), plus /healthz. Every field but the
// action is decrypted with the field key; a field that does not decrypt is a rejection, never
// stored. Replies start with the byte-order mark the app drops. No field value is ever logged.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include "servers/courseware/GroupCommit.h"
#include "servers/courseware/HttpsServer.h"
#include "servers/courseware/SignIn.h"
#include "servers/courseware/Store.h"
#include "servers/courseware/TopTen.h"

namespace courseware {

class Courseware : public WebHandler {
public:
    struct Options {
        std::string fieldKey;
        int signInThreads = 2;
        // Several instances share the database: read the records others saved every second.
        bool pollShared = false;
    };

    Courseware(Store& store, Options options);
    ~Courseware() override;

    void Handle(WebRequest&& request, Respond respond) override;
    // Answers what is queued (saves, sign-ins) and stops the threads.
    void Stop();

    const TopTen& topTen() const { return topTen_; }

private:
    void SaveRecord(const WebRequest& request, Respond respond);
    void SaveAttempt(const WebRequest& request, Respond& respond);
    void GetTop10(const WebRequest& request, Respond& respond);
    void AzureAuth(WebRequest& request, Respond respond);
    void GetVersion(Respond& respond);

    Store& store_;
    Options options_;
    ward::AESEncryption aes_;
    TopTen topTen_;
    GroupCommit commit_;
    SignIn signIn_;
    std::atomic<bool> stopping_{false};
    std::thread poller_;
    // The field cipher is deterministic: each type's encrypted text, to skip the decryption.
    std::unordered_map<std::string, std::string> typeByCipher_;
    // The whole body the app sends for each type's top ten, to its index in TopTen::Types().
    std::unordered_map<std::string, std::size_t> topTenBodies_;
};

}  // namespace courseware
