/*
 * Takes a single choice among pictures and judges it on Submit. SelectAns records the option's
 * number, marks it and opens its enlarged view; CheckAns compares the number with correctAns and
 * either ends the exercise or clears the choice for a second try. Both do nothing unless gate_ is
 * open.
 */
#include "game/scenarios/ns5b/NS5B_CusEnlargeQuestion.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Atlas.h"
#include "engine/widgets/Sprite.h"
#include "game/scenarios/ns5b/NS5B_Verdicts.h"

namespace ward {

void NS5B_CusEnlargeQuestion::Show() { gameObject().SetActive(true); }

void NS5B_CusEnlargeQuestion::SelectAns(engine::GameObject* go) {
    if (!gate_.Open()) return;
    auto n = NS5B_Verdicts::NumberOf(*this, go);
    if (!n) return;
    if (submitButton) submitButton->SetActive(true);
    // Each tap re-marks the whole list by object name, so the previous choice loses its mark.
    for (auto& o : option)
        if (o) NS5B_Verdicts::Mark(o.Get(), o->gameObject().name() == go->name());
    selectedAns = *n;
    std::string big = go->name() + "_big";
    const engine::Atlas* atlas = enlargeImage ? enlargeImage->atlas().get() : nullptr;
    // An image without an atlas passes this test; only an atlas known to lack the name counts as a
    // missing picture.
    if (!enlargeImage || (atlas && !atlas->Has(big))) {
        // The choice stands; there is only no enlarged view of it.
        engine::Log::Error("{}: no enlarged picture \"{}\"; nothing is enlarged", DebugName(), big);
        if (enlargePanel) enlargePanel->SetActive(false);
        return;
    }
    enlargeImage->SetSpriteName(big);
    if (enlargePanel) enlargePanel->SetActive(true);
}

void NS5B_CusEnlargeQuestion::CheckAns() {
    // 0 stands for no choice, so correctAns has to be a non-zero option number.
    if (!gate_.Open() || selectedAns == 0) return;
    const char* name = "NS5B_CusEnlargeQuestion";
    if (selectedAns == correctAns) {
        NS5B_Verdicts::End(gate_, name, true, NS5B_Verdicts::kExcellent);
        return;
    }
    // chance counts wrong answers, so 0 means this is the first one.
    if (chance == 0) {
        chance += 1;
        for (auto& o : option) NS5B_Verdicts::Mark(o.Get(), false);
        // With the choice cleared and Submit hidden, the second try needs a fresh pick.
        selectedAns = 0;
        if (submitButton) submitButton->SetActive(false);
        NS5B_Verdicts::TryAgain(*this, gate_, name);
        return;
    }
    chance += 1;
    NS5B_Verdicts::End(gate_, name, false, NS5B_Verdicts::kIncorrect);
}

void NS5B_CusEnlargeQuestion::CloseEnlargePanel() {
    if (enlargePanel) enlargePanel->SetActive(false);
}

void NS5B_CusEnlargeQuestion::RegisterOperations(engine::OperationRegistry& registry) {
    using T = NS5B_CusEnlargeQuestion;
    registry.Type<T>("NS5B_CusEnlargeQuestion")
        .Op("Show", &T::Show).Offers(10)
        .Op("SelectAns", &T::SelectAns)
        .Op("CheckAns", &T::CheckAns)
        .Op("CloseEnlargePanel", &T::CloseEnlargePanel);
}

}  // namespace ward
