#pragma once
// Where the server keeps records, accounts and version announcements. SQLite (one file in the
// data directory, WAL) by default; PostgreSQL for several instances sharing one database.
// Every statement is prepared with bound parameters. Safe to call from several threads.
// The database carries its schema version; opening it migrates an older one forward (under a
// lock, so instances started together do it once) and refuses a newer one.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace courseware {

struct StoredRecord {
    std::int64_t id = 0;  // set by Insert
    std::string type;     // top-ten type, e.g. "Challenge1A"
    std::string studentId, studentName, studentYear, tutorialGroup;
    int score = 0, totalScore = 0;
    std::int64_t createdMs = 0;
};

// The attempt behind a record (save_attempt.aspx): the app's attempt log and reflection as
// JSON text, one per record. The app names its record by type, student and its own record time
// (the key a resend replaces); `recordId` is the stored record it belongs to: the id the save
// reply gave the app, or for an app that does not send it (and rows from before the link) the
// newest record of that type, student and score saved before the attempt came.
struct StoredAttempt {
    std::string type, studentId;
    int score = 0, totalScore = 0;
    std::int64_t recordDateMs = 0;  // the record's time on the device
    std::string body;               // {"log": [...], "reflection": "..."}
    std::int64_t createdMs = 0;
    std::int64_t recordId = 0;      // 0: no stored record matches
    // Each item's points as the debrief scores them ({"1":10,"bed":5}), worked out from the log
    // when it is stored, so the item analysis need not read every log; empty for older rows.
    std::string itemPoints;
};

struct Account {
    std::string email;  // trimmed, lower case
    std::string familyName;
    std::string passwordHash;  // Argon2id string
    bool disabled = false;     // kept, but its sign-ins are refused
    std::string role = "student";  // "student" or "instructor" (who may sign in to the results view)
};

// Which records the results view shows; an empty text or a zero bound keeps everything.
struct RecordFilter {
    std::string type;        // top-ten type, e.g. "Challenge1A"
    std::string group, year;  // exact
    std::string name;        // part of the student's name, any case (ASCII)
    std::int64_t fromMs = 0, toMs = 0;  // saved at or after fromMs, before toMs
};

// A signed-in browser of the results view. Only a hash of the cookie's token is stored.
struct WebSession {
    std::string email;
    std::string csrf;  // the token every form of this session carries
    std::int64_t lastSeenMs = 0;
};

struct VersionInfo {
    std::string platform;  // "android" or "ios"
    std::string version;
    bool force = false;
    std::string storeUrl;
};

struct StoreSettings {
    int busyTimeoutMs = 10000;  // SQLite: how long a write waits for another writer's lock
};

class Store {
public:
    virtual ~Store() = default;

    // One transaction; on return the records are durable and carry their ids. Throws
    // std::runtime_error when the transaction failed (nothing of it is stored then).
    virtual void Insert(std::vector<StoredRecord>& batch) = 0;
    // Records with an id above `id`, in id order.
    virtual std::vector<StoredRecord> RecordsAfter(std::int64_t id) = 0;
    // Removes a record and leaves a mark every instance's poller sees (RemovalMark). False when
    // there is no such record.
    virtual bool RemoveRecord(std::int64_t id) = 0;
    // Changes each time a record is removed (0 while none was).
    virtual std::int64_t RemovalMark() = 0;
    virtual std::optional<Account> FindAccount(const std::string& email) = 0;
    // Adds or replaces the account, `disabled` included.
    virtual void PutAccount(const Account& account) = 0;
    virtual std::vector<Account> Accounts() = 0;  // by e-mail address
    // False when there is no such account.
    virtual bool RemoveAccount(const std::string& email) = 0;
    // Records that pass `filter`, newest first, skipping `offset`, at most `limit` (< 0: all).
    virtual std::vector<StoredRecord> FindRecords(const RecordFilter& filter, std::int64_t offset, std::int64_t limit) = 0;
    virtual std::int64_t CountRecords(const RecordFilter& filter) = 0;
    // Sessions by the hash of their token, shared by every instance through the database.
    virtual void PutSession(const std::string& tokenHash, const WebSession& session) = 0;
    // The session when it was seen after `staleBeforeMs`, marked as seen at `nowMs`; an older
    // one is deleted and not returned.
    virtual std::optional<WebSession> TouchSession(const std::string& tokenHash, std::int64_t nowMs,
                                                   std::int64_t staleBeforeMs) = 0;
    virtual void RemoveSession(const std::string& tokenHash) = 0;
    virtual std::vector<VersionInfo> Versions() = 0;
    virtual void PutVersion(const VersionInfo& version) = 0;
    // Durable on return; the same record's attempt sent again replaces the first.
    virtual void PutAttempt(const StoredAttempt& attempt) = 0;
    // Every attempt, oldest first.
    virtual std::vector<StoredAttempt> Attempts() = 0;
    virtual std::optional<StoredRecord> FindRecord(std::int64_t id) = 0;
    // The newest record of that type, student, score and total saved at or before `atMs`.
    virtual std::optional<std::int64_t> MatchRecord(const StoredAttempt& attempt, std::int64_t atMs) = 0;
    // The attempt of a record (the newest, should two name it).
    virtual std::optional<StoredAttempt> AttemptOf(std::int64_t recordId) = 0;
    // The attempt of each record that passes `filter`, one per record, by record id, for the
    // item analysis: `body` is left empty where `itemPoints` is set.
    virtual std::vector<StoredAttempt> ItemPointsOf(const RecordFilter& filter) = 0;
    // "sqlite" or "postgresql".
    virtual const char* Kind() const = 0;

    // The schema version this build writes; a database at a lower one is migrated on open.
    static constexpr int SchemaVersion = 5;
    // Runs, through `exec`, the migrations from `version` to SchemaVersion (`migrations[v]`
    // takes version v to v + 1) and records the new version; a database newer than this build
    // is refused (std::runtime_error). The caller holds the transaction.
    template <class Exec>
    static void MigrateFrom(int version, const char* const* migrations, Exec&& exec) {
        if (version > SchemaVersion)
            throw std::runtime_error("the database has schema version " + std::to_string(version) +
                                     ", newer than this server's " + std::to_string(SchemaVersion) +
                                     ": run a newer wardsim-courseware");
        for (int v = version; v < SchemaVersion; ++v) exec(migrations[v]);
        if (version < SchemaVersion) exec(("UPDATE schema_version SET version = " + std::to_string(SchemaVersion)).c_str());
    }

    using Settings = StoreSettings;

    // `url` empty: SQLite in `dataDir`/courseware.db; "postgresql://..." or "postgres://...":
    // PostgreSQL. Throws std::runtime_error when it cannot be opened.
    static std::unique_ptr<Store> Open(const std::string& url, const std::filesystem::path& dataDir,
                                       const Settings& settings = {});
};

std::unique_ptr<Store> OpenSqliteStore(const std::filesystem::path& file, const Store::Settings& settings = {});
std::unique_ptr<Store> OpenPostgresStore(const std::string& url);  // null when built without libpq

}  // namespace courseware
