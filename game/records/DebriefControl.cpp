/*
 * Fills the debrief panel from one attempt's report and handles its buttons. ShowStored rebuilds a
 * report from a stored log and hands it to Show, which keeps the report, its record and the data
 * directory as members, then fills the labels, bars, item list and timeline. The button handlers
 * work from those members, so saving does nothing until a report has been shown. Attempts are
 * reached through a short-lived AttemptStore that reads the file afresh at each use.
 */
#include "game/records/DebriefControl.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Sprite.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerCenter.h"
#include "game/records/AttemptStore.h"
#include "game/records/DebriefPdf.h"
#include "game/records/GameRecord.h"
#include "game/records/RecordsContent.h"
#include "game/ui/PanelBuilder.h"
#include "game/ui/UIContent.h"

namespace ward {

namespace {
// The same green and red as kRight and kWrong in the PDF, so both views mark results alike.
const engine::Color kDone{0.13f, 0.55f, 0.27f, 1}, kMissed{0.78f, 0.18f, 0.16f, 1};

// An empty handle is skipped, so a panel without one of the labels still shows the rest.
void SetText(const engine::Handle<engine::Label>& l, const std::string& text) {
    if (l) l->SetText(text);
}
}  // namespace

// Builds one text for a single scrolling label. An item that was not reached still lists its
// expected answer and points; the rationale line is left out when empty. The PDF's Items uses the
// same wording, so a change here usually belongs there too.
std::string DebriefControl::ItemsText(const DebriefReport& r) {
    std::string out;
    int n = 0;
    for (auto& i : r.items) {
        out += fmt::format("{}. {}{}\n", ++n, i.exercise ? "Exercise: " : "", i.question);
        if (!i.reached) out += "   Not reached in this attempt.\n";
        for (auto& t : i.tries) out += fmt::format("   Try {}: {}\n", t.number, t.correct ? "right" : "wrong");
        out += "   Expected: " + i.rightAnswer + "\n";
        if (!i.rationale.empty()) out += "   Why: " + i.rationale + "\n";
        out += fmt::format("   Points: {} of {}\n\n", i.points, i.offered);
    }
    out += "Sources\n";
    for (auto& s : r.sources) out += "   " + s + "\n";
    return out;
}

void DebriefControl::Show(DebriefReport report, const GameRecordInfo& record, const std::filesystem::path& dataDirectory) {
    record_ = record;
    dataDirectory_ = dataDirectory;
    // The reflection kept with the attempt replaces the one in the report; without a stored
    // attempt the report's own stays.
    if (auto attempt = AttemptStore(dataDirectory).Find(record)) report.reflection = attempt->reflection;
    // The reflection must be in place before this move, since `report` is not usable after it; the
    // rest reads the member through `r`.
    report_ = std::move(report);
    const DebriefReport& r = *report_;
    SetText(titleLabel, "Debrief: " + r.title);
    SetText(summaryLabel, fmt::format("Score {} of {}   Time taken {}", r.points, r.offered, DebriefReport::FormatDuration(r.timeTaken())));
    // Runs over the panel's bars, not the report's sections, so that slots left over from a longer
    // report are hidden. sectionLabels and sectionValues are indexed without a length check and
    // must be at least as long as sectionBars.
    for (std::size_t i = 0; i < sectionBars.size(); ++i) {
        bool used = i < r.sections.size();
        if (sectionLabels[i]) sectionLabels[i]->gameObject().SetActive(used);
        if (sectionValues[i]) sectionValues[i]->gameObject().SetActive(used);
        if (i < sectionRows.size() && sectionRows[i]) sectionRows[i]->SetActive(used);
        if (!sectionBars[i]) continue;
        // At zero points the bar is hidden, because the minimum width of 1 below would still draw
        // a sliver.
        sectionBars[i]->gameObject().SetActive(used && r.sections[i].points > 0);
        if (!used) continue;
        auto& s = r.sections[i];
        SetText(sectionLabels[i], s.title);
        SetText(sectionValues[i], fmt::format("{} / {}", s.points, s.offered));
        // A section that offers no points counts as an empty share instead of dividing by zero.
        float share = s.offered > 0 ? static_cast<float>(s.points) / static_cast<float>(s.offered) : 0;
        float w = kBarWidth * std::clamp(share, 0.0f, 1.0f);
        // Bars grow from the track's left end.
        sectionBars[i]->SetSize(std::max(w, 1.0f), 18);
        auto& t = sectionBars[i]->gameObject().transform();
        // The position is the bar's centre. With 3 of 4 points the width is 225 and the centre
        // -150 + 112.5 = -37.5, which puts the left edge at -150, where the track begins.
        t.SetLocalPosition({-kBarWidth / 2 + w / 2, t.localPosition().y, 0});
    }
    // The surplus sections only lose their bars; the item list below is built from the whole
    // report.
    if (r.sections.size() > sectionBars.size())
        engine::Log::Warn("debrief {}: {} sections, the panel shows the first {}", r.scenario, r.sections.size(), sectionBars.size());
    SetText(itemsLabel, ItemsText(r));
    SetText(reflectionQuestion, r.reflectionQuestion);
    if (reflectionInput) reflectionInput->SetValue(r.reflection, false);
    SetText(statusLabel, "");
    DrawTimeline();
    gameObject().SetActive(true);
    if (scrollView) scrollView->ResetPosition();
}

bool DebriefControl::ShowStored(int index) {
    GameManager* gm = ManagerCenter::gameManager();
    if (!gm) return false;
    auto record = gm->gameRecord().GetRecord(index);
    if (!record) return false;
    // The attempt file lies beside the record file, so its directory is taken from the record
    // file's path.
    std::filesystem::path dir = std::filesystem::path(gm->gameRecord().recordDataPath).parent_path();
    auto attempt = AttemptStore(dir).Find(*record);
    if (!attempt) {
        engine::Log::Warn("debrief: record {} ({}) has no attempt kept with it", index, record->gameId);
        return false;
    }
    // Only the log is stored, so points and texts are worked out again from the scenario in the
    // resources. Show then looks the attempt up once more for its reflection.
    auto report = DebriefReport::ForScenario(engine().resources(), record->gameId, attempt->log);
    if (!report) return false;
    Show(std::move(*report), *record, dir);
    return true;
}

void DebriefControl::DrawTimeline() {
    if (!timeline || !report_) return;
    // A copy of the list, so destroying the children cannot disturb the loop over them.
    std::vector<engine::GameObject*> old = timeline->children();
    for (engine::GameObject* c : old) engine().Destroy(c);
    const DebriefReport& r = *report_;
    PanelBuilder b(*timeline, UIAtlas(engine()), RecordsAtlas(engine()), PanelStyle::OnPaper());
    engine::Sprite* axis = b.AddSprite("Axis", "panel_dim", {kTimelineWidth, 3}, 3, timeline.Get());
    axis->SetColor(engine::Color{0.42f, 0.42f, 0.46f, 1});
    // At least 1, so a run that took no time does not divide by zero.
    double span = std::max(r.timeTaken(), 1.0);
    int n = 0;
    for (auto& k : r.keyActions) {
        // A missed action sits at its last try, or at the end when it was never tried.
        double at = k.done || k.time > 0 ? (k.time - r.startTime) / span : 1.0;
        // With a start of 10, a span of 100 and an action at 35, `at` is 0.25 and x is -260 + 130
        // = -130. The clamp keeps times outside the run on the axis.
        float x = -kTimelineWidth / 2 + kTimelineWidth * static_cast<float>(std::clamp(at, 0.0, 1.0));
        engine::Sprite* mark = b.AddSprite("Mark" + std::to_string(n), "panel_dim", k.done ? engine::Vec2{14, 14} : engine::Vec2{6, 22},
                                           4, timeline.Get(), {x, 0});
        mark->SetColor(k.done ? kDone : kMissed);
        std::string text = k.done ? fmt::format("{} ({})", k.name, DebriefReport::FormatDuration(k.time - r.startTime))
                                  : k.name + " (missed)";
        // Labels alternate above and below the axis at three distances, so neighbours overlap
        // less: y runs 22, -22, 42, -42, 62, -62 and then starts again at 22.
        float y = (n % 2 == 0 ? 1.0f : -1.0f) * (22.0f + 20.0f * static_cast<float>((n / 2) % 3));
        // Only the label is pulled in, to within 170 of the centre; the mark keeps its true place.
        float lx = std::clamp(x, -kTimelineWidth / 2 + 90, kTimelineWidth / 2 - 90);
        engine::Label* l = b.AddLabel("Action" + std::to_string(n), text, 15, 4, timeline.Get(), {lx, y}, {200, 20});
        l->SetColor(k.done ? kDone : kMissed);
        ++n;
    }
}

std::filesystem::path DebriefControl::PdfPath() const {
    // The name depends only on game and date, so saving the same record again targets the same
    // file.
    return dataDirectory_ / "debriefs" /
           fmt::format("debrief-{}-{}.pdf", record_.gameId, record_.date.time_since_epoch().count());
}

void DebriefControl::OnClick_SavePdf() {
    if (!report_) return;
    // A copy, so text typed but not yet saved goes into the PDF without changing the shown report
    // or the stored attempt.
    DebriefReport r = *report_;
    if (reflectionInput) r.reflection = reflectionInput->value();
    std::error_code ec;
    std::filesystem::create_directories(PdfPath().parent_path(), ec);
    std::string error;
    // A folder that could not be made skips the writing, and `ec` then supplies the logged reason;
    // otherwise `error` does.
    if (ec || !DebriefPdf::Write(r, PdfPath().string(), &error)) {
        engine::Log::Error("debrief: the PDF was not written: {}", ec ? ec.message() : error);
        SetText(statusLabel, "The PDF could not be saved.");
        return;
    }
    SetText(statusLabel, "Saved as " + PdfPath().filename().string());
}

void DebriefControl::OnClick_SaveReflection() {
    if (!report_ || !reflectionInput) return;
    bool kept = AttemptStore(dataDirectory_).SetReflection(record_, reflectionInput->value());
    // Updated only once the store has written the text, so a failed save leaves the report with
    // the old reflection.
    if (kept) report_->reflection = reflectionInput->value();
    SetText(statusLabel, kept ? "Reflection saved." : "The reflection could not be saved.");
}

// Only hides the panel; report() still returns the last report shown.
void DebriefControl::OnClick_Close() { gameObject().SetActive(false); }

}  // namespace ward
