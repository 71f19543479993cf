/*
 * Stores courseware data in one SQLite file through two connections, one for writes and one for
 * reads, each behind its own mutex. Opening a store sets the journal mode, migrates the schema
 * under the write lock and only then prepares the statements, since these name tables and columns
 * that the migrations create. A call locks the mutex of its connection, binds values to a prepared
 * statement, steps it, copies the columns out and resets it for the next caller. SQLite errors
 * mostly surface as std::runtime_error. Store::Open picks this store or the PostgreSQL one from
 * the URL.
 */
#include <sqlite3.h>

#include <chrono>
#include <iterator>
#include <mutex>
#include <stdexcept>

#include "servers/courseware/Store.h"

namespace courseware {
namespace {

// Each step takes the schema from the version before it to its own; a database records the
// last step it has had. Step 1 is the schema of the first release (which kept no version).
const char* kMigrations[] = {
    R"(
CREATE TABLE IF NOT EXISTS records (
  id INTEGER PRIMARY KEY AUTOINCREMENT, type TEXT NOT NULL, student_id TEXT NOT NULL,
  student_name TEXT NOT NULL, student_year TEXT NOT NULL, tutorial_group TEXT NOT NULL,
  score INTEGER NOT NULL, total_score INTEGER NOT NULL, created_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS accounts (
  email TEXT PRIMARY KEY, family_name TEXT NOT NULL, password_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS versions (
  platform TEXT PRIMARY KEY, version TEXT NOT NULL, force_update INTEGER NOT NULL, store_url TEXT NOT NULL);
)",
    R"(
ALTER TABLE accounts ADD COLUMN disabled INTEGER NOT NULL DEFAULT 0;
CREATE TABLE removals (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, record_id INTEGER NOT NULL, removed_ms INTEGER NOT NULL);
CREATE TABLE schema_version (version INTEGER NOT NULL);
INSERT INTO schema_version VALUES (0);
)",
    // 2 to 3: the debrief's attempt behind each record.
    R"(
CREATE TABLE IF NOT EXISTS attempts (
  id INTEGER PRIMARY KEY AUTOINCREMENT, type TEXT NOT NULL, student_id TEXT NOT NULL, record_date_ms INTEGER NOT NULL,
  score INTEGER NOT NULL, total_score INTEGER NOT NULL, body TEXT NOT NULL, created_ms INTEGER NOT NULL,
  UNIQUE (type, student_id, record_date_ms));
)",
    // 3 to 4: instructors, their web sessions, the results page's order.
    R"(
ALTER TABLE accounts ADD COLUMN role TEXT NOT NULL DEFAULT 'student';
CREATE TABLE web_sessions (
  token_hash TEXT PRIMARY KEY, email TEXT NOT NULL, csrf TEXT NOT NULL, last_seen_ms INTEGER NOT NULL);
CREATE INDEX records_by_time ON records (created_ms DESC, id DESC);
)",
    // 4 to 5: each attempt names its record. Rows from before get the newest record of their
    // type, student and score saved before they came, as an attempt without the id still does.
    R"(
ALTER TABLE attempts ADD COLUMN record_id INTEGER;
ALTER TABLE attempts ADD COLUMN item_points TEXT;
CREATE INDEX records_by_student ON records (student_id, type);
UPDATE attempts SET record_id = (SELECT r.id FROM records r WHERE r.type = attempts.type
  AND r.student_id = attempts.student_id AND r.score = attempts.score AND r.total_score = attempts.total_score
  AND r.created_ms <= attempts.created_ms ORDER BY r.created_ms DESC, r.id DESC LIMIT 1);
CREATE INDEX attempts_by_record ON attempts (record_id);
)",
};
// MigrateFrom reads migrations[v] for v up to SchemaVersion - 1, so a new step and a raised
// SchemaVersion must come together: one entry too few would be read past the end, one too many
// would never run.
static_assert(std::size(kMigrations) == Store::SchemaVersion);

// Owns one connection and the statements compiled on it. It does no locking, so its user must let
// one thread in at a time.
class Db {
public:
    Db(const std::string& file, int busyTimeoutMs) {
        // NOMUTEX turns off SQLite's own lock on the connection, which leaves the serialising to
        // SqliteStore's mutexes. A failed open normally still yields a handle that holds the
        // message; a null one means SQLite could not allocate it.
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        // A statement that meets another connection's lock retries for up to this many
        // milliseconds before it fails as busy.
        sqlite3_busy_timeout(db_, busyTimeoutMs);
    }
    ~Db() {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (auto* s : statements_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    // Runs SQL that may hold several statements, as the migration steps do; Prepare would compile
    // only the first of them.
    void Exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            // The message is copied before sqlite3_free releases SQLite's buffer.
            std::string m = err ? err : "error";
            sqlite3_free(err);
            throw std::runtime_error("sqlite: " + m);
        }
    }
    // The returned pointer stays owned by this Db, so callers must not finalize it. SQLite keeps
    // its own copy of the SQL, which is why a temporary string's c_str() may be passed.
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
        statements_.push_back(s);
        return s;
    }
    // For statements whose rows, if they give any, are not needed. A reset keeps the bound values,
    // so a caller must bind again whatever differs next time.
    void Step(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        // Reset comes before the check so that a failed statement can be used again. It reports
        // the step's error once more, so sqlite3_errmsg below still describes that failure.
        sqlite3_reset(s);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    sqlite3* get() { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

// Parameters count from 1, while the columns in Text count from 0. SQLITE_TRANSIENT makes SQLite
// copy the bytes, so `v` may go away before the step. An empty string is bound as '' and not as
// NULL, which the NOT NULL columns and the ?1 = '' tests in Filtered rely on.
void Bind(sqlite3_stmt* s, int i, const std::string& v) { sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
// Reads a NULL column as an empty string. The length is asked for after the text, because fetching
// the text may convert the value and change its size.
std::string Text(sqlite3_stmt* s, int i) {
    auto* p = sqlite3_column_text(s, i);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(s, i))) : std::string();
}

// One statement for every filter, an empty parameter keeping everything: ?1 type, ?2 group,
// ?3 year, ?4 part of the name, ?5 from, ?6 before (0: no bound).
std::string Filtered(const char* select, const char* rest) {
    // A numbered parameter is bound once however often it appears, and `rest` may add its own from
    // ?7 on. instr, unlike LIKE, takes % and _ in a name literally. With from 1000 and before
    // 2000, records saved at 1000 to 1999 pass.
    return std::string(select) +
           " FROM records WHERE (?1 = '' OR type = ?1) AND (?2 = '' OR tutorial_group = ?2)"
           " AND (?3 = '' OR student_year = ?3) AND (?4 = '' OR instr(lower(student_name), lower(?4)) > 0)"
           " AND created_ms >= ?5 AND (?6 = 0 OR created_ms < ?6)" +
           rest;
}

// In WAL mode a read on reader_ can go on while writer_ is in a transaction, and sees what was
// committed before the read began. Methods that change rows use writer_, TouchSession included.
class SqliteStore : public Store {
public:
    SqliteStore(const std::string& file, const Settings& settings)
        : writer_(file, settings.busyTimeoutMs), reader_(file, settings.busyTimeoutMs) {
        // The journal mode cannot change inside a transaction, so this precedes Migrate. The mode
        // is a property of the file and so holds for reader_ too, while synchronous applies to
        // this connection alone.
        writer_.Exec("PRAGMA journal_mode=WAL");
        // FULL: a commit is on disk (the WAL is synced) before Insert returns.
        writer_.Exec("PRAGMA synchronous=FULL");
        // Has to come before the first Prepare: compiling fails on a missing column, such as
        // accounts.role in a file from an earlier schema.
        Migrate();
        insert_ = writer_.Prepare(
            "INSERT INTO records (type, student_id, student_name, student_year, tutorial_group, score, total_score,"
            " created_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        // IMMEDIATE takes the write lock at the start, so waiting for another process happens here
        // and not halfway through the transaction.
        begin_ = writer_.Prepare("BEGIN IMMEDIATE");
        commit_ = writer_.Prepare("COMMIT");
        rollback_ = writer_.Prepare("ROLLBACK");
        // `excluded` is the row the INSERT tried to add, so a known e-mail address gets all its
        // other columns replaced.
        putAccount_ = writer_.Prepare(
            "INSERT INTO accounts (email, family_name, password_hash, disabled, role) VALUES (?1, ?2, ?3, ?4, ?5)"
            " ON CONFLICT(email) DO UPDATE SET family_name = excluded.family_name,"
            " password_hash = excluded.password_hash, disabled = excluded.disabled, role = excluded.role");
        putSession_ = writer_.Prepare(
            "INSERT INTO web_sessions (token_hash, email, csrf, last_seen_ms) VALUES (?1, ?2, ?3, ?4)");
        // One statement tests the old last_seen_ms and writes the new one, so no other writer can
        // come between the check and the mark. With ?3 = 1000, a session last seen at 1000 is
        // already too old and one seen at 1001 is kept.
        touchSession_ = writer_.Prepare(
            "UPDATE web_sessions SET last_seen_ms = ?2 WHERE token_hash = ?1 AND last_seen_ms > ?3"
            " RETURNING email, csrf");
        removeSession_ = writer_.Prepare("DELETE FROM web_sessions WHERE token_hash = ?1");
        removeStale_ = writer_.Prepare("DELETE FROM web_sessions WHERE last_seen_ms <= ?1");
        // The id breaks ties between records saved in the same millisecond, so that pages neither
        // repeat nor skip one. SQLite takes a negative LIMIT as no limit.
        findRecords_ = reader_.Prepare(
            Filtered("SELECT id, type, student_id, student_name, student_year, tutorial_group, score, total_score,"
                     " created_ms",
                     " ORDER BY created_ms DESC, id DESC LIMIT ?8 OFFSET ?7")
                .c_str());
        countRecords_ = reader_.Prepare(Filtered("SELECT COUNT(*)", "").c_str());
        removeAccount_ = writer_.Prepare("DELETE FROM accounts WHERE email = ?1");
        removeRecord_ = writer_.Prepare("DELETE FROM records WHERE id = ?1");
        markRemoval_ = writer_.Prepare("INSERT INTO removals (record_id, removed_ms) VALUES (?1, ?2)");
        putVersion_ = writer_.Prepare(
            "INSERT INTO versions (platform, version, force_update, store_url) VALUES (?1, ?2, ?3, ?4)"
            " ON CONFLICT(platform) DO UPDATE SET version = excluded.version, force_update = excluded.force_update,"
            " store_url = excluded.store_url");
        after_ = reader_.Prepare(
            "SELECT id, type, student_id, student_name, student_year, tutorial_group, score, total_score, created_ms"
            " FROM records WHERE id > ?1 ORDER BY id");
        account_ = reader_.Prepare("SELECT email, family_name, password_hash, disabled, role FROM accounts WHERE email = ?1");
        accounts_ = reader_.Prepare("SELECT email, family_name, password_hash, disabled, role FROM accounts ORDER BY email");
        removalMark_ = reader_.Prepare("SELECT COALESCE(MAX(seq), 0) FROM removals");
        // A record id of 0 and empty item points are stored as NULL, and the reading queries turn
        // them back with COALESCE. On a conflict the row keeps its id, so a resend does not move
        // it in the order of Attempts, but its record link and points are replaced too.
        putAttempt_ = writer_.Prepare(
            "INSERT INTO attempts (type, student_id, record_date_ms, score, total_score, body, created_ms, record_id,"
            " item_points) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, NULLIF(?8, 0), NULLIF(?9, ''))"
            " ON CONFLICT(type, student_id, record_date_ms) DO UPDATE SET"
            " score = excluded.score, total_score = excluded.total_score, body = excluded.body,"
            " created_ms = excluded.created_ms, record_id = excluded.record_id, item_points = excluded.item_points");
        attempts_ = reader_.Prepare((std::string(kAttemptColumns) + " FROM attempts ORDER BY id").c_str());
        findRecord_ = reader_.Prepare(
            "SELECT id, type, student_id, student_name, student_year, tutorial_group, score, total_score, created_ms"
            " FROM records WHERE id = ?1");
        // Follows the same rule as the UPDATE in the step from 4 to 5, so a change here would make
        // new links differ from migrated ones. With equal records saved at 100 and 200, an attempt
        // at 150 gets the one from 100.
        matchRecord_ = reader_.Prepare(
            "SELECT id FROM records WHERE student_id = ?2 AND type = ?1 AND score = ?3 AND total_score = ?4"
            " AND created_ms <= ?5 ORDER BY created_ms DESC, id DESC LIMIT 1");
        attemptOf_ = reader_.Prepare(
            (std::string(kAttemptColumns) + " FROM attempts WHERE record_id = ?1 ORDER BY id DESC LIMIT 1").c_str());
        // The innermost query finds the ids of the records that pass, using ?1 to ?6 as BindFilter
        // sets them. The middle one keeps the highest attempt id per record: if attempts 4 and 9
        // both name record 7, only 9 is read.
        attemptsOf_ = reader_.Prepare((std::string(kItemPointsColumns) +
                                       " FROM attempts WHERE id IN (SELECT MAX(id) FROM attempts WHERE record_id IN (" +
                                       Filtered("SELECT id", "") + ") GROUP BY record_id) ORDER BY record_id")
                                          .c_str());
        versions_ = reader_.Prepare("SELECT platform, version, force_update, store_url FROM versions ORDER BY platform");
    }

    // The lock spans the whole transaction, because a transaction belongs to the connection and
    // another thread's write would otherwise join it. When this throws, ids already put into
    // `batch` belong to rows that were not kept.
    void Insert(std::vector<StoredRecord>& batch) override {
        std::lock_guard lock(writeMutex_);
        // Outside the try: if BEGIN fails there is no transaction to roll back.
        writer_.Step(begin_);
        try {
            for (auto& r : batch) {
                Bind(insert_, 1, r.type);
                Bind(insert_, 2, r.studentId);
                Bind(insert_, 3, r.studentName);
                Bind(insert_, 4, r.studentYear);
                Bind(insert_, 5, r.tutorialGroup);
                sqlite3_bind_int(insert_, 6, r.score);
                sqlite3_bind_int(insert_, 7, r.totalScore);
                sqlite3_bind_int64(insert_, 8, r.createdMs);
                writer_.Step(insert_);
                // `id` is the table's rowid. The value is kept per connection, so it is this row's
                // only while writeMutex_ is held.
                r.id = sqlite3_last_insert_rowid(writer_.get());
            }
            writer_.Step(commit_);
        } catch (...) {
            // Raw calls instead of Step, since SQLite may have rolled back by itself and the
            // failing ROLLBACK would then throw in place of the original error.
            sqlite3_reset(rollback_);
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
            throw;
        }
    }

    // AUTOINCREMENT never hands out an id again, even after a removal, so a caller can pass the
    // highest id it has seen: 41 gives records 42 and up, 0 gives them all.
    std::vector<StoredRecord> RecordsAfter(std::int64_t id) override {
        std::lock_guard lock(readMutex_);
        std::vector<StoredRecord> out;
        sqlite3_bind_int64(after_, 1, id);
        int rc;
        while ((rc = sqlite3_step(after_)) == SQLITE_ROW) out.push_back(Row(after_));
        // The reset also ends the read transaction; left open, it would hold the connection to an
        // old view of the data.
        sqlite3_reset(after_);
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(reader_.get()));
        return out;
    }

    // The comparison is exact, so `email` must already be trimmed and in lower case like the
    // stored one. No match gives an empty optional, not an error.
    std::optional<Account> FindAccount(const std::string& email) override {
        std::lock_guard lock(readMutex_);
        Bind(account_, 1, email);
        std::optional<Account> a;
        // The address is the primary key, so one step is enough: a row or SQLITE_DONE. The columns
        // must be copied before the reset, which invalidates them.
        int rc = sqlite3_step(account_);
        if (rc == SQLITE_ROW)
            a = Account{Text(account_, 0), Text(account_, 1), Text(account_, 2), sqlite3_column_int(account_, 3) != 0,
                        Text(account_, 4)};
        sqlite3_reset(account_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(reader_.get()));
        return a;
    }

    std::vector<Account> Accounts() override {
        std::lock_guard lock(readMutex_);
        std::vector<Account> out;
        int rc;
        while ((rc = sqlite3_step(accounts_)) == SQLITE_ROW)
            out.push_back({Text(accounts_, 0), Text(accounts_, 1), Text(accounts_, 2), sqlite3_column_int(accounts_, 3) != 0,
                           Text(accounts_, 4)});
        sqlite3_reset(accounts_);
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(reader_.get()));
        return out;
    }

    bool RemoveAccount(const std::string& email) override {
        std::lock_guard lock(writeMutex_);
        Bind(removeAccount_, 1, email);
        writer_.Step(removeAccount_);
        // sqlite3_changes speaks of the connection's latest change, so it is read before the lock
        // is released.
        return sqlite3_changes(writer_.get()) > 0;
    }

    // The delete and its mark are committed together, so an instance that sees the new mark no
    // longer finds the record.
    bool RemoveRecord(std::int64_t id) override {
        std::lock_guard lock(writeMutex_);
        writer_.Step(begin_);
        try {
            sqlite3_bind_int64(removeRecord_, 1, id);
            writer_.Step(removeRecord_);
            // Nothing was deleted, so the transaction ends without a mark and RemovalMark stays as
            // it was.
            if (sqlite3_changes(writer_.get()) == 0) {
                writer_.Step(rollback_);
                return false;
            }
            sqlite3_bind_int64(markRemoval_, 1, id);
            sqlite3_bind_int64(markRemoval_, 2, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                    std::chrono::system_clock::now().time_since_epoch()).count());
            writer_.Step(markRemoval_);
            writer_.Step(commit_);
            return true;
        } catch (...) {
            sqlite3_reset(rollback_);
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
            throw;
        }
    }

    // Takes the highest seq, which AUTOINCREMENT keeps rising. An aggregate gives one row even for
    // an empty table, so any other result is an error.
    std::int64_t RemovalMark() override {
        std::lock_guard lock(readMutex_);
        int rc = sqlite3_step(removalMark_);
        std::int64_t mark = rc == SQLITE_ROW ? sqlite3_column_int64(removalMark_, 0) : 0;
        sqlite3_reset(removalMark_);
        if (rc != SQLITE_ROW) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(reader_.get()));
        return mark;
    }

    void PutAccount(const Account& a) override {
        std::lock_guard lock(writeMutex_);
        Bind(putAccount_, 1, a.email);
        Bind(putAccount_, 2, a.familyName);
        Bind(putAccount_, 3, a.passwordHash);
        sqlite3_bind_int(putAccount_, 4, a.disabled ? 1 : 0);
        Bind(putAccount_, 5, a.role);
        writer_.Step(putAccount_);
    }

    // Offset 50 with limit 25 gives the 51st to 75th newest of the records that pass.
    std::vector<StoredRecord> FindRecords(const RecordFilter& f, std::int64_t offset, std::int64_t limit) override {
        std::lock_guard lock(readMutex_);
        BindFilter(findRecords_, f);
        sqlite3_bind_int64(findRecords_, 7, offset);
        sqlite3_bind_int64(findRecords_, 8, limit);
        std::vector<StoredRecord> out;
        int rc;
        while ((rc = sqlite3_step(findRecords_)) == SQLITE_ROW) out.push_back(Row(findRecords_));
        sqlite3_reset(findRecords_);
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(reader_.get()));
        return out;
    }

    // Shares its WHERE text with FindRecords, so the total fits the pages. The two calls lock
    // separately, so a write in between can still make them differ.
    std::int64_t CountRecords(const RecordFilter& f) override {
        std::lock_guard lock(readMutex_);
        BindFilter(countRecords_, f);
        int rc = sqlite3_step(countRecords_);
        std::int64_t n = rc == SQLITE_ROW ? sqlite3_column_int64(countRecords_, 0) : 0;
        sqlite3_reset(countRecords_);
        if (rc != SQLITE_ROW) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(reader_.get()));
        return n;
    }

    // Old sessions are cleared here, so the table needs no timer of its own. The insert has no
    // conflict clause: a token hash that is already stored makes it throw.
    void PutSession(const std::string& tokenHash, const WebSession& s) override {
        std::lock_guard lock(writeMutex_);
        // The cutoff counts back from the new session's own time: with lastSeenMs at
        // 1,000,000,000, rows last seen at or before 395,200,000 go.
        sqlite3_bind_int64(removeStale_, 1, s.lastSeenMs - kForgetStaleMs);
        writer_.Step(removeStale_);
        Bind(putSession_, 1, tokenHash);
        Bind(putSession_, 2, s.email);
        Bind(putSession_, 3, s.csrf);
        sqlite3_bind_int64(putSession_, 4, s.lastSeenMs);
        writer_.Step(putSession_);
    }

    std::optional<WebSession> TouchSession(const std::string& tokenHash, std::int64_t nowMs,
                                           std::int64_t staleBeforeMs) override {
        std::lock_guard lock(writeMutex_);
        Bind(touchSession_, 1, tokenHash);
        sqlite3_bind_int64(touchSession_, 2, nowMs);
        sqlite3_bind_int64(touchSession_, 3, staleBeforeMs);
        std::optional<WebSession> s;
        int rc = sqlite3_step(touchSession_);
        // The texts are copied before the next step overwrites them. Stepping on to SQLITE_DONE
        // lets the update finish, so that an error at its end is noticed.
        if (rc == SQLITE_ROW) s = WebSession{Text(touchSession_, 0), Text(touchSession_, 1), nowMs};
        while (rc == SQLITE_ROW) rc = sqlite3_step(touchSession_);
        sqlite3_reset(touchSession_);
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(writer_.get()));
        // No row means the hash is unknown or the session too old. The delete serves both, doing
        // nothing for an unknown hash.
        if (!s) {
            Bind(removeSession_, 1, tokenHash);
            writer_.Step(removeSession_);
        }
        return s;
    }

    void RemoveSession(const std::string& tokenHash) override {
        std::lock_guard lock(writeMutex_);
        Bind(removeSession_, 1, tokenHash);
        writer_.Step(removeSession_);
    }

    std::vector<VersionInfo> Versions() override {
        std::lock_guard lock(readMutex_);
        std::vector<VersionInfo> out;
        while (sqlite3_step(versions_) == SQLITE_ROW)
            out.push_back({Text(versions_, 0), Text(versions_, 1), sqlite3_column_int(versions_, 2) != 0, Text(versions_, 3)});
        sqlite3_reset(versions_);
        return out;
    }

    void PutVersion(const VersionInfo& v) override {
        std::lock_guard lock(writeMutex_);
        Bind(putVersion_, 1, v.platform);
        Bind(putVersion_, 2, v.version);
        sqlite3_bind_int(putVersion_, 3, v.force ? 1 : 0);
        Bind(putVersion_, 4, v.storeUrl);
        writer_.Step(putVersion_);
    }

    // The conflict key is type, student and recordDateMs, so a resend must carry the same device
    // time to replace the earlier row; a different time adds a second one.
    void PutAttempt(const StoredAttempt& a) override {
        std::lock_guard lock(writeMutex_);
        Bind(putAttempt_, 1, a.type);
        Bind(putAttempt_, 2, a.studentId);
        sqlite3_bind_int64(putAttempt_, 3, a.recordDateMs);
        sqlite3_bind_int(putAttempt_, 4, a.score);
        sqlite3_bind_int(putAttempt_, 5, a.totalScore);
        Bind(putAttempt_, 6, a.body);
        sqlite3_bind_int64(putAttempt_, 7, a.createdMs);
        sqlite3_bind_int64(putAttempt_, 8, a.recordId);
        Bind(putAttempt_, 9, a.itemPoints);
        writer_.Step(putAttempt_);
    }

    std::vector<StoredAttempt> Attempts() override {
        std::lock_guard lock(readMutex_);
        // AttemptRows takes no lock itself, so its callers hold readMutex_ until the rows are
        // copied.
        return AttemptRows(attempts_);
    }

    std::optional<StoredRecord> FindRecord(std::int64_t id) override {
        std::lock_guard lock(readMutex_);
        sqlite3_bind_int64(findRecord_, 1, id);
        std::optional<StoredRecord> r;
        int rc = sqlite3_step(findRecord_);
        if (rc == SQLITE_ROW) r = Row(findRecord_);
        sqlite3_reset(findRecord_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(reader_.get()));
        return r;
    }

    // Reads only the type, student and two scores of `a`, not its recordId or times; `atMs` itself
    // still counts as in time.
    std::optional<std::int64_t> MatchRecord(const StoredAttempt& a, std::int64_t atMs) override {
        std::lock_guard lock(readMutex_);
        Bind(matchRecord_, 1, a.type);
        Bind(matchRecord_, 2, a.studentId);
        sqlite3_bind_int(matchRecord_, 3, a.score);
        sqlite3_bind_int(matchRecord_, 4, a.totalScore);
        sqlite3_bind_int64(matchRecord_, 5, atMs);
        std::optional<std::int64_t> id;
        int rc = sqlite3_step(matchRecord_);
        if (rc == SQLITE_ROW) id = sqlite3_column_int64(matchRecord_, 0);
        sqlite3_reset(matchRecord_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(reader_.get()));
        return id;
    }

    // An id of 0 finds nothing, because attempts without a record hold NULL there.
    std::optional<StoredAttempt> AttemptOf(std::int64_t recordId) override {
        std::lock_guard lock(readMutex_);
        sqlite3_bind_int64(attemptOf_, 1, recordId);
        auto rows = AttemptRows(attemptOf_);
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    }

    // Records without an attempt are left out, as are attempts linked to no record, so the result
    // can be shorter than CountRecords for the same filter.
    std::vector<StoredAttempt> ItemPointsOf(const RecordFilter& f) override {
        std::lock_guard lock(readMutex_);
        BindFilter(attemptsOf_, f);
        return AttemptRows(attemptsOf_);
    }

    const char* Kind() const override { return "sqlite"; }

private:
    // A session unseen this long is deleted when the next one is made, whatever the time limit.
    static constexpr std::int64_t kForgetStaleMs = 7LL * 24 * 3600 * 1000;

    // Reads by position, so the SELECT lists of findRecords_, after_ and findRecord_ must keep
    // this column order.
    static StoredRecord Row(sqlite3_stmt* s) {
        StoredRecord r;
        r.id = sqlite3_column_int64(s, 0);
        r.type = Text(s, 1);
        r.studentId = Text(s, 2);
        r.studentName = Text(s, 3);
        r.studentYear = Text(s, 4);
        r.tutorialGroup = Text(s, 5);
        r.score = sqlite3_column_int(s, 6);
        r.totalScore = sqlite3_column_int(s, 7);
        r.createdMs = sqlite3_column_int64(s, 8);
        return r;
    }
    // AttemptRows reads this list and kItemPointsColumns by position, so a column added to one
    // needs its place in the other.
    static constexpr const char* kAttemptColumns =
        "SELECT type, student_id, record_date_ms, score, total_score, body, created_ms, COALESCE(record_id, 0),"
    " COALESCE(item_points, '')";
    // The log only where the points were not worked out when it was stored.
    static constexpr const char* kItemPointsColumns =
        "SELECT type, student_id, record_date_ms, score, total_score, CASE WHEN item_points IS NULL THEN body ELSE '' END,"
        " created_ms, COALESCE(record_id, 0), COALESCE(item_points, '')";
    // Steps `s` to its end (and resets it): the attempts of kAttemptColumns.
    std::vector<StoredAttempt> AttemptRows(sqlite3_stmt* s) {
        std::vector<StoredAttempt> out;
        int rc;
        // Column 2, the record date, is read after 3 and 4 because the braces follow the field
        // order of StoredAttempt, where the scores come first.
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            out.push_back({Text(s, 0), Text(s, 1), sqlite3_column_int(s, 3), sqlite3_column_int(s, 4),
                           sqlite3_column_int64(s, 2), Text(s, 5), sqlite3_column_int64(s, 6), sqlite3_column_int64(s, 7),
                           Text(s, 8)});
        sqlite3_reset(s);
        // The message comes from reader_, so `s` has to be a statement of that connection.
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(reader_.get()));
        return out;
    }
    // Sets all six parameters on each call, empty ones included, since a statement keeps its
    // bindings through a reset and would otherwise filter by the previous caller's values.
    static void BindFilter(sqlite3_stmt* s, const RecordFilter& f) {
        Bind(s, 1, f.type);
        Bind(s, 2, f.group);
        Bind(s, 3, f.year);
        Bind(s, 4, f.name);
        sqlite3_bind_int64(s, 5, f.fromMs);
        sqlite3_bind_int64(s, 6, f.toMs);
    }

    // Under the write lock (BEGIN IMMEDIATE), so two servers opening one new file migrate it once.
    void Migrate() {
        // The lock is taken before the version is read. A second server waits here, then finds the
        // version the first one wrote and runs no step.
        writer_.Exec("BEGIN IMMEDIATE");
        try {
            // SQLite's schema changes are transactional, so a failing step, or the refusal of a
            // newer database, leaves the file as it was.
            MigrateFrom(CurrentVersion(), kMigrations, [&](const char* sql) { writer_.Exec(sql); });
            writer_.Exec("COMMIT");
        } catch (...) {
            // The result is ignored so that the error which led here is the one rethrown.
            sqlite3_exec(writer_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    // Tells the version from the tables where no number is kept. An empty file is 0 and runs all
    // five steps; a file with records but no schema_version is 1 and runs kMigrations[1] to [4],
    // the first of which creates the table that MigrateFrom then sets to 5.
    int CurrentVersion() {
        auto has = [&](const char* table) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(writer_.get(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &s, nullptr);
            // SQLITE_STATIC lets SQLite use the text without a copy; the names passed are literals
            // and outlive the statement.
            sqlite3_bind_text(s, 1, table, -1, SQLITE_STATIC);
            bool found = sqlite3_step(s) == SQLITE_ROW;
            sqlite3_finalize(s);
            return found;
        };
        if (!has("schema_version")) return has("records") ? 1 : 0;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(writer_.get(), "SELECT version FROM schema_version", -1, &s, nullptr);
        int rc = sqlite3_step(s);
        // -1 stands for a missing row, as 0 is a valid version. The throw waits until the
        // statement is finalized, because it was not made by Prepare and no Db would free it.
        int version = rc == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        if (version < 0) throw std::runtime_error("sqlite: the schema_version table is empty");
        return version;
    }

    // writeMutex_ guards writer_ and its statements, readMutex_ those of reader_. No method takes
    // both, so they cannot deadlock.
    std::mutex writeMutex_, readMutex_;
    Db writer_, reader_;
    // These belong to writer_, and the group below to reader_. Each may be used only under its
    // connection's mutex and is finalized by its Db.
    sqlite3_stmt *insert_, *begin_, *commit_, *rollback_, *putAccount_, *putVersion_, *removeAccount_, *removeRecord_,
        *markRemoval_, *putAttempt_, *putSession_, *touchSession_, *removeSession_, *removeStale_;
    sqlite3_stmt *findRecords_, *countRecords_, *after_, *account_, *accounts_, *versions_, *removalMark_, *attempts_,
        *findRecord_, *matchRecord_, *attemptOf_, *attemptsOf_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::filesystem::path& file, const Store::Settings& settings) {
    return std::make_unique<SqliteStore>(file.string(), settings);
}

// An empty URL means the default file in `dataDir`, which the other forms do not use.
std::unique_ptr<Store> Store::Open(const std::string& url, const std::filesystem::path& dataDir, const Settings& settings) {
    if (url.empty()) return OpenSqliteStore(dataDir / "courseware.db", settings);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        auto s = OpenPostgresStore(url);
        // A null store means the build lacks libpq; falling back to SQLite here would put the data
        // somewhere the operator did not ask for.
        if (!s) throw std::runtime_error("this build has no PostgreSQL support (libpq was not found)");
        return s;
    }
    // 7 is the length of "sqlite:", so "sqlite:test.db" opens test.db, relative to the working
    // directory and not to `dataDir`.
    if (url.rfind("sqlite:", 0) == 0) return OpenSqliteStore(url.substr(7), settings);
    throw std::runtime_error("--db: expected postgresql://... or sqlite:FILE");
}

}  // namespace courseware
