#pragma once
// One case note as the folder shows it: three Clinical texts and one text for each other tab.
#include <string>

namespace ward {

struct CaseNoteInfo {
    std::string scenario, present, past;  // Clinical tab (0)
    std::string labs;                     // tab 1
    std::string diagnosis;                // tab 2
    std::string assessment;               // tab 3 (Progress Note)
    std::string imr;                      // tab 4

    void Set(std::string scenario, std::string present, std::string past, std::string labs, std::string diagnosis,
             std::string assessment, std::string imr);
    // The shared page's text of tab `number`; empty for the Clinical tab and any other number.
    const std::string& GetInfoByTabNumber(int number) const;
};

}  // namespace ward
