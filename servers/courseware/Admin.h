#pragma once
// The operator's commands on accounts and results (`users ...`, `results ...`). Each works on
// the store directly, so a change reaches every instance that shares it: sign-ins read the
// account each time, and the instances' pollers see a removed record within a poll interval.
// Each returns the exit status; what it did goes to `out`, what went wrong to `err`.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "servers/courseware/Store.h"

namespace courseware::admin {

int UsersList(Store& store, std::ostream& out);
int UsersRemove(Store& store, const std::string& email, std::ostream& out, std::ostream& err);
int UsersSetDisabled(Store& store, const std::string& email, bool disabled, std::ostream& out, std::ostream& err);
int UsersPasswd(Store& store, const std::string& email, const std::string& password, std::ostream& out,
                std::ostream& err);
// Rows of e-mail address, family name and an optional password; accounts without a password
// get a generated one, written (with the address) to `passwordsFile`, which is made new and
// readable by its owner only. Nothing is stored when a row is wrong.
int UsersImport(Store& store, const std::filesystem::path& csvFile, const std::filesystem::path& passwordsFile,
                std::ostream& out, std::ostream& err);

// `scenario`: "NS1A" ... (empty: all); `since`: "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SSZ", UTC (empty:
// all); `format`: "csv" or "json".
int ResultsExport(Store& store, const std::string& scenario, const std::string& since, const std::string& format,
                  std::ostream& out, std::ostream& err);
int ResultsRemove(Store& store, std::int64_t id, std::ostream& out, std::ostream& err);

// RFC 4180 rows (quoted fields, doubled quotes, CRLF or LF; a leading byte-order mark dropped;
// empty lines skipped). Nothing and `error` set when a quote is not closed.
std::optional<std::vector<std::vector<std::string>>> ReadCsv(std::string_view text, std::string& error);
// One CSV cell: quoted when it must be, and a value a spreadsheet would run as a formula (it
// starts with =, +, -, @, a tab or a carriage return) prefixed with ' so it shows as text.
std::string CsvField(const std::string& value);
// The rows of `results export`: a header, then one line per record.
void WriteCsv(const std::vector<StoredRecord>& records, std::ostream& out);
std::string UtcText(std::int64_t ms);  // "2026-12-24T10:15:00Z"
std::optional<std::string> TypeOf(const std::string& scenario);  // "NS1A" -> "Challenge1A"
std::string Scenario(const std::string& type);                   // "Challenge1A" -> "NS1A"

// Milliseconds since 1970 (UTC) of a date in one of the forms above.
std::optional<std::int64_t> ParseUtc(const std::string& text);

}  // namespace courseware::admin
