/*
 * Judges ticked options against ans and runs the zoom view of the reference picture.
 * SelectUnselectAns mirrors the toggles into selectedAns, which CheckAnswer compares, allowing one
 * retry after a miss. The zoom methods work apart from the answers: they use neither gate_ nor
 * selectedAns, so the picture can be opened whatever the state of the tries.
 */
#include "game/scenarios/ns5b/NS5B_CusRefQuestion.h"

#include <algorithm>

#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/ScrollBar.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Toggle.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/scenarios/ns5b/NS5B_Verdicts.h"

namespace ward {

void NS5B_CusRefQuestion::Show() { gameObject().SetActive(true); }

void NS5B_CusRefQuestion::SelectUnselectAns(engine::GameObject* selectedObj) {
    auto* toggle = selectedObj ? selectedObj->GetComponent<engine::Toggle>() : nullptr;
    // The number is looked up only with the gate open and a toggle present; otherwise n stays
    // empty and the tap is refused below.
    auto n = gate_.Open() && toggle ? NS5B_Verdicts::NumberOf(*this, selectedObj) : std::nullopt;
    if (!n) {
        // Not taken: the tap flipped the toggle already, so put it back.
        if (toggle) toggle->Set(!toggle->value(), false);
        return;
    }
    auto at = std::find(selectedAns.begin(), selectedAns.end(), *n);
    if (toggle->value()) {
        // Options join in tapping order, without duplicates.
        if (at == selectedAns.end()) selectedAns.push_back(*n);
    } else if (at != selectedAns.end()) {
        selectedAns.erase(at);
    }
    if (submitButton) submitButton->SetActive(!selectedAns.empty());
}

void NS5B_CusRefQuestion::CheckAnswer() {
    if (!gate_.Open() || selectedAns.empty()) return;
    if (submitButton) submitButton->SetActive(false);
    const char* name = "NS5B_CusRefQuestion";
    if (NS5B_Verdicts::SameChoice(selectedAns, ans)) {
        NS5B_Verdicts::End(gate_, name, true, NS5B_Verdicts::kExcellent);
        return;
    }
    chance += 1;
    if (chance == 1) {
        for (auto& t : option)
            if (t) t->Set(false, false);
        // Must follow the toggles being cleared, so that the retry starts with no ticks and no
        // remembered numbers.
        selectedAns.clear();
        NS5B_Verdicts::TryAgain(*this, gate_, name);
        return;
    }
    // Reached only on the second miss. With ans {1, 3}, a choice of {1, 2} sends WrongAnswer
    // before the verdict, while {1} goes straight to the verdict.
    if (selectedAns.size() == ans.size())
        if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->WrongAnswerCallback();
    NS5B_Verdicts::End(gate_, name, false, NS5B_Verdicts::kItIsIncorrect);
}

void NS5B_CusRefQuestion::OnClick_Magnify() {
    if (scrollBar) scrollBar->SetValue(0);
    // Called directly so that the picture is back at scale 1 before the panel shows, even with no
    // scroll bar set.
    OnChange_DragBar();
    if (zoomPanel) zoomPanel->SetActive(true);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->HideBaseUI();
}

void NS5B_CusRefQuestion::OnClick_Close() {
    if (zoomPanel) zoomPanel->SetActive(false);
    // Pairs with HideBaseUI in OnClick_Magnify; without it the base UI would stay hidden after the
    // zoom view closes.
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ShowBaseUI();
}

// Scales the picture's parent, not the picture itself: a value of 0.25 gives 1.5 on both axes.
// With no scroll bar the value is taken as 0, and with no parent nothing is scaled.
void NS5B_CusRefQuestion::OnChange_DragBar() {
    float v = scrollBar ? std::clamp(scrollBar->value(), 0.0f, 1.0f) : 0.0f;
    engine::GameObject* holder = referenceImageSprite ? referenceImageSprite->gameObject().parent() : nullptr;
    if (holder) holder->transform().SetLocalScale({1 + 2 * v, 1 + 2 * v, 1});
}

void NS5B_CusRefQuestion::RegisterOperations(engine::OperationRegistry& registry) {
    using T = NS5B_CusRefQuestion;
    registry.Type<T>("NS5B_CusRefQuestion")
        .Op("Show", &T::Show).Offers(10)
        .Op("SelectUnselectAns", &T::SelectUnselectAns)
        .Op("CheckAnswer", &T::CheckAnswer)
        .Op("OnClick_Magnify", &T::OnClick_Magnify)
        .Op("OnClick_Close", &T::OnClick_Close)
        .Op("OnChange_DragBar", &T::OnChange_DragBar);
}

}  // namespace ward
