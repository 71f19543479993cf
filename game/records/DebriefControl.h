#pragma once
// The debrief panel ("Prefabs/Panel_Debrief"): the report of one attempt on the device. The
// score by section as bars, the key actions along the run (a cross for a missed one), every
// item with its tries, right answer, rationale and points in a scrolling list, the reflection
// question with the student's answer (kept with the attempt), and "Save as PDF".
// Opened from the summary after submission; the score log opens it for any stored record.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/records/DebriefReport.h"
#include "game/records/GameRecordInfo.h"

namespace engine {
class InputField;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine

namespace ward {

class DebriefControl : public engine::Component {
public:
    static constexpr int kMaxSections = 6;
    static constexpr float kBarWidth = 300;
    static constexpr float kTimelineWidth = 520;

    engine::Handle<engine::Label> titleLabel, summaryLabel, itemsLabel, reflectionQuestion, statusLabel;
    std::vector<engine::Handle<engine::Label>> sectionLabels, sectionValues;
    std::vector<engine::Handle<engine::GameObject>> sectionRows;  // a track with its bar
    std::vector<engine::Handle<engine::Sprite>> sectionBars;
    engine::Handle<engine::GameObject> timeline;  // markers are made under it on each Show
    engine::Handle<engine::InputField> reflectionInput;
    engine::Handle<engine::ScrollView> scrollView;

    // Shows `report` of `record`, whose attempt is kept in `dataDirectory`.
    void Show(DebriefReport report, const GameRecordInfo& record, const std::filesystem::path& dataDirectory);
    // The attempt stored with record `index` of the score log; false (logged) when it has none.
    bool ShowStored(int index);

    void OnClick_SavePdf();
    void OnClick_SaveReflection();
    void OnClick_Close();

    const std::optional<DebriefReport>& report() const { return report_; }
    // Where "Save as PDF" writes: the data directory's "debriefs" folder.
    std::filesystem::path PdfPath() const;

    // The items as the list shows them.
    static std::string ItemsText(const DebriefReport& report);

protected:
    void Awake() override { gameObject().SetActive(false); }

private:
    void DrawTimeline();
    std::optional<DebriefReport> report_;
    GameRecordInfo record_;
    std::filesystem::path dataDirectory_;
};

}  // namespace ward
