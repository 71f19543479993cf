/*
 * Offers two pictures and judges the choice once. SelectAns records 1 or 2 and shows the button,
 * and the choice can still be changed until OnClick_Con compares it with correctAns and ends the
 * exercise.
 */
#include "game/scenarios/ns5b/NS5B_CusMCQImage.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Sprite.h"
#include "game/scenarios/ns5b/NS5B_Verdicts.h"

namespace ward {

void NS5B_CusMCQImage::Show() { gameObject().SetActive(true); }

void NS5B_CusMCQImage::SelectAns(engine::GameObject* go) {
    if (!gate_.Open() || !go) return;
    // Only option1 is recognised; any other non-null object counts as option 2.
    bool first = option1 && go == &option1->gameObject();
    NS5B_Verdicts::Mark(option1.Get(), first);
    NS5B_Verdicts::Mark(option2.Get(), !first);
    selectedAns = first ? 1 : 2;
    if (subButton) subButton->SetActive(true);
}

void NS5B_CusMCQImage::OnClick_Con() {
    // 0 means nothing has been picked yet, so there is nothing to judge.
    if (!gate_.Open() || selectedAns == 0) return;
    bool right = selectedAns == correctAns;
    NS5B_Verdicts::End(gate_, "NS5B_CusMCQImage", right, right ? NS5B_Verdicts::kExcellent : NS5B_Verdicts::kIncorrect);
}

void NS5B_CusMCQImage::RegisterOperations(engine::OperationRegistry& registry) {
    using T = NS5B_CusMCQImage;
    registry.Type<T>("NS5B_CusMCQImage")
        .Op("Show", &T::Show).Offers(10)
        .Op("SelectAns", &T::SelectAns)
        .Op("OnClick_Con", &T::OnClick_Con);
}

}  // namespace ward
