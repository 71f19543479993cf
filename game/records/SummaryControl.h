#pragma once
// The end-of-scenario summary: this play's score against the scenario's fixed maximum and the
// student's best earlier one, the student's ID, name, year and tutorial group, then a record
// kept on the device and submitted to the courseware server. Three pages: ID, details, result.
//
// A submission in progress ignores further taps on Submit (a double tap must not make two
// records and two requests), and the record marked as accepted is the one that was sent,
// found by identity: a record added or deleted meanwhile must not shift the mark.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/time/Routine.h"
#include "game/core/Enums.h"
#include "game/records/GameRecordInfo.h"

namespace engine {
class InputField;
class Label;
}  // namespace engine

namespace ward {

class SummaryControl : public engine::Component {
public:
    engine::Handle<engine::GameObject> page1, page2, page3;
    engine::Handle<engine::GameObject> loadingGO;
    engine::Handle<engine::Label> oldScoreLabel, newScoreLabel, yearLabel, classLabel, resultLabel;
    engine::Handle<engine::Label> idErrorPage1, idErrorPage2, nameError;
    engine::Handle<engine::InputField> idInputPage1, idInputPage2, nameInput;
    engine::Handle<engine::Label> loadingLabel;
    int selectedYear = 0;
    int selectedClass = 0;
    std::array<std::string, 4> yearString{"2.1", "2.2", "3.1", "3.2"};
    bool returnClicked = false;

    void SetupSummary();

    void OnClick_NextButton();
    void AddYear();
    void MinusYear();
    void AddClass();
    void MinusClass();
    void OnClick_SubmitButton();
    void OnClick_MenuButton();
    // The debrief of the record just kept (its attempt is stored with it).
    void OnClick_DebriefButton();

    static int GetFixedTotalScore(Enums::Scene scene, int playerNum);
    // The stored records (newest first) of this student in this scenario, in stored order.
    static std::vector<GameRecordInfo> GetExistingRecord(const std::string& sceneName, const std::string& studentName);
    // The best score from 0 up, the oldest among equals; nothing when the list is empty or
    // every score is below 0.
    static std::optional<GameRecordInfo> GetHighestExistingRecord(const std::vector<GameRecordInfo>& records);

    engine::Routine SendRecord(GameRecordInfo record);
    void SendRecordSuccessRespond();
    void SendRecordFailRespond(const std::string& error);

    bool submitting() const { return submitting_; }

protected:
    void Awake() override { gameObject().SetActive(false); }
    // Hiding stops the routine, so a submission cut short no longer holds Submit back.
    void OnDisable() override { submitting_ = false; }

private:
    int CurrentScore() const;
    std::string ClassText() const;
    void Show(engine::GameObject* o, bool on);

    bool submitting_ = false;
    std::uint64_t sentIdentity_ = 0;
};

}  // namespace ward
