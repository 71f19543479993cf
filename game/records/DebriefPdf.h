#pragma once
// The debrief as a PDF for the student's portfolio: A4 pages, the section chart and the
// timeline drawn as vectors, then the items, a few to a page, and the sources and reflection.
#include <string>

#include "game/records/DebriefReport.h"

namespace ward {

struct DebriefPdf {
    // False and `error` when the file cannot be written (or this build has no cairo).
    static bool Write(const DebriefReport& report, const std::string& file, std::string* error = nullptr);
};

}  // namespace ward
