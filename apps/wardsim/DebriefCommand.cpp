/*
 * Turns one stored score record into a debrief by joining three sources: the record in the score
 * log, the attempt kept with it, and the scenario's pre-brief under the content folder. Each
 * lookup can end the command with its own message; exit code 2 means an index out of range, 1 a
 * later failure and 0 success.
 */
#include "apps/wardsim/DebriefCommand.h"

#include <ostream>

#include "engine/scene/Resources.h"
#include "game/records/AttemptStore.h"
#include "game/records/DebriefPdf.h"
#include "game/records/DebriefReport.h"
#include "game/records/GameRecord.h"

namespace wardsim {

int Debrief(const std::filesystem::path& dataDir, const std::filesystem::path& contentDir, int record, const std::string& pdf,
            std::ostream& out, std::ostream& err) {
    ward::GameRecord store(dataDir);
    auto& list = store.recordList();
    // The sign is tested before the cast to unsigned. With 3 records, 0 to 2 pass; an empty log
    // refuses every index.
    if (record < 0 || static_cast<std::size_t>(record) >= list.size()) {
        err << "debrief: no record " << record << " (the score log holds " << list.size() << ")\n";
        return 2;
    }
    const auto& r = list[static_cast<std::size_t>(record)];
    ward::AttemptStore attempts(dataDir);
    auto attempt = attempts.Find(r);
    if (!attempt) {
        err << "debrief: record " << record << " (" << r.gameId << ", " << r.studentId << ") has no attempt kept with it\n";
        return 1;
    }
    engine::Resources resources;
    resources.SetRoot(contentDir);
    auto report = ward::DebriefReport::ForScenario(resources, r.gameId, attempt->log);
    if (!report) {
        err << "debrief: " << r.gameId << " has no valid pre-brief under " << contentDir.string() << " (wardsim check says why)\n";
        return 1;
    }
    // ForScenario is given only the log, so the reflection has to be copied in before either
    // output is made.
    report->reflection = attempt->reflection;
    if (pdf.empty()) {
        out << report->ToText();
        return 0;
    }
    std::string error;
    if (!ward::DebriefPdf::Write(*report, pdf, &error)) {
        err << "debrief: " << error << "\n";
        return 1;
    }
    out << pdf << "\n";
    return 0;
}

}  // namespace wardsim
