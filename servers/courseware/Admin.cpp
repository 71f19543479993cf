/*
 * Runs an operator's actions on accounts and results directly against a Store, and converts
 * between records and CSV, JSON and UTC text. The actions that take an address normalise it first,
 * so lookups use the same form of key that the import stores. An import goes from ReadCsv through
 * the row checks to the file of generated passwords and then to the store, in that order, so a bad
 * row or an unwritable file leaves the accounts as they were. An export checks its arguments,
 * reads and filters the records, then writes them in the chosen format.
 */
#include "servers/courseware/Admin.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>

#include "servers/courseware/SignIn.h"
#include "servers/courseware/TopTen.h"

namespace courseware::admin {
namespace {

// Checks the shape alone: 3 to 254 bytes, one @ with something on both sides, and no separators.
// The domain needs no dot, so a@b passes, while @bc, ab@ and a@b@c do not.
bool ValidEmail(const std::string& email) {
    if (email.size() < 3 || email.size() > 254) return false;
    auto at = email.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == email.size() || email.find('@', at + 1) != std::string::npos)
        return false;
    // The bytes are read as unsigned so that UTF-8 beyond ASCII (0x80 and up) passes; as signed
    // values they would be negative and fail the 0x20 test. Refusing commas and quotes also lets
    // UsersImport write addresses to its passwords file without quoting.
    for (unsigned char c : email)
        if (c <= 0x20 || c == 0x7F || c == ',' || c == '"') return false;
    return true;
}

// Unambiguous letters and digits (no 0/O, 1/l/I): read off a sheet and typed on a tablet.
std::string NewPassword() {
    static constexpr char kAlphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string p;
    // sizeof counts the terminating zero, hence the - 1: the draw is 0 to 54 over 55 characters.
    // randombytes_uniform has no bias towards low indexes, as a plain remainder would. Sixteen
    // draws give about 92 bits.
    for (int i = 0; i < 16; ++i) p.push_back(kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)]);
    return p;
}

}  // namespace

std::string CsvField(const std::string& v) {
    // A spreadsheet runs a cell that starts with one of these as a formula; a leading quote
    // makes it text. Tab and carriage return start formulas in some of them too.
    bool formula = !v.empty() && std::string_view("=+-@\t\r").find(v[0]) != std::string_view::npos;
    // The leading quote goes on before the test for quoting, so one cell can need both: =A1,B1
    // becomes '=A1,B1 and is then wrapped in double quotes for its comma.
    std::string cell = formula ? "'" + v : v;
    if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
    std::string out = "\"";
    for (char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string UtcText(std::int64_t ms) {
    // Whole seconds only: the division drops the milliseconds, so 86400999 gives
    // 1970-01-02T00:00:00Z.
    time_t t = static_cast<time_t>(ms / 1000);
    tm utc{};
    gmtime_r(&t, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

std::optional<std::string> TypeOf(const std::string& scenario) {
    // "NS1A" -> "Challenge1A"
    if (scenario.size() > 2 && scenario.rfind("NS", 0) == 0) {
        std::string type = "Challenge" + scenario.substr(2);
        // The built name must be one the top ten lists, so a well-formed but unknown scenario
        // gives nothing instead of a type that no record has.
        for (auto& t : TopTen::Types())
            if (t == type) return type;
    }
    return std::nullopt;
}

// The type must start with the nine letters of "Challenge": they are cut off unchecked, and substr
// throws std::out_of_range on anything shorter.
std::string Scenario(const std::string& type) { return "NS" + type.substr(std::string_view("Challenge").size()); }

void WriteCsv(const std::vector<StoredRecord>& records, std::ostream& out) {
    out << "id,scenario,student_id,student_name,year,group,score,total,saved\n";
    for (const StoredRecord& r : records)
        out << r.id << ',' << Scenario(r.type) << ',' << CsvField(r.studentId) << ',' << CsvField(r.studentName) << ','
            << CsvField(r.studentYear) << ',' << CsvField(r.tutorialGroup) << ',' << r.score << ',' << r.totalScore << ','
            << UtcText(r.createdMs) << '\n';
}

// Reads one byte at a time with a single piece of state, whether it is inside quotes. There,
// commas and line breaks are data; outside, they end a field or a row. Fields may differ in number
// from row to row, so callers check the count themselves.
std::optional<std::vector<std::vector<std::string>>> ReadCsv(std::string_view text, std::string& error) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false, any = false;
    int line = 1;
    // `any` remembers that the row had a comma or a quote, so a line holding just "" is a row with
    // one empty field while a blank line is none. The clears are needed because a moved-from
    // string or vector has no guaranteed content.
    auto endRow = [&] {
        if (any || !field.empty() || !row.empty()) {
            row.push_back(std::move(field));
            rows.push_back(std::move(row));
        }
        row.clear();
        field.clear();
        any = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            // Looks one byte ahead, since a quote ends the field unless another follows. In "a""b"
            // the pair adds one quote and the field reads a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n') ++line;
                field += c;
            }
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
            any = true;
        } else if (c == '\n' || c == '\r') {
            // Takes CRLF as one line break, so the line count stays right; a lone carriage return
            // ends a row as well.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRow();
            ++line;
        } else {
            field += c;
        }
    }
    // The line reported is where the text ran out, not where the quote was opened, because line
    // breaks inside the quotes were counted too.
    if (quoted) {
        error = "a quoted field is not closed (line " + std::to_string(line) + ")";
        return std::nullopt;
    }
    // The last row may have no line break after it. When it has one, this call finds nothing
    // pending and adds no row.
    endRow();
    return rows;
}

std::optional<std::int64_t> ParseUtc(const std::string& text) {
    tm t{};
    char rest = 0;
    int y, mo, d, h = 0, mi = 0, s = 0;
    // The trailing %c detects leftovers. A date must convert exactly three values, so nothing
    // follows the day; the long form must convert seven, the last being the Z. The length test
    // comes first and rules out shortened forms such as 2026-1-5.
    if (text.size() == 10 && std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &mo, &d, &rest) == 3) {
    } else if (text.size() == 20 &&
               std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &rest) == 7 &&
               rest == 'Z') {
    } else {
        return std::nullopt;
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    // timegm carries impossible dates over instead of failing: 31 April becomes 1 May, and the day
    // read back is 1, not 31. The range test above cannot see this because it does not know the
    // length of a month.
    time_t when = timegm(&t);
    tm back{};
    gmtime_r(&when, &back);
    if (back.tm_mday != d) return std::nullopt;  // 31 April and the like
    return static_cast<std::int64_t>(when) * 1000;
}

int UsersList(Store& store, std::ostream& out) {
    out << "email\tfamily_name\tstate\trole\n";
    for (const Account& a : store.Accounts())
        out << a.email << '\t' << a.familyName << '\t' << (a.disabled ? "disabled" : "enabled") << '\t' << a.role << '\n';
    return 0;
}

int UsersRemove(Store& store, const std::string& email, std::ostream& out, std::ostream& err) {
    std::string e = SignIn::NormalizeEmail(email);
    if (!store.RemoveAccount(e)) {
        err << "users remove: there is no account " << e << "\n";
        return 1;
    }
    out << "account " << e << " removed\n";
    return 0;
}

int UsersSetDisabled(Store& store, const std::string& email, bool disabled, std::ostream& out, std::ostream& err) {
    std::string e = SignIn::NormalizeEmail(email);
    auto a = store.FindAccount(e);
    if (!a) {
        err << "users " << (disabled ? "disable" : "enable") << ": there is no account " << e << "\n";
        return 1;
    }
    // Changes the flag on the account just read and writes the whole account back, so its name,
    // password hash and role stay as they were.
    a->disabled = disabled;
    store.PutAccount(*a);
    out << "account " << e << (disabled ? " disabled\n" : " enabled\n");
    return 0;
}

int UsersPasswd(Store& store, const std::string& email, const std::string& password, std::ostream& out,
                std::ostream& err) {
    std::string e = SignIn::NormalizeEmail(email);
    auto a = store.FindAccount(e);
    if (!a) {
        err << "users passwd: there is no account " << e << "\n";
        return 1;
    }
    // A missing password is a usage error, status 2, while an unknown account is status 1. Without
    // this test an empty input would be hashed and stored as the password.
    if (password.empty()) {
        err << "users passwd: no password on standard input\n";
        return 2;
    }
    a->passwordHash = SignIn::Hash(password);
    store.PutAccount(*a);
    out << "password of " << e << " changed\n";
    return 0;
}

int UsersImport(Store& store, const std::filesystem::path& csvFile, const std::filesystem::path& passwordsFile,
                std::ostream& out, std::ostream& err) {
    std::ifstream in(csvFile, std::ios::binary);
    if (!in) {
        err << "users import: cannot read " << csvFile.string() << "\n";
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    auto rows = ReadCsv(ss.str(), error);
    if (!rows) {
        err << "users import: " << csvFile.string() << ": " << error << "\n";
        return 1;
    }
    struct Entry {
        std::string email, familyName, password, role;
        bool generated;
    };
    std::vector<Entry> entries;
    std::set<std::string> seen;
    bool anyGenerated = false;
    // First pass: checks the rows and collects them without touching the store, so an error in the
    // last row still leaves the accounts unchanged.
    for (std::size_t i = 0; i < rows->size(); ++i) {
        auto& row = (*rows)[i];
        // Counts the rows ReadCsv returned, header included. Blank lines are not among them, so
        // this can be lower than the line number in an editor.
        std::string where = csvFile.string() + ": row " + std::to_string(i + 1);
        if (i == 0 && !row.empty()) {
            std::string first = SignIn::NormalizeEmail(row[0]);
            if (first == "email" || first == "e-mail") continue;  // a header
        }
        if (row.size() < 2 || row.size() > 4) {
            err << "users import: " << where
                << ": expected e-mail, family name, an optional password and an optional role, got " << row.size()
                << " fields\n";
            return 1;
        }
        Entry e{SignIn::NormalizeEmail(row[0]), row[1], row.size() >= 3 ? row[2] : std::string(),
                row.size() == 4 ? SignIn::NormalizeEmail(row[3]) : std::string(), false};
        if (e.role.empty()) e.role = "student";
        // A row without a fourth field has become a student by now, so this branch is reached with
        // four fields and row[3] exists for the message.
        if (e.role != "student" && e.role != "instructor") {
            err << "users import: " << where << ": the role is student or instructor, not \"" << row[3] << "\"\n";
            return 1;
        }
        if (!ValidEmail(e.email)) {
            err << "users import: " << where << ": \"" << e.email << "\" is not an e-mail address\n";
            return 1;
        }
        if (e.familyName.empty()) {
            err << "users import: " << where << ": the family name is empty\n";
            return 1;
        }
        // Compares normalised addresses, so two spellings that normalise to the same account count
        // as a duplicate instead of the later one replacing the earlier.
        if (!seen.insert(e.email).second) {
            err << "users import: " << where << ": " << e.email << " appears twice\n";
            return 1;
        }
        if (e.password.empty()) {
            e.generated = anyGenerated = true;
        }
        entries.push_back(std::move(e));
    }
    if (anyGenerated && passwordsFile.empty()) {
        err << "users import: some rows have no password: give --passwords FILE for the generated ones\n";
        return 1;
    }
    // libsodium has to be started before the passwords are drawn. It returns 1 when it is already
    // running, so only a negative value is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    if (anyGenerated) {
        // Made new (never over a file, never through a link), and readable by its owner only.
        int fd = ::open(passwordsFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            err << "users import: cannot make " << passwordsFile.string() << " (it must not exist yet): "
                << std::strerror(errno) << "\n";
            return 1;
        }
        // The file is written and synced before the first account is stored. The other order could
        // leave accounts whose generated password nobody has, since the store gets the hash alone.
        std::string text = "email,password\n";
        for (auto& e : entries)
            if (e.generated) {
                e.password = NewPassword();
                text += e.email + "," + e.password + "\n";
            }
        bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
        sodium_memzero(text.data(), text.size());
        // close comes first in the expression so that it runs even when the write failed; with
        // `ok` in front, the descriptor would stay open.
        ok = ::close(fd) == 0 && ok;
        if (!ok) {
            err << "users import: cannot write " << passwordsFile.string() << "\n";
            return 1;
        }
    }
    int added = 0, replaced = 0;
    for (auto& e : entries) {
        auto old = store.FindAccount(e.email);
        // An account that was disabled stays disabled through a new import. Its name, password and
        // role come from the row, so a row without a role makes an existing instructor a student.
        store.PutAccount({e.email, e.familyName, SignIn::Hash(e.password), old && old->disabled, e.role});
        sodium_memzero(e.password.data(), e.password.size());
        ++(old ? replaced : added);
    }
    out << "users import: " << added << " added, " << replaced << " replaced";
    if (anyGenerated) out << "; generated passwords are in " << passwordsFile.string();
    out << "\n";
    return 0;
}

int ResultsExport(Store& store, const std::string& scenario, const std::string& since, const std::string& format,
                  std::ostream& out, std::ostream& err) {
    std::optional<std::string> type;
    // The assignment inside the condition is intended: `type` stays empty when no scenario was
    // asked for, and the filter below then lets every type through.
    if (!scenario.empty() && !(type = TypeOf(scenario))) {
        err << "results export: \"" << scenario << "\" is not a scenario (NS1A, NS1B, NS2A, NS2B, NS3A, NS3B, NS5A, NS5B)\n";
        return 2;
    }
    std::int64_t from = 0;
    if (!since.empty()) {
        auto t = ParseUtc(since);
        if (!t) {
            err << "results export: \"" << since << "\" is not a date (YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ, UTC)\n";
            return 2;
        }
        from = *t;
    }
    if (format != "csv" && format != "json") {
        err << "results export: the format is csv or json\n";
        return 2;
    }
    auto records = store.RecordsAfter(0);
    // `from` is inclusive: a record saved exactly at the given time stays in. With no `since` it
    // is 0.
    std::erase_if(records, [&](const StoredRecord& r) { return (type && r.type != *type) || r.createdMs < from; });
    if (format == "csv") {
        WriteCsv(records, out);
        return 0;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const StoredRecord& r : records)
        list.push_back({{"id", r.id},
                        {"scenario", Scenario(r.type)},
                        {"studentId", r.studentId},
                        {"studentName", r.studentName},
                        {"year", r.studentYear},
                        {"group", r.tutorialGroup},
                        {"score", r.score},
                        {"total", r.totalScore},
                        {"saved", UtcText(r.createdMs)}});
    // The replace handler writes U+FFFD for bytes that are not UTF-8; by default dump would throw,
    // and one bad name would stop the export.
    out << list.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return 0;
}

int ResultsRemove(Store& store, std::int64_t id, std::ostream& out, std::ostream& err) {
    // A second removal of the same id finds nothing and returns 1, so a script can tell it from
    // the first.
    if (!store.RemoveRecord(id)) {
        err << "results remove: there is no record " << id << "\n";
        return 1;
    }
    out << "record " << id << " removed; the servers' top ten drop it within a few seconds\n";
    return 0;
}

}  // namespace courseware::admin
