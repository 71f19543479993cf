/*
 * Lists the stored records in a fixed pool of rows and submits the unsent ones on request. The
 * first OnEnable builds the pool, hidden; Refresh then copies the store's list into recordInfo,
 * fills one row per record and hides the rest. A submission runs through submission_ and ends in
 * the success or the failure handler, both of which refresh the rows before showing a message. Row
 * position, recordInfo position and the index given to Menu_Record are the same number, so
 * reordering one without the others would open the wrong debrief.
 */
#include "game/records/Menu_ScoreLog.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollBar.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Widget.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerCenter.h"
#include "game/records/AttemptStore.h"
#include "game/records/GameRecord.h"
#include "game/records/Menu_Record.h"
#include "game/ui/UIManager.h"

namespace ward {

namespace {

// Null while there is no game manager; callers must test it.
GameRecord* Store() {
    GameManager* gm = ManagerCenter::gameManager();
    return gm ? &gm->gameRecord() : nullptr;
}

// Indexed by the numeric value of Enums::Scene, so the order must follow that enum. Entry 0 is
// blank because TitleOf uses 0 for an id that names no scenario.
const char* const kTitles[] = {"", "Asthma", "Systemic Lupus Erythematosus", "Peptic Ulcer Disease", "Appendicitis",
                               "Diabetes", "Fracture", "Perioperative & Emergency Care",
                               "Cardiogenic & Anaphylactic Shock"};

}  // namespace

std::string Menu_ScoreLog::FormatDate(RecordDate date) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t t = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(date));
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    char buf[24];
    // tm_year counts from 1900 and tm_mon from 0, so year 119 and month 4 print as May 2019.
    std::snprintf(buf, sizeof buf, "%02d %s %04d", local.tm_mday, kMonths[local.tm_mon % 12], local.tm_year + 1900);
    return buf;
}

std::string Menu_ScoreLog::GameIdText(const std::string& gameId) {
    // substr(2) would throw on a text shorter than two characters.
    if (gameId.size() < 2) return gameId;
    return gameId.substr(0, 2) + " " + gameId.substr(2);
}

std::string Menu_ScoreLog::TitleOf(const std::string& gameId) const {
    auto scene = TryParseEnum<Enums::Scene>(gameId);
    std::size_t index = scene ? static_cast<std::size_t>(*scene) : 0;
    // Catches an unparsed id, the blank entry and a scenario with no title in the table, as well
    // as a call made before OnEnable has filled gameTitle.
    if (index == 0 || index >= gameTitle.size()) {
        engine::Log::Warn("score log: a record names no scenario (\"{}\"); its title stays empty", gameId);
        return {};
    }
    return gameTitle[index];
}

void Menu_ScoreLog::OnEnable() {
    // The pool is made once and reused on later showings; only its contents change.
    if (!built_) {
        gameTitle.assign(std::begin(kTitles), std::end(kTitles));
        CreateRecordTable();
        built_ = true;
    }
    // A submission cut short by hiding the panel has stopped with it.
    if (loadingGO && !submission_.running()) loadingGO->SetActive(false);
    Refresh();
}

void Menu_ScoreLog::CreateRecordTable() {
    if (!scrollView) {
        engine::Log::Error("score log: no scroll view to hold the rows");
        return;
    }
    engine::GameObject* list = &scrollView->gameObject();
    for (int i = 0; i < kRows; ++i) {
        engine::GameObject* row = engine().Instantiate(recordTemplate, list);
        if (!row) return;  // logged by the templates
        row->SetName("Record" + std::to_string(i));
        row->transform().SetLocalScale({1, 1, 1});
        // A negative yIncrement stacks the rows downwards: with the defaults row 0 is at 200, row
        // 1 at 120 and row 3 at 200 - 240 = -40.
        row->transform().SetLocalPosition(
            {static_cast<float>(xPosition), static_cast<float>(yPosition + i * yIncrement), 0});
        if (auto* w = row->GetComponent<engine::Widget>(); w && referenceObject) {
            w->SetLeftAnchor(&referenceObject->gameObject(), 0, 0);
            w->SetRightAnchor(&referenceObject->gameObject(), 1, 0);
        }
        recordGO[static_cast<std::size_t>(i)] = row->GetComponent<Menu_Record>();
        if (!recordGO[static_cast<std::size_t>(i)])
            engine::Log::Error("score log: the row template \"{}\" has no Menu_Record", recordTemplate);
        // Hidden until Refresh has a record for it.
        row->SetActive(false);
    }
}

void Menu_ScoreLog::Refresh() {
    GameRecord* store = Store();
    recordInfo = store ? store->recordList() : std::vector<GameRecordInfo>{};
    std::optional<AttemptStore> attempts;
    if (store) attempts.emplace(std::filesystem::path(store->recordDataPath).parent_path());
    for (std::size_t i = 0; i < recordGO.size(); ++i) {
        Menu_Record* row = recordGO[i].Get();
        // A slot is empty when its row could not be instantiated or has no Menu_Record.
        if (!row) continue;
        // Rows past the end of the list may still hold a record from an earlier refresh.
        if (i >= recordInfo.size()) {
            row->gameObject().SetActive(false);
            continue;
        }
        const GameRecordInfo& r = recordInfo[i];
        row->index = static_cast<int>(i);
        if (row->debriefButton) row->debriefButton->SetActive(attempts && attempts->Find(r).has_value());
        if (row->dateLabel) row->dateLabel->SetText(FormatDate(r.date));
        if (row->gameIdLabel) row->gameIdLabel->SetText(GameIdText(r.gameId));
        if (row->gameTitleLabel) row->gameTitleLabel->SetText(TitleOf(r.gameId));
        if (row->scoreLabel) row->scoreLabel->SetText(std::to_string(r.score));
        if (row->submittedSprite) row->submittedSprite->SetSpriteName(r.submitted ? "icon_correct" : "icon_alert");
        row->gameObject().SetActive(true);
    }
    // Back to the top once the rows are in place, so the list's extent is the new one.
    if (scrollView) {
        scrollView->ResetPosition();
        if (auto* bar = scrollView->verticalScrollBar.Get()) bar->SetValue(0, false);
        scrollView->UpdateScrollbars();
    }
}

void Menu_ScoreLog::OnClick_Submit() {
    if (submission_.running()) return;  // the batch in progress goes on
    if (loadingGO) loadingGO->SetActive(true);
    SendRecord();
}

void Menu_ScoreLog::SendRecord() {
    GameRecord* store = Store();
    if (!store) {
        engine::Log::Error("score log: no record store to submit from");
        if (loadingGO) loadingGO->SetActive(false);
        return;
    }
    recordInfo = store->recordList();
    submission_.Start(engine(), this, *store, nullptr, [this](const RecordSubmission::Result& r) {
        if (r.allAccepted) SendRecordSuccessRespond();
        else SendRecordFailRespond(r.error);
    });
}

void Menu_ScoreLog::SendRecordSuccessRespond() {
    if (loadingGO) loadingGO->SetActive(false);
    Refresh();
    ManagerCenter::uiManager().ShowPopMsg("All record submitted.", "OK", engine::Callback());
}

// A failed batch may still have got some records accepted, so the rows are refreshed here too.
void Menu_ScoreLog::SendRecordFailRespond(const std::string& error) {
    if (loadingGO) loadingGO->SetActive(false);
    Refresh();
    ManagerCenter::uiManager().ShowPopMsg("Score submission error:\n" + error, "OK", engine::Callback());
}

}  // namespace ward
