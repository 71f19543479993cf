#pragma once
// `wardsim debrief`: a stored record's debrief, as text or as a PDF, without a window.
#include <filesystem>
#include <iosfwd>
#include <string>

namespace wardsim {

// `record` is the index in the score log (0 the newest); `pdf` empty prints the report as text.
int Debrief(const std::filesystem::path& dataDir, const std::filesystem::path& contentDir, int record, const std::string& pdf,
            std::ostream& out, std::ostream& err);

}  // namespace wardsim
