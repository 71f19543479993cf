/*
 * Keeps the current note in `data` and shows it through five tabs, of which tab 0 has its own page
 * and 1 to 4 fill one shared label. SetupCaseNote refreshes the texts whether or not the folder is
 * open, and TabOnClick decides which page is visible and what the shared label says. OpenCaseNote
 * stores the return action before activating the object, and OnClick_CloseButton takes it out
 * again and runs it.
 */
#include "game/ui/CaseNoteControl.h"

#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollBar.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Sprite.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

// Puts sprites, colours and pages in line with tab 0 before hiding the folder, so the first
// opening has a consistent state.
void CaseNoteControl::Awake() {
    currentSelectedTab = 0;
    TabOnClick(0);
    gameObject().SetActive(false);
}

void CaseNoteControl::OnEnable() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::OpenCaseNote);
    ScrollToTop();
}

void CaseNoteControl::ScrollToTop() {
    if (!scrollView) return;
    scrollView->ResetPosition();
    // The bar's value is set by hand along with the view's position, so both stand at the top
    // before the scrollbars are updated.
    if (auto* bar = scrollView->verticalScrollBar.Get()) bar->SetValue(0, false);
    scrollView->UpdateScrollbars();
}

void CaseNoteControl::SetupCaseNote(const CaseNoteInfo& info) {
    data = info;
    if (scenarioLabel) scenarioLabel->SetText(data.scenario);
    if (presentLabel) presentLabel->SetText(data.present);
    if (pastLabel) pastLabel->SetText(data.past);
    // Uses the tab already selected, so a new note replaces the shared text in place; on tab 0
    // this gives an empty string.
    if (generalLabel) generalLabel->SetText(data.GetInfoByTabNumber(currentSelectedTab));
}

void CaseNoteControl::OpenCaseNote(engine::Callback close) {
    returnEvent = std::move(close);
    gameObject().SetActive(true);
}

void CaseNoteControl::OpenCaseNote(int tabNumber, engine::Callback close) {
    OpenCaseNote(std::move(close));
    // The graph's 3 becomes index 2, Diagnosis. A 0 would become -1, which highlights no tab and
    // shows the shared page with empty text.
    TabOnClick(tabNumber - 1);
}

void CaseNoteControl::TabOnClick(int n) {
    currentSelectedTab = n;
    for (int i = 0; i < kTabCount; ++i) {
        const Tab& tab = tabs[static_cast<std::size_t>(i)];
        const char* sprite = i == n ? "tab_selected" : "tab";
        if (tab.sprite) {
            tab.sprite->SetSpriteName(sprite);
            // The button holds a normal sprite of its own, so it is given the same name to keep
            // the two in agreement.
            if (auto* button = tab.sprite->gameObject().GetComponent<engine::Button>()) button->SetNormalSprite(sprite);
        }
        if (tab.label) tab.label->SetColor(i == n ? selectedColor : deselectColor);
    }
    bool clinical = n == 0;
    if (clinicalObject) clinicalObject->SetActive(clinical);
    if (otherTabObject) otherTabObject->SetActive(!clinical);
    // The bar belongs to the shared page but sits outside its clipping, so it follows by hand.
    if (scrollView && scrollView->verticalScrollBar) scrollView->verticalScrollBar->gameObject().SetActive(!clinical);
    if (!clinical) {
        if (generalLabel) generalLabel->SetText(data.GetInfoByTabNumber(n));
        ScrollToTop();
    }
}

void CaseNoteControl::OnClick_CloseButton() {
    // Hide first: the action may open the notes again (the graph does on its ActionDone).
    engine::Callback action = std::move(returnEvent);
    // Cleared before the action runs: if the action opens the notes again, the new return action
    // it stores is not wiped.
    returnEvent.Reset();
    gameObject().SetActive(false);
    action();
}

}  // namespace ward
