/*
 * Runs the panel shown after a scenario: it takes the student's details, stores the result and
 * sends it to the server. SetupSummary resets the panel to page 1, Next leads to page 2, and
 * Submit writes the record to the store before SendRecord posts it. Either outcome ends on page 3,
 * which leads to the debrief or the menu. The record's identity, kept in sentIdentity_, ties the
 * later steps to the stored record, since its index may change while the request runs.
 */
#include "game/records/SummaryControl.h"

#include <algorithm>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/ManagerCenter.h"
#include "game/ui/ControllerManager.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/records/AttemptStore.h"
#include "game/records/DebriefControl.h"
#include "game/records/RecordsContent.h"
#include "game/records/GameRecord.h"
#include "game/records/GameRecordNetwork.h"
#include "game/ui/UIManager.h"

namespace ward {

namespace PK = Constants::PreferenceKey;

namespace {

// Highest valid index, not a count: 0 to 3 are four choices, and yearString must have an entry for
// each.
constexpr int kLastYear = 3;
// Also an inclusive index: 0 to 19 shows as T01 to T20.
constexpr int kLastClass = 19;

// Null when there is no game manager, so callers check the result.
GameRecord* Store() {
    GameManager* gm = ManagerCenter::gameManager();
    return gm ? &gm->gameRecord() : nullptr;
}

std::string SceneName() { return ToString(ManagerCenter::levelManager().currentScene()); }

void SetText(const engine::Handle<engine::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

std::string Value(const engine::Handle<engine::InputField>& input) { return input ? input->value() : std::string(); }

// A stored index outside its range (an older install, a hand-edited file) is taken as the
// first choice rather than read past the table.
int StoredIndex(engine::Preferences& prefs, std::string_view key, int last) {
    std::string k(key);
    // A missing key is the normal case before the first submission, so it gives 0 without a
    // warning.
    if (!prefs.HasKey(k)) return 0;
    int v = prefs.GetInt(k, 0);
    if (v < 0 || v > last) {
        engine::Log::Warn("summary: the stored \"{}\" is {}, not 0 to {}; taking 0", k, v, last);
        return 0;
    }
    return v;
}

}  // namespace

int SummaryControl::GetFixedTotalScore(Enums::Scene scene, int /*playerNum*/) { return Constants::Score::MaxScore(scene); }

// The key is the scene's name plus a postfix, so scores of different scenes stay apart. A scene
// without a saved score reads as 0.
int SummaryControl::CurrentScore() const {
    return engine().Service<engine::Platform>().preferences().GetInt(SceneName() + std::string(PK::CurrentScorePostfix), 0);
}

std::string SummaryControl::ClassText() const {
    std::string n = std::to_string(selectedClass + 1);
    // Pads to two digits: index 0 gives "T01", index 11 gives "T12". The size check keeps the
    // unsigned subtraction from wrapping for a longer number.
    return "T" + std::string(n.size() < 2 ? 2 - n.size() : 0, '0') + n;
}

void SummaryControl::Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// Matches the name and the scene exactly; the student ID takes no part. Returns copies, so later
// changes to the store do not affect them.
std::vector<GameRecordInfo> SummaryControl::GetExistingRecord(const std::string& sceneName, const std::string& studentName) {
    std::vector<GameRecordInfo> out;
    if (GameRecord* store = Store())
        for (const GameRecordInfo& r : store->recordList())
            if (r.studentName == studentName && r.gameId == sceneName) out.push_back(r);
    return out;
}

std::optional<GameRecordInfo> SummaryControl::GetHighestExistingRecord(const std::vector<GameRecordInfo>& records) {
    std::optional<GameRecordInfo> best;
    int bestScore = 0;
    // Because the comparison is >=, a score of 0 still counts as a record, and among equal scores
    // the later one in the list wins: 40, 70, 70 gives the third. An empty list gives no value.
    for (const GameRecordInfo& r : records)
        if (r.score >= bestScore) {
            bestScore = r.score;
            best = r;
        }
    return best;
}

// Brings the panel to a fresh page 1 and can be run again for a later play. The ID starts blank,
// while name, year and group come back from the last submission.
void SummaryControl::SetupSummary() {
    auto& prefs = engine().Service<engine::Platform>().preferences();
    Enums::Scene scene = ManagerCenter::levelManager().currentScene();
    int total = GetFixedTotalScore(scene, 0);
    SetText(newScoreLabel, std::to_string(CurrentScore()) + " / " + std::to_string(total));

    if (idInputPage1) idInputPage1->SetValue("", false);
    // Must come before the best score is looked up below, which reads the name from this field.
    if (nameInput) nameInput->SetValue(prefs.GetString(std::string(PK::StudentFullName), ""), false);
    selectedYear = StoredIndex(prefs, PK::StudentYear, kLastYear);
    selectedClass = StoredIndex(prefs, PK::StudentGroup, kLastClass);

    // Cleared first so that a student without an earlier record does not see the previous one's
    // score.
    SetText(oldScoreLabel, "");
    if (auto best = GetHighestExistingRecord(GetExistingRecord(SceneName(), Value(nameInput))))
        SetText(oldScoreLabel, "   " + std::to_string(best->score) + " / " + std::to_string(best->totalScore));

    SetText(yearLabel, yearString[static_cast<std::size_t>(selectedYear)]);
    SetText(classLabel, ClassText());

    for (auto* marker : {&idErrorPage1, &idErrorPage2, &nameError})
        if (*marker) (*marker)->gameObject().SetActive(false);
    Show(page1.Get(), true);
    Show(page2.Get(), false);
    Show(page3.Get(), false);
    Show(loadingGO.Get(), false);
    // Activated last, once the texts and pages are in place.
    gameObject().SetActive(true);
}

void SummaryControl::AddYear() {
    // Stops at the last year with no wrap-around; the label is rewritten either way.
    if (selectedYear < kLastYear) ++selectedYear;
    SetText(yearLabel, yearString[static_cast<std::size_t>(selectedYear)]);
}

void SummaryControl::MinusYear() {
    if (selectedYear > 0) --selectedYear;
    SetText(yearLabel, yearString[static_cast<std::size_t>(selectedYear)]);
}

void SummaryControl::AddClass() {
    // Lets index 18 move to 19 and stops there, so the label ends at T20.
    if (selectedClass > kLastClass - 1) return;
    ++selectedClass;
    SetText(classLabel, ClassText());
}

void SummaryControl::MinusClass() {
    if (selectedClass <= 0) return;
    --selectedClass;
    SetText(classLabel, ClassText());
}

// Moves to page 2 when an ID was entered, carrying it over so that it can still be corrected
// there.
void SummaryControl::OnClick_NextButton() {
    std::string id = Value(idInputPage1);
    if (id.empty()) {
        if (idErrorPage1) idErrorPage1->gameObject().SetActive(true);
        return;
    }
    if (idInputPage2) idInputPage2->SetValue(id, false);
    Show(page1.Get(), false);
    Show(page2.Get(), true);
}

// Checks the input, remembers the student's details, stores the record and its attempt, then
// starts sending. The order matters: a failed request must find the result already kept.
void SummaryControl::OnClick_SubmitButton() {
    if (submitting_) return;  // the first tap's record is on its way
    std::string id = Value(idInputPage2), name = Value(nameInput);
    if (id.empty() || name.empty()) {
        // Both markers are set from their own field, so one that has been filled in since the last
        // tap loses its marker while the other stays.
        if (idErrorPage2) idErrorPage2->gameObject().SetActive(id.empty());
        if (nameError) nameError->gameObject().SetActive(name.empty());
        return;
    }
    auto& prefs = engine().Service<engine::Platform>().preferences();
    // Saved before the record is made, so the next summary is filled in even if sending fails.
    prefs.SetString(std::string(PK::StudentID), id);
    prefs.SetString(std::string(PK::StudentFullName), name);
    prefs.SetInt(std::string(PK::StudentYear), selectedYear);
    prefs.SetInt(std::string(PK::StudentGroup), selectedClass);
    prefs.Flush();

    Enums::Scene scene = ManagerCenter::levelManager().currentScene();
    int total = GetFixedTotalScore(scene, 0);
    // Caps the stored score at the scene's maximum: a saved 120 with a total of 100 is recorded as
    // 100.
    int score = std::min(CurrentScore(), total);
    int playerNum = 0;
    if (auto v = engine().Service<engine::GlobalVariables>().Find("playerNum")) {
        // The type is checked because the global's value could be of another kind; anything but an
        // int leaves 0 and a warning.
        if (v->value().type() == engine::ValueType::Int) playerNum = v->value().AsInt();
        else engine::Log::Warn("summary: the global \"playerNum\" is not an int; the record keeps 0");
    }
    // Year and group are stored as the text on the labels, not as indices. The final false marks
    // the record as not yet submitted.
    GameRecordInfo record(id, name, GameRecordInfo::Now(), yearLabel ? yearLabel->text() : std::string(),
                          classLabel ? classLabel->text() : std::string(), ToString(scene), playerNum, score, total,
                          false);
    GameRecord* store = Store();
    if (!store) {
        engine::Log::Error("summary: no record store; the result is not kept");
        return;
    }
    store->Add(record);  // kept before anything is sent
    // The attempt beside it, for the debrief; the record stands without it.
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager())
        AttemptStore(std::filesystem::path(store->recordDataPath).parent_path()).Put(record, flow->currentAttempt(), store->recordList());
    // Set after the early returns above, so a tap refused for missing input or a missing store
    // does not block the next one.
    submitting_ = true;
    sentIdentity_ = record.identity;
    Show(loadingGO.Get(), true);
    StartRoutine(SendRecord(record));
}

// Takes the record by value: the coroutine outlives the caller's local variable, and a reference
// would dangle after the first wait.
engine::Routine SummaryControl::SendRecord(GameRecordInfo record) {
    std::string action = "saveChallenge" + GameRecordNetwork::ScenarioCode(record.gameId);
    auto req = GameRecordNetwork::PostForm(engine(), Constants::URL::SendRecord, action,
                                           GameRecordNetwork::SaveFields(record));
    co_await engine::WaitFor{*req};
    SaveOutcome outcome = GameRecordNetwork::ReadSaveReply(*req);
    submitting_ = false;
    if (outcome.accepted()) {
        // The attempt goes with it; whatever becomes of it, the record was sent.
        GameRecord* store = Store();
        if (auto attempt = store ? GameRecordNetwork::SendAttempt(engine(), record, std::filesystem::path(store->recordDataPath).parent_path().string(), outcome.recordId)
                                 : nullptr) {
            co_await engine::WaitFor{*attempt};
            GameRecordNetwork::LogAttemptReply(*attempt, record);
        }
        // Reached after the attempt's reply as well, so the dial keeps turning until both requests
        // are over.
        SendRecordSuccessRespond();
    } else {
        engine::Log::Warn("summary: the record was not accepted: {}", outcome.error);
        SendRecordFailRespond(outcome.error);
    }
}

void SummaryControl::SendRecordSuccessRespond() {
    Show(loadingGO.Get(), false);
    if (GameRecord* store = Store()) {
        // Looked up again because the list may have changed during the wait; a negative index
        // means the record is gone.
        int at = store->IndexOf(sentIdentity_);
        if (at >= 0) {
            GameRecordInfo sent = *store->GetRecord(at);
            sent.submitted = true;
            store->Set(at, sent);
        } else {
            engine::Log::Warn("summary: the record sent is no longer stored; nothing marked");
        }
    }
    Show(page2.Get(), false);
    Show(page3.Get(), true);
    SetText(resultLabel, "Send Record Success");
}

// The stored record keeps submitted as false, so a batch submission picks it up later. The player
// sees a general message; the specific error was logged by SendRecord.
void SummaryControl::SendRecordFailRespond(const std::string& /*error*/) {
    Show(loadingGO.Get(), false);
    Show(page2.Get(), false);
    Show(page3.Get(), true);
    ManagerCenter::uiManager().ShowPopMsg("The connection to Orvanel is not successful.", engine::Callback());
    SetText(resultLabel, "Send Record Failed");
}

void SummaryControl::OnClick_DebriefButton() {
    GameRecord* store = Store();
    // No store and no matching record both give -1. The index is looked up at the tap because
    // ShowStored takes a position, which may have moved since submission.
    int at = store ? store->IndexOf(sentIdentity_) : -1;
    if (at < 0) {
        engine::Log::Warn("summary: the record of this play is no longer stored; no debrief");
        return;
    }
    if (auto* debrief = ManagerCenter::controllerManager().GetController<DebriefControl>(kDebriefTemplate))
        debrief->ShowStored(at);
}

void SummaryControl::OnClick_MenuButton() {
    // Lets FinalizeGame run once however often the button is tapped. The dial shown below stays
    // on, as nothing here hides it while the game leaves the scene.
    if (returnClicked) return;
    if (GameManager* gm = ManagerCenter::gameManager()) gm->FinalizeGame();
    returnClicked = true;
    SetText(loadingLabel, "Loading..");
    Show(loadingGO.Get(), true);
}

}  // namespace ward
