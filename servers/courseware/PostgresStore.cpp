// PostgreSQL store: several server instances behind a load balancer share one database.
// Built only when libpq is found (WARDSIM_HAVE_LIBPQ).
#include "servers/courseware/Store.h"

#ifdef WARDSIM_HAVE_LIBPQ
#include <libpq-fe.h>

#include <chrono>
#include <iterator>
#include <mutex>
#include <vector>
#include <stdexcept>

namespace courseware {
namespace {

// As in the SQLite store: step N takes the schema from version N-1 to N; step 1 is the first
// release's schema, which kept no version.
const char* kMigrations[] = {
    R"(
CREATE TABLE IF NOT EXISTS records (
  id BIGSERIAL PRIMARY KEY, type TEXT NOT NULL, student_id TEXT NOT NULL,
  student_name TEXT NOT NULL, student_year TEXT NOT NULL, tutorial_group TEXT NOT NULL,
  score INTEGER NOT NULL, total_score INTEGER NOT NULL, created_ms BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS accounts (
  email TEXT PRIMARY KEY, family_name TEXT NOT NULL, password_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS versions (
  platform TEXT PRIMARY KEY, version TEXT NOT NULL, force_update BOOLEAN NOT NULL, store_url TEXT NOT NULL);
)",
    R"(
ALTER TABLE accounts ADD COLUMN disabled BOOLEAN NOT NULL DEFAULT false;
CREATE TABLE removals (seq BIGSERIAL PRIMARY KEY, record_id BIGINT NOT NULL, removed_ms BIGINT NOT NULL);
CREATE TABLE schema_version (version INTEGER NOT NULL);
INSERT INTO schema_version VALUES (0);
)",
    // 2 to 3: the debrief's attempt behind each record.
    R"(
CREATE TABLE IF NOT EXISTS attempts (
  id BIGSERIAL PRIMARY KEY, type TEXT NOT NULL, student_id TEXT NOT NULL, record_date_ms BIGINT NOT NULL,
  score INTEGER NOT NULL, total_score INTEGER NOT NULL, body TEXT NOT NULL, created_ms BIGINT NOT NULL,
  UNIQUE (type, student_id, record_date_ms));
)",
    // 3 to 4: instructors, their web sessions, the results page's order.
    R"(
ALTER TABLE accounts ADD COLUMN role TEXT NOT NULL DEFAULT 'student';
CREATE TABLE web_sessions (
  token_hash TEXT PRIMARY KEY, email TEXT NOT NULL, csrf TEXT NOT NULL, last_seen_ms BIGINT NOT NULL);
CREATE INDEX records_by_time ON records (created_ms DESC, id DESC);
)",
    // 4 to 5: each attempt names its record. Rows from before get the newest record of their
    // type, student and score saved before they came, as an attempt without the id still does.
    R"(
ALTER TABLE attempts ADD COLUMN record_id BIGINT;
ALTER TABLE attempts ADD COLUMN item_points TEXT;
CREATE INDEX records_by_student ON records (student_id, type);
UPDATE attempts SET record_id = (SELECT r.id FROM records r WHERE r.type = attempts.type
  AND r.student_id = attempts.student_id AND r.score = attempts.score AND r.total_score = attempts.total_score
  AND r.created_ms <= attempts.created_ms ORDER BY r.created_ms DESC, r.id DESC LIMIT 1);
CREATE INDEX attempts_by_record ON attempts (record_id);
)",
};

// The log only where the points were not worked out when it was stored.
constexpr const char* kItemPointsColumns =
    "SELECT type, student_id, record_date_ms, score, total_score, CASE WHEN item_points IS NULL THEN body ELSE '' END,"
    " created_ms, COALESCE(record_id, 0), COALESCE(item_points, '')";
// Same nine columns in the same order as the list above, so AttemptRows can read the result of
// either. The two nullable columns come back as 0 and an empty text instead of NULL, the reverse
// of what put_attempt does when it stores them.
constexpr const char* kAttemptColumns =
    "SELECT type, student_id, record_date_ms, score, total_score, body, created_ms, COALESCE(record_id, 0),"
    " COALESCE(item_points, '')";

// As in the SQLite store: $1 type, $2 group, $3 year, $4 part of the name, $5 from, $6 before.
std::string Filtered(const char* select, const char* rest) {
    // Each condition but the one on $5 has a neutral value that switches it off: '' for the texts,
    // 0 for $6. With group 'A' and the rest neutral, the rows of group A from $5 on remain. The
    // range takes in $5 and leaves out $6, so adjoining ranges never count a record twice. strpos
    // is used instead of LIKE, so % and _ in a typed name are plain characters; 'an' finds 'Anna'
    // because both sides are lowered. A query that adds parameters in `rest` numbers them from $7.
    return std::string(select) +
           " FROM records WHERE ($1 = '' OR type = $1) AND ($2 = '' OR tutorial_group = $2)"
           " AND ($3 = '' OR student_year = $3) AND ($4 = '' OR strpos(lower(student_name), lower($4)) > 0)"
           " AND created_ms >= $5::bigint AND ($6::bigint = 0 OR created_ms < $6::bigint)" +
           rest;
}
// A new migration step must come with a raised Store::SchemaVersion, or the build stops here.
static_assert(std::size(kMigrations) == Store::SchemaVersion);

// The key of the advisory lock every instance takes to create or migrate the schema (the tests
// hold it too).
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7311904826)";

// Owns one PGresult, so that Exec and Prepare free it even when Check throws. PQclear accepts
// null, which libpq returns when it has no memory for a result. Copying is deleted because two
// owners would free the same result twice.
struct Result {
    PGresult* r;
    explicit Result(PGresult* p) : r(p) {}
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
};

// One connection and the statements prepared on it. A connection the server dropped (a
// restart, a failover, an administrator's pg_terminate_backend) fails the statement that found
// it gone; the connection is then made again, with its statements, for the next one.
class Connection {
public:
    // `name` shows in pg_stat_activity ("wardsim-courseware writer").
    Connection(const std::string& url, const char* name) {
        // libpq reads these as parallel arrays ended by a null key. The last argument, 1, lets
        // dbname hold a whole connection string or URI. Later keys override what that string sets,
        // so `name` wins over an application_name in the URL.
        const char* keys[] = {"dbname", "application_name", nullptr};
        const char* values[] = {url.c_str(), name, nullptr};
        c_ = PQconnectdbParams(keys, values, 1);
        // PQstatus reports a null connection as bad, so this one test covers both failures.
        if (PQstatus(c_) != CONNECTION_OK) {
            std::string m = c_ ? PQerrorMessage(c_) : "out of memory";
            // The message above is copied first because it lives inside the connection. The
            // connection is finished here since a destructor does not run for an object whose
            // constructor throws.
            PQfinish(c_);
            c_ = nullptr;
            throw std::runtime_error("postgresql: cannot connect: " + m);
        }
    }
    ~Connection() {
        if (c_) PQfinish(c_);
    }
    // Uses PQexec, which accepts several statements separated by semicolons, as the migration
    // steps need; prepared statements hold just one. It throws on failure but does not reconnect,
    // so it serves the start, while later work goes through Run.
    void Exec(const char* sql) {
        Result r(PQexec(c_, sql));
        Check(r, sql);
    }
    // Remembers the statement once the server has accepted it, so that Reconnect can prepare it
    // again. `name` is kept as a pointer and must outlive the connection, as the string literals
    // passed here do.
    void Prepare(const char* name, const char* sql, int params) {
        Result r(PQprepare(c_, name, sql, params, nullptr));
        Check(r, name);
        prepared_.push_back({name, sql, params});
    }
    // Runs a prepared statement with text parameters.
    PGresult* Run(const char* name, std::initializer_list<const std::string*> params) {
        // Holds at most 16 parameters, with no check on the count; put_attempt, with nine, is the
        // longest list. The strings are pointed to, not copied, so they must live until the call
        // returns.
        const char* values[16];
        int lengths[16];
        int n = 0;
        for (auto* p : params) {
            values[n] = p->c_str();
            lengths[n] = static_cast<int>(p->size());
            ++n;
        }
        // The null and the final 0 ask for text in both directions, which is why callers turn
        // numbers into strings and parse them back from Field.
        PGresult* r = PQexecPrepared(c_, name, n, values, lengths, nullptr, 0);
        auto st = PQresultStatus(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            std::string m = PQresultErrorMessage(r);
            // A lost connection can leave no result at all, and then the reason is found on the
            // connection instead.
            if (m.empty()) m = PQerrorMessage(c_);
            PQclear(r);
            // Comes after the message is copied, since a reset replaces the connection's error
            // text. The failed statement is not run again: it may have been part of a transaction
            // that is now gone, or have taken effect before the answer was lost. The caller
            // decides.
            Reconnect();
            throw std::runtime_error(std::string("postgresql: ") + name + ": " + m);
        }
        // The caller owns the result and must PQclear it, or hand it to AttemptRows, which does.
        return r;
    }

private:
    void Check(const Result& r, const char* what) {
        auto st = PQresultStatus(r.r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
            throw std::runtime_error(std::string("postgresql: ") + what + ": " + PQresultErrorMessage(r.r));
    }
    void Reconnect() {
        // An ordinary SQL error, such as a duplicate key, leaves the connection good, and then
        // nothing is reset.
        if (PQstatus(c_) != CONNECTION_BAD) return;
        PQreset(c_);
        if (PQstatus(c_) != CONNECTION_OK) return;  // tried again at the next failure
        // Prepared statements belong to the server session and vanish with it, so the new session
        // needs them again under the same names.
        for (auto& p : prepared_) PQclear(PQprepare(c_, p.name, p.sql.c_str(), p.params, nullptr));
    }
    // What Reconnect needs to repeat a PQprepare call.
    struct Prepared {
        const char* name;
        std::string sql;  // a copy: some are built at start
        int params;
    };
    PGconn* c_ = nullptr;
    std::vector<Prepared> prepared_;
};

// Copies the value out, so the string stays valid after PQclear. A NULL reads as an empty string,
// which std::stoll would throw on; the queries therefore turn nullable numbers into 0 with
// COALESCE.
std::string Field(PGresult* r, int row, int col) { return std::string(PQgetvalue(r, row, col), static_cast<std::size_t>(PQgetlength(r, row, col))); }

// Keeps two connections, each behind its own mutex, because a libpq connection serves one thread
// at a time. Statements that change rows run on writer_ under writeMutex_, lookups on reader_
// under readMutex_, so a long results query does not hold up a save. A method locks, turns its
// numbers into text, runs a statement prepared in the constructor, copies the rows out and frees
// the result. No method takes both mutexes, so they cannot deadlock against each other.
class PostgresStore : public Store {
public:
    explicit PostgresStore(const std::string& url)
        : writer_(url, "wardsim-courseware writer"), reader_(url, "wardsim-courseware reader") {
        // Keeps the "already exists, skipping" notices of CREATE TABLE IF NOT EXISTS quiet during
        // the migration that follows.
        writer_.Exec("SET client_min_messages = warning");
        // Must come before the statements below: the server parses them when they are prepared,
        // and refuses those that name a table or column not yet there.
        Migrate();
        // RETURNING id hands back the generated key in the same round trip, for Insert to put into
        // the record.
        writer_.Prepare("insert",
                        "INSERT INTO records (type, student_id, student_name, student_year, tutorial_group, score,"
                        " total_score, created_ms) VALUES ($1, $2, $3, $4, $5, $6::integer, $7::integer, $8::bigint)"
                        " RETURNING id",
                        8);
        // Transaction commands are prepared too so that they go through Run. If the connection
        // died while idle, BEGIN is what finds out, and Run renews it for the next batch.
        writer_.Prepare("begin", "BEGIN", 0);
        writer_.Prepare("commit", "COMMIT", 0);
        writer_.Prepare("rollback", "ROLLBACK", 0);
        // An account with this e-mail address is overwritten in full, including its disabled flag
        // and role, so the caller must pass complete values.
        writer_.Prepare("put_account",
                        "INSERT INTO accounts (email, family_name, password_hash, disabled, role)"
                        " VALUES ($1, $2, $3, $4::boolean, $5)"
                        " ON CONFLICT (email) DO UPDATE SET family_name = EXCLUDED.family_name,"
                        " password_hash = EXCLUDED.password_hash, disabled = EXCLUDED.disabled, role = EXCLUDED.role",
                        5);
        // Has no ON CONFLICT clause: a token hash already in the table makes the statement fail,
        // and no session is taken over.
        writer_.Prepare("put_session",
                        "INSERT INTO web_sessions (token_hash, email, csrf, last_seen_ms) VALUES ($1, $2, $3, $4::bigint)", 4);
        writer_.Prepare("remove_stale", "DELETE FROM web_sessions WHERE last_seen_ms <= $1::bigint", 1);
        // Tests and renews the session in one statement, so no other instance can slip in between.
        // The condition sees the old last_seen_ms, and a session seen exactly at $3 counts as
        // stale. No row comes back for an unknown or a stale token.
        writer_.Prepare("touch_session",
                        "UPDATE web_sessions SET last_seen_ms = $2::bigint WHERE token_hash = $1"
                        " AND last_seen_ms > $3::bigint RETURNING email, csrf",
                        3);
        writer_.Prepare("remove_session", "DELETE FROM web_sessions WHERE token_hash = $1", 1);
        // The id breaks ties between records saved in the same millisecond; without it, rows could
        // move between pages from one query to the next. The order is that of the records_by_time
        // index.
        reader_.Prepare("find_records",
                        Filtered("SELECT id, type, student_id, student_name, student_year, tutorial_group, score,"
                                 " total_score, created_ms",
                                 " ORDER BY created_ms DESC, id DESC OFFSET $7::bigint LIMIT $8::bigint")
                            .c_str(),
                        8);
        // Shares its WHERE clause with find_records, so the total fits the pages shown.
        reader_.Prepare("count_records", Filtered("SELECT COUNT(*)", "").c_str(), 6);
        writer_.Prepare("remove_account", "DELETE FROM accounts WHERE email = $1", 1);
        // Deletes the record and notes the removal in one statement, so neither can happen without
        // the other. If the id is unknown, `gone` is empty and nothing is inserted. The row count
        // reported is that of the INSERT: 1 for a removal, 0 for none.
        writer_.Prepare("remove_record",
                        "WITH gone AS (DELETE FROM records WHERE id = $1::bigint RETURNING id)"
                        " INSERT INTO removals (record_id, removed_ms) SELECT id, $2::bigint FROM gone",
                        2);
        writer_.Prepare("put_version",
                        "INSERT INTO versions (platform, version, force_update, store_url) VALUES ($1, $2, $3::boolean, $4)"
                        " ON CONFLICT (platform) DO UPDATE SET version = EXCLUDED.version,"
                        " force_update = EXCLUDED.force_update, store_url = EXCLUDED.store_url",
                        4);
        // The columns here, in find_records and in find_record must keep the order Rows reads them
        // in.
        reader_.Prepare("after",
                        "SELECT id, type, student_id, student_name, student_year, tutorial_group, score, total_score,"
                        " created_ms FROM records WHERE id > $1::bigint ORDER BY id",
                        1);
        // PostgreSQL writes booleans as 't' and 'f'; the CASE gives the '1' and '0' that the
        // readers compare with. The accounts statement below returns the same columns.
        reader_.Prepare("account",
                        "SELECT email, family_name, password_hash, CASE WHEN disabled THEN '1' ELSE '0' END, role"
                        " FROM accounts WHERE email = $1",
                        1);
        reader_.Prepare("accounts",
                        "SELECT email, family_name, password_hash, CASE WHEN disabled THEN '1' ELSE '0' END, role"
                        " FROM accounts ORDER BY email",
                        0);
        // MAX over an empty table is NULL, so COALESCE gives 0 before the first removal.
        reader_.Prepare("removal_mark", "SELECT COALESCE(MAX(seq), 0) FROM removals", 0);
        // Sending an attempt again, with the same type, student and record date, replaces the
        // stored one but keeps its id. NULLIF stores a record id of 0 and empty item points as
        // NULL, meaning not known. attempts_of relies on that NULL to choose whether to return the
        // body.
        writer_.Prepare("put_attempt",
                        "INSERT INTO attempts (type, student_id, record_date_ms, score, total_score, body, created_ms, record_id,"
                        " item_points) VALUES ($1, $2, $3::bigint, $4::integer, $5::integer, $6, $7::bigint,"
                        " NULLIF($8::bigint, 0), NULLIF($9, ''))"
                        " ON CONFLICT (type, student_id, record_date_ms) DO UPDATE SET score = EXCLUDED.score,"
                        " total_score = EXCLUDED.total_score, body = EXCLUDED.body, created_ms = EXCLUDED.created_ms,"
                        " record_id = EXCLUDED.record_id, item_points = EXCLUDED.item_points",
                        9);
        reader_.Prepare("attempts", (std::string(kAttemptColumns) + " FROM attempts ORDER BY id").c_str(), 0);
        reader_.Prepare("find_record",
                        "SELECT id, type, student_id, student_name, student_year, tutorial_group, score, total_score,"
                        " created_ms FROM records WHERE id = $1::bigint",
                        1);
        // The same rule as in the last migration step: the newest record with the same student,
        // type and scores that was saved no later than $5. $1 is the type and $2 the student,
        // although the student is tested first.
        reader_.Prepare("match_record",
                        "SELECT id FROM records WHERE student_id = $2 AND type = $1 AND score = $3::integer"
                        " AND total_score = $4::integer AND created_ms <= $5::bigint ORDER BY created_ms DESC, id DESC LIMIT 1",
                        5);
        // Several attempts can name one record, since record_id has no unique constraint; the one
        // with the highest id is taken.
        reader_.Prepare("attempt_of",
                        (std::string(kAttemptColumns) + " FROM attempts WHERE record_id = $1::bigint ORDER BY id DESC LIMIT 1").c_str(),
                        1);
        // Reads from the inside out: the ids of the records that pass the filter, then the highest
        // attempt id for each of them, then those attempts. If record 7 has attempts 12 and 15,
        // just 15 is returned; a record without an attempt gives no row. The filter's $1 to $6 are
        // the only parameters.
        reader_.Prepare("attempts_of",
                        (std::string(kItemPointsColumns) +
                         " FROM attempts WHERE id IN (SELECT MAX(id) FROM attempts WHERE record_id IN (" +
                         Filtered("SELECT id", "") + ") GROUP BY record_id) ORDER BY record_id")
                            .c_str(),
                        6);
        reader_.Prepare("versions",
                        "SELECT platform, version, CASE WHEN force_update THEN '1' ELSE '0' END, store_url FROM versions"
                        " ORDER BY platform",
                        0);
    }

    // Stores the batch in one transaction: either the whole batch is saved or none of it, and then
    // the error is thrown. An empty batch commits an empty transaction.
    void Insert(std::vector<StoredRecord>& batch) override {
        std::lock_guard lock(writeMutex_);
        // Stands outside the try because a failed BEGIN leaves nothing to roll back.
        PQclear(writer_.Run("begin", {}));
        try {
            for (auto& r : batch) {
                std::string score = std::to_string(r.score), total = std::to_string(r.totalScore),
                            created = std::to_string(r.createdMs);
                PGresult* res = writer_.Run("insert", {&r.type, &r.studentId, &r.studentName, &r.studentYear,
                                                       &r.tutorialGroup, &score, &total, &created});
                // Set before the commit, so after a throw the ids in the batch must not be used:
                // their rows were not kept.
                r.id = std::stoll(Field(res, 0, 0));
                PQclear(res);
            }
            PQclear(writer_.Run("commit", {}));
        } catch (...) {
            try {
                // Frees the connection from the failed transaction; otherwise the server would
                // refuse the next statements on it. If the connection was lost, the server has
                // dropped the transaction itself. A failure here is swallowed so that the first
                // error is the one the caller sees.
                PQclear(writer_.Run("rollback", {}));
            } catch (...) {
            }
            throw;
        }
    }

    // Returns the records with an id above the given one, lowest first, so the last row's id can
    // be the next starting point. With 0 it returns the whole table, as the generated ids start at
    // 1.
    std::vector<StoredRecord> RecordsAfter(std::int64_t id) override {
        std::lock_guard lock(readMutex_);
        std::string from = std::to_string(id);
        PGresult* res = reader_.Run("after", {&from});
        auto out = Rows(res);
        PQclear(res);
        return out;
    }

    // Reads by position: id, type, student id, name, year, group, score, total, time. Unlike
    // AttemptRows it leaves the result to the caller to clear.
    static std::vector<StoredRecord> Rows(PGresult* res) {
        std::vector<StoredRecord> out;
        for (int i = 0, n = PQntuples(res); i < n; ++i) {
            StoredRecord r;
            r.id = std::stoll(Field(res, i, 0));
            r.type = Field(res, i, 1);
            r.studentId = Field(res, i, 2);
            r.studentName = Field(res, i, 3);
            r.studentYear = Field(res, i, 4);
            r.tutorialGroup = Field(res, i, 5);
            r.score = std::stoi(Field(res, i, 6));
            r.totalScore = std::stoi(Field(res, i, 7));
            r.createdMs = std::stoll(Field(res, i, 8));
            out.push_back(std::move(r));
        }
        return out;
    }

    // Compares the address exactly, so it must be given in the form it was stored in; SignIn
    // normalizes it first. The primary key allows one row at most, and no row gives an empty
    // optional.
    std::optional<Account> FindAccount(const std::string& email) override {
        std::lock_guard lock(readMutex_);
        PGresult* res = reader_.Run("account", {&email});
        std::optional<Account> a;
        if (PQntuples(res) == 1)
            a = Account{Field(res, 0, 0), Field(res, 0, 1), Field(res, 0, 2), Field(res, 0, 3) == "1", Field(res, 0, 4)};
        PQclear(res);
        return a;
    }

    void PutAccount(const Account& a) override {
        std::lock_guard lock(writeMutex_);
        std::string disabled = a.disabled ? "true" : "false";
        PQclear(writer_.Run("put_account", {&a.email, &a.familyName, &a.passwordHash, &disabled, &a.role}));
    }

    std::vector<StoredRecord> FindRecords(const RecordFilter& f, std::int64_t offset, std::int64_t limit) override {
        std::lock_guard lock(readMutex_);
        // A negative limit means no limit and is sent as the largest BIGINT. Offset 50 with limit
        // 25 gives the 51st to the 75th newest match. toMs of 0 leaves the range open at its end.
        std::string from = std::to_string(f.fromMs), to = std::to_string(f.toMs), skip = std::to_string(offset),
                    most = limit < 0 ? std::string("9223372036854775807") : std::to_string(limit);
        PGresult* res = reader_.Run("find_records", {&f.type, &f.group, &f.year, &f.name, &from, &to, &skip, &most});
        auto out = Rows(res);
        PQclear(res);
        return out;
    }

    std::int64_t CountRecords(const RecordFilter& f) override {
        std::lock_guard lock(readMutex_);
        std::string from = std::to_string(f.fromMs), to = std::to_string(f.toMs);
        PGresult* res = reader_.Run("count_records", {&f.type, &f.group, &f.year, &f.name, &from, &to});
        std::int64_t n = PQntuples(res) == 1 ? std::stoll(Field(res, 0, 0)) : 0;
        PQclear(res);
        return n;
    }

    void PutSession(const std::string& tokenHash, const WebSession& s) override {
        std::lock_guard lock(writeMutex_);
        // A new session also clears out old ones, of whatever account. With lastSeenMs
        // 1,000,000,000 the bound is 1,000,000,000 - 604,800,000 = 395,200,000, and sessions last
        // seen at or before it go.
        std::string stale = std::to_string(s.lastSeenMs - kForgetStaleMs), seen = std::to_string(s.lastSeenMs);
        // Runs as a statement of its own, outside a transaction, so the cleaning stands even if
        // the insert after it fails.
        PQclear(writer_.Run("remove_stale", {&stale}));
        PQclear(writer_.Run("put_session", {&tokenHash, &s.email, &s.csrf, &seen}));
    }

    std::optional<WebSession> TouchSession(const std::string& tokenHash, std::int64_t nowMs,
                                           std::int64_t staleBeforeMs) override {
        // Takes the writer although it returns data, because a successful look-up moves the
        // session's time forward.
        std::lock_guard lock(writeMutex_);
        std::string now = std::to_string(nowMs), stale = std::to_string(staleBeforeMs);
        PGresult* res = writer_.Run("touch_session", {&tokenHash, &now, &stale});
        std::optional<WebSession> s;
        // nowMs is what the row now holds, so it need not be read back.
        if (PQntuples(res) == 1) s = WebSession{Field(res, 0, 0), Field(res, 0, 1), nowMs};
        PQclear(res);
        // No row means the token is unknown or its session went stale. Deleting covers both: a
        // stale session is gone for good, and an unknown token matches nothing.
        if (!s) PQclear(writer_.Run("remove_session", {&tokenHash}));
        return s;
    }

    void RemoveSession(const std::string& tokenHash) override {
        std::lock_guard lock(writeMutex_);
        PQclear(writer_.Run("remove_session", {&tokenHash}));
    }

    std::vector<Account> Accounts() override {
        std::lock_guard lock(readMutex_);
        PGresult* res = reader_.Run("accounts", {});
        std::vector<Account> out;
        for (int i = 0, n = PQntuples(res); i < n; ++i)
            out.push_back({Field(res, i, 0), Field(res, i, 1), Field(res, i, 2), Field(res, i, 3) == "1", Field(res, i, 4)});
        PQclear(res);
        return out;
    }

    bool RemoveAccount(const std::string& email) override {
        std::lock_guard lock(writeMutex_);
        PGresult* res = writer_.Run("remove_account", {&email});
        // PQcmdTuples gives the number of affected rows as text held in the result, so it is
        // compared before PQclear.
        bool gone = std::string(PQcmdTuples(res)) != "0";
        PQclear(res);
        return gone;
    }

    bool RemoveRecord(std::int64_t id) override {
        std::lock_guard lock(writeMutex_);
        // The removal time comes from this server's clock, in milliseconds since 1970 like the
        // other times.
        std::string which = std::to_string(id), now = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::system_clock::now().time_since_epoch()).count());
        PGresult* res = writer_.Run("remove_record", {&which, &now});
        // Counts the rows written to removals, not those deleted from records; the statement makes
        // the two equal.
        bool gone = std::string(PQcmdTuples(res)) != "0";
        PQclear(res);
        return gone;
    }

    // The highest removal number so far. Each removal draws a larger number from the sequence, so
    // a changed mark shows that a record was removed, by this or another instance.
    std::int64_t RemovalMark() override {
        std::lock_guard lock(readMutex_);
        PGresult* res = reader_.Run("removal_mark", {});
        std::int64_t mark = PQntuples(res) == 1 ? std::stoll(Field(res, 0, 0)) : 0;
        PQclear(res);
        return mark;
    }

    std::vector<VersionInfo> Versions() override {
        std::lock_guard lock(readMutex_);
        PGresult* res = reader_.Run("versions", {});
        std::vector<VersionInfo> out;
        for (int i = 0, n = PQntuples(res); i < n; ++i)
            out.push_back({Field(res, i, 0), Field(res, i, 1), Field(res, i, 2) == "1", Field(res, i, 3)});
        PQclear(res);
        return out;
    }

    void PutVersion(const VersionInfo& v) override {
        std::lock_guard lock(writeMutex_);
        std::string force = v.force ? "true" : "false";
        PQclear(writer_.Run("put_version", {&v.platform, &v.version, &force, &v.storeUrl}));
    }

    // The nine values must follow $1 to $9 of put_attempt, where the record date comes third,
    // before the scores.
    void PutAttempt(const StoredAttempt& a) override {
        std::lock_guard lock(writeMutex_);
        std::string date = std::to_string(a.recordDateMs), score = std::to_string(a.score), total = std::to_string(a.totalScore),
                    created = std::to_string(a.createdMs);
        std::string record = std::to_string(a.recordId);
        PQclear(writer_.Run("put_attempt", {&a.type, &a.studentId, &date, &score, &total, &a.body, &created, &record, &a.itemPoints}));
    }

    // Takes over the result and clears it, so callers can pass Run's return value straight in and
    // must not use it again.
    static std::vector<StoredAttempt> AttemptRows(PGresult* res) {
        std::vector<StoredAttempt> out;
        // StoredAttempt is filled by position and has the scores before the date, while the query
        // returns the date as column 2; hence columns 3 and 4 are read before it.
        for (int i = 0, n = PQntuples(res); i < n; ++i)
            out.push_back({Field(res, i, 0), Field(res, i, 1), std::stoi(Field(res, i, 3)), std::stoi(Field(res, i, 4)),
                           std::stoll(Field(res, i, 2)), Field(res, i, 5), std::stoll(Field(res, i, 6)),
                           std::stoll(Field(res, i, 7)), Field(res, i, 8)});
        PQclear(res);
        return out;
    }

    std::vector<StoredAttempt> Attempts() override {
        std::lock_guard lock(readMutex_);
        return AttemptRows(reader_.Run("attempts", {}));
    }

    std::optional<StoredRecord> FindRecord(std::int64_t id) override {
        std::lock_guard lock(readMutex_);
        std::string which = std::to_string(id);
        PGresult* res = reader_.Run("find_record", {&which});
        auto rows = Rows(res);
        PQclear(res);
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    }

    // For an attempt that came without its record's id. With matching records saved at 3000, 4900
    // and 5200 and atMs 5000, the one from 4900 is chosen; with none saved by then the result is
    // empty.
    std::optional<std::int64_t> MatchRecord(const StoredAttempt& a, std::int64_t atMs) override {
        std::lock_guard lock(readMutex_);
        std::string score = std::to_string(a.score), total = std::to_string(a.totalScore), at = std::to_string(atMs);
        PGresult* res = reader_.Run("match_record", {&a.type, &a.studentId, &score, &total, &at});
        std::optional<std::int64_t> id;
        if (PQntuples(res) == 1) id = std::stoll(Field(res, 0, 0));
        PQclear(res);
        return id;
    }

    std::optional<StoredAttempt> AttemptOf(std::int64_t recordId) override {
        std::lock_guard lock(readMutex_);
        std::string which = std::to_string(recordId);
        auto rows = AttemptRows(reader_.Run("attempt_of", {&which}));
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    }

    // Gives at most one attempt for each record that passes the filter, in order of record id. The
    // body is left empty where the item points are stored, which spares sending long logs; where
    // they are not, the caller gets the body to work them out.
    std::vector<StoredAttempt> ItemPointsOf(const RecordFilter& f) override {
        std::lock_guard lock(readMutex_);
        std::string from = std::to_string(f.fromMs), to = std::to_string(f.toMs);
        return AttemptRows(reader_.Run("attempts_of", {&f.type, &f.group, &f.year, &f.name, &from, &to}));
    }

    const char* Kind() const override { return "postgresql"; }

private:
    // A session unseen this long is deleted when the next one is made, whatever the time limit.
    static constexpr std::int64_t kForgetStaleMs = 7LL * 24 * 3600 * 1000;

    // Instances started together on an empty database: the advisory lock lets one create the
    // schema while the others wait, then they find it made.
    void Migrate() {
        // PostgreSQL can roll back table changes, so the steps run in one transaction and a
        // failing step leaves the schema as it was. The advisory lock is tied to the transaction
        // too, and ends with COMMIT or ROLLBACK.
        writer_.Exec("BEGIN");
        try {
            writer_.Exec(kSchemaLock);
            // The version must be read after the lock is held. An instance that waited would
            // otherwise act on what it saw before the first one finished, and run the same steps
            // again.
            MigrateFrom(CurrentVersion(), kMigrations, [&](const char* sql) { writer_.Exec(sql); });
            writer_.Exec("COMMIT");
        } catch (...) {
            try {
                writer_.Exec("ROLLBACK");
            } catch (...) {
            }
            throw;
        }
    }
    int CurrentVersion() {
        // to_regclass gives NULL for a missing table where a plain query would raise an error, and
        // an error here would abort the whole migration transaction.
        writer_.Prepare("has_table", "SELECT to_regclass($1) IS NOT NULL", 1);
        auto has = [&](const std::string& table) {
            PGresult* res = writer_.Run("has_table", {&table});
            bool found = PQntuples(res) == 1 && Field(res, 0, 0) == "t";
            PQclear(res);
            return found;
        };
        // The first release kept no version table, so its schema is known by the records table
        // alone and counts as 1; with neither table the database is new and counts as 0.
        if (!has("schema_version")) return has("records") ? 1 : 0;
        // Prepared this late because the server would refuse it while the table does not exist.
        writer_.Prepare("schema_version", "SELECT version FROM schema_version", 0);
        PGresult* res = writer_.Run("schema_version", {});
        // -1 marks a table without exactly one row. Taking that for version 0 would run the steps
        // again over a schema already in use, so the start is stopped instead.
        int version = PQntuples(res) == 1 ? std::stoi(Field(res, 0, 0)) : -1;
        PQclear(res);
        if (version < 0) throw std::runtime_error("postgresql: the schema_version table is empty");
        return version;
    }

    std::mutex writeMutex_, readMutex_;
    // Built in this order, before the constructor's body runs. If the reader cannot connect, the
    // writer is closed again and the error reaches the caller of OpenPostgresStore.
    Connection writer_, reader_;
};

}  // namespace

// Throws if the server cannot be reached or the schema cannot be brought up to date; it does not
// return null.
std::unique_ptr<Store> OpenPostgresStore(const std::string& url) { return std::make_unique<PostgresStore>(url); }

}  // namespace courseware

#else

namespace courseware {
// Without libpq there is no store to open, and null tells the caller so.
std::unique_ptr<Store> OpenPostgresStore(const std::string&) { return nullptr; }
}  // namespace courseware

#endif
