#pragma once
// The score log of the menu: the records kept on the device, newest first, each marked with
// whether the courseware server has it, and one button that submits every unsent record,
// oldest first, stopping at the first failure. Refreshed each time the panel is shown.
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/records/GameRecordInfo.h"
#include "game/records/RecordSubmission.h"

namespace engine {
class ScrollView;
class Widget;
}  // namespace engine

namespace ward {

class Menu_Record;

class Menu_ScoreLog : public engine::Component {
public:
    static constexpr int kRows = 20;  // the record store's cap

    std::string recordTemplate = "Prefabs/Menu_Record";
    engine::Handle<engine::GameObject> loadingGO;
    engine::Handle<engine::ScrollView> scrollView;
    engine::Handle<engine::Widget> referenceObject;
    int xPosition = -26;
    int yPosition = 200;
    int yIncrement = -80;
    std::vector<std::string> gameTitle;
    std::array<engine::Handle<Menu_Record>, kRows> recordGO;
    std::vector<GameRecordInfo> recordInfo;

    void CreateRecordTable();
    void Refresh();
    void OnClick_Submit();
    void SendRecord();
    void SendRecordSuccessRespond();
    void SendRecordFailRespond(const std::string& error);

    bool submitting() const { return submission_.running(); }

    // "14 May 2019" in the device's time zone.
    static std::string FormatDate(RecordDate date);
    // "NS1A" -> "NS 1A".
    static std::string GameIdText(const std::string& gameId);

protected:
    void OnEnable() override;

private:
    std::string TitleOf(const std::string& gameId) const;
    RecordSubmission submission_;
    bool built_ = false;
};

}  // namespace ward
