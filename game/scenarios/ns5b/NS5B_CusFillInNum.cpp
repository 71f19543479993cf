/*
 * Checks typed answers against the names of their labels' objects. CheckAns reads each answer
 * through Given, which prefers the input field's value to the label's text, and all of them must
 * match. A first miss empties the answers for another try; a second ends the exercise as wrong.
 */
#include "game/scenarios/ns5b/NS5B_CusFillInNum.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "game/scenarios/ns5b/NS5B_Verdicts.h"

namespace ward {

namespace {

// Text that is all white space gives an empty string. For " 98.6 " the first kept index is 1 and
// the last 4, so 4 characters are copied.
std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n";
    std::size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

// The field that writes into `label`, when there is one (its hint is not an answer).
engine::InputField* FieldOf(engine::Label* label) {
    if (!label) return nullptr;
    // Climbs from the label's own object to the nearest one with an input field. If that field
    // writes into another label, this label counts as plain text.
    for (engine::GameObject* go = &label->gameObject(); go; go = go->parent())
        if (auto* field = go->GetComponent<engine::InputField>()) return field->label.Get() == label ? field : nullptr;
    return nullptr;
}

}  // namespace

void NS5B_CusFillInNum::Show() { gameObject().SetActive(true); }

std::string NS5B_CusFillInNum::Given(std::size_t i) const {
    engine::Label* label = i < ans.size() ? ans[i].Get() : nullptr;
    if (!label) return {};
    if (engine::InputField* field = FieldOf(label)) return Trim(field->value());
    return Trim(label->text());
}

void NS5B_CusFillInNum::CheckAns() {
    if (!gate_.Open()) return;
    const char* name = "NS5B_CusFillInNum";
    // An empty list of answers is judged wrong, not right by default.
    bool right = !ans.empty();
    for (std::size_t i = 0; i < ans.size(); ++i) {
        std::string given = Given(i);
        // The comparison is by text, not by value: "7.0" does not match a label named "7". A null
        // label or an empty answer also fails.
        right = right && ans[i] && !given.empty() && given == Trim(ans[i]->gameObject().name());
    }
    if (right) {
        NS5B_Verdicts::End(gate_, name, true, NS5B_Verdicts::kExcellent);
        return;
    }
    chance += 1;
    if (chance == 1) {
        for (auto& label : ans) {
            if (!label) continue;
            // Where a field exists its value must be emptied, since that is what Given reads.
            if (engine::InputField* field = FieldOf(label.Get())) field->SetValue("");
            else label->SetText("");
        }
        NS5B_Verdicts::TryAgain(*this, gate_, name);
        return;
    }
    NS5B_Verdicts::End(gate_, name, false, NS5B_Verdicts::kItIsIncorrect);
}

void NS5B_CusFillInNum::RegisterOperations(engine::OperationRegistry& registry) {
    using T = NS5B_CusFillInNum;
    registry.Type<T>("NS5B_CusFillInNum").Op("Show", &T::Show).Offers(10).Op("CheckAns", &T::CheckAns);
}

}  // namespace ward
