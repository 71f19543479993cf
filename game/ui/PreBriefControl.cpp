/*
 * Fills the pre-brief panel from a scenario's brief document and keeps the start action until the
 * student presses the button. Setup reads the document and passes a valid brief to Show, which
 * stores the action, writes the labels and turns the panel on; OnClick_Start turns it off and runs
 * the action.
 */
#include "game/ui/PreBriefControl.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/widgets/Label.h"
#include "game/core/DocumentReader.h"
#include "game/core/ScenarioBrief.h"

namespace ward {

namespace {
void SetText(const engine::Handle<engine::Label>& l, const std::string& text) {
    if (l) l->SetText(text);
}
// Puts a line break before each item but the first: "a" and "b" with "- " give "- a" and "- b" on
// two lines.
std::string Lines(const std::vector<std::string>& items, const char* bullet) {
    std::string out;
    for (auto& i : items) out += (out.empty() ? "" : "\n") + std::string(bullet) + i;
    return out;
}
}  // namespace

bool PreBriefControl::Setup(const std::string& scene, engine::Callback start) {
    auto doc = DocumentReader::XmlToDictionary(engine().resources(), ScenarioBrief::ResourcePath(scene));
    auto brief = doc ? ScenarioBrief::Read(*doc) : std::nullopt;
    if (!brief) {
        engine::Log::Error("pre-brief: {} has no valid {}; the scenario starts without it", scene, ScenarioBrief::ResourcePath(scene));
        return false;
    }
    Show(*brief, std::move(start));
    return true;
}

void PreBriefControl::Show(const ScenarioBrief& brief, engine::Callback start) {
    start_ = std::move(start);
    SetText(titleLabel, brief.title);
    SetText(objectivesLabel, Lines(brief.objectives, "- "));
    SetText(backgroundLabel, brief.background);
    SetText(roleLabel, brief.role);
    SetText(timeLabel, fmt::format("About {} minutes", brief.expectedMinutes));
    SetText(sourcesLabel, "Sources: " + fmt::format("{}", fmt::join(brief.sources, "; ")));
    gameObject().SetActive(true);
}

void PreBriefControl::OnClick_Start() {
    gameObject().SetActive(false);
    // The member is emptied before the action runs, so an action that shows the panel again keeps
    // the new one it stores.
    engine::Callback start = std::move(start_);
    start_ = {};
    start();
}

}  // namespace ward
