#pragma once
// `wardsim records list|add|submit`: the device's record file for students' IT support and tests.
#include <filesystem>
#include <iosfwd>
#include <string>

namespace wardsim {

// The record list as the JSON text of the record file, one line, newest first. 0.
int RecordsList(const std::filesystem::path& dataDir, std::ostream& out);
// Adds one record given as a JSON object; missing members keep the defaults (a missing date is
// now). 0, or 2 when the text is not a record (message on `err`).
int RecordsAdd(const std::filesystem::path& dataDir, const std::string& json, std::ostream& out, std::ostream& err);
// Sends every unsubmitted record, oldest first, stopping at the first failure or rejection; one
// line per record sent. 0 when all unsent records were accepted, else 3.
int RecordsSubmit(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);

}  // namespace wardsim
