#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

#include "servers/courseware/Store.h"

namespace courseware {
namespace {

const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS records (
  id INTEGER PRIMARY KEY AUTOINCREMENT, type TEXT NOT NULL, student_id TEXT NOT NULL,
  student_name TEXT NOT NULL, student_year TEXT NOT NULL, tutorial_group TEXT NOT NULL,
  score INTEGER NOT NULL, total_score INTEGER NOT NULL, created_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS accounts (
  email TEXT PRIMARY KEY, family_name TEXT NOT NULL, password_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS versions (
  platform TEXT PRIMARY KEY, version TEXT NOT NULL, force_update INTEGER NOT NULL, store_url TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS attempts (
  id INTEGER PRIMARY KEY AUTOINCREMENT, type TEXT NOT NULL, student_id TEXT NOT NULL, record_date_ms INTEGER NOT NULL,
  score INTEGER NOT NULL, total_score INTEGER NOT NULL, body TEXT NOT NULL, created_ms INTEGER NOT NULL,
  UNIQUE (type, student_id, record_date_ms));
)";

class Db {
public:
    explicit Db(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        sqlite3_busy_timeout(db_, 10000);
    }
    ~Db() {
        for (auto* s : statements_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    void Exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string m = err ? err : "error";
            sqlite3_free(err);
            throw std::runtime_error("sqlite: " + m);
        }
    }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
        statements_.push_back(s);
        return s;
    }
    void Step(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    sqlite3* get() { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

void Bind(sqlite3_stmt* s, int i, const std::string& v) { sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
std::string Text(sqlite3_stmt* s, int i) {
    auto* p = sqlite3_column_text(s, i);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(s, i))) : std::string();
}

class SqliteStore : public Store {
public:
    explicit SqliteStore(const std::string& file) : writer_(file), reader_(file) {
        writer_.Exec("PRAGMA journal_mode=WAL");
        // FULL: a commit is on disk (the WAL is synced) before Insert returns.
        writer_.Exec("PRAGMA synchronous=FULL");
        writer_.Exec(kSchema);
        insert_ = writer_.Prepare(
            "INSERT INTO records (type, student_id, student_name, student_year, tutorial_group, score, total_score,"
            " created_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        begin_ = writer_.Prepare("BEGIN IMMEDIATE");
        commit_ = writer_.Prepare("COMMIT");
        rollback_ = writer_.Prepare("ROLLBACK");
        putAccount_ = writer_.Prepare(
            "INSERT INTO accounts (email, family_name, password_hash) VALUES (?1, ?2, ?3)"
            " ON CONFLICT(email) DO UPDATE SET family_name = excluded.family_name, password_hash = excluded.password_hash");
        putVersion_ = writer_.Prepare(
            "INSERT INTO versions (platform, version, force_update, store_url) VALUES (?1, ?2, ?3, ?4)"
            " ON CONFLICT(platform) DO UPDATE SET version = excluded.version, force_update = excluded.force_update,"
            " store_url = excluded.store_url");
        after_ = reader_.Prepare(
            "SELECT id, type, student_id, student_name, student_year, tutorial_group, score, total_score, created_ms"
            " FROM records WHERE id > ?1 ORDER BY id");
        putAttempt_ = writer_.Prepare(
            "INSERT INTO attempts (type, student_id, record_date_ms, score, total_score, body, created_ms)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(type, student_id, record_date_ms) DO UPDATE SET"
            " score = excluded.score, total_score = excluded.total_score, body = excluded.body, created_ms = excluded.created_ms");
        attempts_ = reader_.Prepare(
            "SELECT type, student_id, record_date_ms, score, total_score, body, created_ms FROM attempts ORDER BY id");
        account_ = reader_.Prepare("SELECT email, family_name, password_hash FROM accounts WHERE email = ?1");
        versions_ = reader_.Prepare("SELECT platform, version, force_update, store_url FROM versions ORDER BY platform");
    }

    void Insert(std::vector<StoredRecord>& batch) override {
        std::lock_guard lock(writeMutex_);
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
                r.id = sqlite3_last_insert_rowid(writer_.get());
            }
            writer_.Step(commit_);
        } catch (...) {
            sqlite3_reset(rollback_);
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
            throw;
        }
    }

    std::vector<StoredRecord> RecordsAfter(std::int64_t id) override {
        std::lock_guard lock(readMutex_);
        std::vector<StoredRecord> out;
        sqlite3_bind_int64(after_, 1, id);
        int rc;
        while ((rc = sqlite3_step(after_)) == SQLITE_ROW) {
            StoredRecord r;
            r.id = sqlite3_column_int64(after_, 0);
            r.type = Text(after_, 1);
            r.studentId = Text(after_, 2);
            r.studentName = Text(after_, 3);
            r.studentYear = Text(after_, 4);
            r.tutorialGroup = Text(after_, 5);
            r.score = sqlite3_column_int(after_, 6);
            r.totalScore = sqlite3_column_int(after_, 7);
            r.createdMs = sqlite3_column_int64(after_, 8);
            out.push_back(std::move(r));
        }
        sqlite3_reset(after_);
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(reader_.get()));
        return out;
    }

    std::optional<Account> FindAccount(const std::string& email) override {
        std::lock_guard lock(readMutex_);
        Bind(account_, 1, email);
        std::optional<Account> a;
        if (sqlite3_step(account_) == SQLITE_ROW) a = Account{Text(account_, 0), Text(account_, 1), Text(account_, 2)};
        sqlite3_reset(account_);
        return a;
    }

    void PutAccount(const Account& a) override {
        std::lock_guard lock(writeMutex_);
        Bind(putAccount_, 1, a.email);
        Bind(putAccount_, 2, a.familyName);
        Bind(putAccount_, 3, a.passwordHash);
        writer_.Step(putAccount_);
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

    void PutAttempt(const StoredAttempt& a) override {
        std::lock_guard lock(writeMutex_);
        Bind(putAttempt_, 1, a.type);
        Bind(putAttempt_, 2, a.studentId);
        sqlite3_bind_int64(putAttempt_, 3, a.recordDateMs);
        sqlite3_bind_int(putAttempt_, 4, a.score);
        sqlite3_bind_int(putAttempt_, 5, a.totalScore);
        Bind(putAttempt_, 6, a.body);
        sqlite3_bind_int64(putAttempt_, 7, a.createdMs);
        writer_.Step(putAttempt_);
    }

    std::vector<StoredAttempt> Attempts() override {
        std::lock_guard lock(readMutex_);
        std::vector<StoredAttempt> out;
        int rc;
        while ((rc = sqlite3_step(attempts_)) == SQLITE_ROW)
            out.push_back({Text(attempts_, 0), Text(attempts_, 1), sqlite3_column_int(attempts_, 3), sqlite3_column_int(attempts_, 4),
                           sqlite3_column_int64(attempts_, 2), Text(attempts_, 5), sqlite3_column_int64(attempts_, 6)});
        sqlite3_reset(attempts_);
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(reader_.get()));
        return out;
    }

    const char* Kind() const override { return "sqlite"; }

private:
    std::mutex writeMutex_, readMutex_;
    Db writer_, reader_;
    sqlite3_stmt *insert_, *begin_, *commit_, *rollback_, *putAccount_, *putVersion_, *putAttempt_;
    sqlite3_stmt *after_, *account_, *versions_, *attempts_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::filesystem::path& file) {
    return std::make_unique<SqliteStore>(file.string());
}

std::unique_ptr<Store> Store::Open(const std::string& url, const std::filesystem::path& dataDir) {
    if (url.empty()) return OpenSqliteStore(dataDir / "courseware.db");
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        auto s = OpenPostgresStore(url);
        if (!s) throw std::runtime_error("this build has no PostgreSQL support (libpq was not found)");
        return s;
    }
    if (url.rfind("sqlite:", 0) == 0) return OpenSqliteStore(url.substr(7));
    throw std::runtime_error("--db: expected postgresql://... or sqlite:FILE");
}

}  // namespace courseware
