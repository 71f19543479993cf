/*
 * Keeps a list of ticked option numbers in step with the pictures' toggles and marks, and judges
 * it on Submit. SelectUnselectAns reads each toggle after the tap and adds or removes its number;
 * CheckAnswer compares the list with ans, then ends the exercise or clears every tick for one more
 * try.
 */
#include "game/scenarios/ns5b/NS5B_CusMultiImage.h"

#include <algorithm>

#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Toggle.h"
#include "game/scenarios/ns5b/NS5B_Verdicts.h"

namespace ward {

void NS5B_CusMultiImage::Show() { gameObject().SetActive(true); }

void NS5B_CusMultiImage::SelectUnselectAns(engine::GameObject* selectedObj) {
    auto* toggle = selectedObj ? selectedObj->GetComponent<engine::Toggle>() : nullptr;
    if (!gate_.Open()) {
        // The tap flipped the toggle already: put it back.
        if (toggle) toggle->Set(!toggle->value(), false);
        return;
    }
    auto n = NS5B_Verdicts::NumberOf(*this, selectedObj);
    // An object without a usable number cannot enter the list, so its tick is undone as well.
    if (!n || !toggle) {
        if (toggle) toggle->Set(!toggle->value(), false);
        return;
    }
    auto* sprite = selectedObj->GetComponent<engine::Sprite>();
    auto at = std::find(selectedAns.begin(), selectedAns.end(), *n);
    if (toggle->value()) {
        NS5B_Verdicts::Mark(sprite, true);
        // A number is added only if absent, so the list holds no duplicates when it is compared
        // with ans.
        if (at == selectedAns.end()) selectedAns.push_back(*n);
    } else {
        NS5B_Verdicts::Mark(sprite, false);
        if (at != selectedAns.end()) selectedAns.erase(at);
    }
    // Unticking the last picture hides Submit again.
    if (submitButton) submitButton->SetActive(!selectedAns.empty());
}

void NS5B_CusMultiImage::CheckAnswer() {
    if (!gate_.Open() || selectedAns.empty()) return;
    if (submitButton) submitButton->SetActive(false);
    const char* name = "NS5B_CusMultiImage";
    if (NS5B_Verdicts::SameChoice(selectedAns, ans)) {
        NS5B_Verdicts::End(gate_, name, true, NS5B_Verdicts::kExcellent);
        return;
    }
    chance += 1;
    // The first miss makes chance 1 and allows a retry; the second makes it 2 and falls through to
    // the final verdict.
    if (chance == 1) {
        for (auto& o : option) {
            if (!o) continue;
            NS5B_Verdicts::Mark(o.Get(), false);
            if (auto* t = o->gameObject().GetComponent<engine::Toggle>()) t->Set(false, false);
        }
        // Emptied together with the toggles and marks above; a number left here would count in the
        // next try without showing as ticked.
        selectedAns.clear();
        NS5B_Verdicts::TryAgain(*this, gate_, name);
        return;
    }
    // The 10 offered count on this path too (the try rule offers them at the first try), as
    // in the other exercises, so the total is the same whatever the student answers.
    NS5B_Verdicts::End(gate_, name, false, NS5B_Verdicts::kIncorrect);
}

void NS5B_CusMultiImage::RegisterOperations(engine::OperationRegistry& registry) {
    using T = NS5B_CusMultiImage;
    registry.Type<T>("NS5B_CusMultiImage")
        .Op("Show", &T::Show).Offers(10)
        .Op("SelectUnselectAns", &T::SelectUnselectAns)
        .Op("CheckAnswer", &T::CheckAnswer);
}

}  // namespace ward
