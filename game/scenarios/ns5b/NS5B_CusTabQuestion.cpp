/*
 * Runs a question answered by tapping one of several buttons. Start compares each button's number
 * with the right one and gives it one of two handlers, so a tap needs no further comparison. Both
 * handlers first ask the gate whether taps still count; a right tap ends the question.
 */
#include "game/scenarios/ns5b/NS5B_CusTabQuestion.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/Callback.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "game/scenarios/ns5b/NS5B_Verdicts.h"

namespace ward {

void NS5B_CusTabQuestion::Show() { gameObject().SetActive(true); }

void NS5B_CusTabQuestion::Start() {
    for (auto& b : selection) {
        auto* button = b ? b->GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        // A button not named by a number gets no handler: its taps are ignored (logged once here).
        auto n = NS5B_Verdicts::NumberOf(*this, b.Get());
        if (!n) continue;
        // The choice is made once, so selection and correctNum must be filled before Start runs; a
        // later change to correctNum leaves the handlers as they are.
        button->AddOnClick(*n == correctNum ? engine::Callback::Of(this, &NS5B_CusTabQuestion::correctAns)
                                            : engine::Callback::Of(this, &NS5B_CusTabQuestion::wrongAns));
    }
}

void NS5B_CusTabQuestion::correctAns() {
    if (!gate_.Open()) return;
    NS5B_Verdicts::End(gate_, "NS5B_CusTabQuestion", true, kRight);
}

void NS5B_CusTabQuestion::wrongAns() {
    if (!gate_.Open()) return;
    // Counts wrong taps that pass the gate: 1 leads to TryAgain, 2 falls through to End.
    chance += 1;
    if (chance == 1) {
        NS5B_Verdicts::TryAgain(*this, gate_, "NS5B_CusTabQuestion");
        return;
    }
    NS5B_Verdicts::End(gate_, "NS5B_CusTabQuestion", false, NS5B_Verdicts::kIncorrect, NS5B_Verdicts::Order::DoneThenReply);
}

void NS5B_CusTabQuestion::RegisterOperations(engine::OperationRegistry& registry) {
    using T = NS5B_CusTabQuestion;
    registry.Type<T>("NS5B_CusTabQuestion")
        .Op("Show", &T::Show).Offers(10)
        .Op("correctAns", &T::correctAns)
        .Op("wrongAns", &T::wrongAns);
}

}  // namespace ward
