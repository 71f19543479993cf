#pragma once
// `wardsim doc FILE`: the document dictionary of FILE as one line of JSON, for content authors.
#include <iosfwd>
#include <string>

namespace wardsim {

// 0 when printed; 1 when the file cannot be read or is not well-formed (message on `err`).
int PrintDocument(const std::string& file, std::ostream& out, std::ostream& err);

}  // namespace wardsim
