/*
 * Shows pictures beside a scrolled text, either as a sequence through the base class's Setup or as
 * one picture through Show. Both restart the frame timers, and enabling the panel puts the text
 * back at its top.
 */
#include "game/scenarios/ns2b/NS2B_PanelImgDesc.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Panel.h"

namespace ward {

void NS2B_PanelImgDesc::ImgSetup(const std::string& heading, const std::vector<std::string>& names) {
    Setup(lblDescription.Get(), heading, names);
}

void NS2B_PanelImgDesc::Show(const std::string& imgName, const std::string& description) {
    std::string text;
    for (std::size_t i = 0; i < description.size(); ++i) {
        // The two characters become one line break and i skips the second; a lone backslash at the
        // very end is kept as it is.
        if (description[i] == '\\' && i + 1 < description.size() && description[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += description[i];
        }
    }
    // With a single name the base class's cycle stays on it, as (0 + 1) % 1 is 0.
    spriteNames = {imgName};
    ShowFrame(0);
    elapsedTime = 0;
    elapsedTimeBtn = 0;
    if (lblDescription) lblDescription->SetText(text);
    gameObject().SetActive(true);
}

void NS2B_PanelImgDesc::Hide() { gameObject().SetActive(false); }

// A long text read to the end last time starts at its top again.
void NS2B_PanelImgDesc::OnEnable() {
    if (!scrollViewQuestion) return;
    auto* clip = scrollViewQuestion->gameObject().GetComponent<engine::Panel>();
    if (!clip) return;
    clip->SetClipOffset({0, 9});
    scrollViewQuestion->transform().SetLocalPosition({0, 0, 0});
    scrollViewQuestion->ResetPosition();
}

void NS2B_PanelImgDesc::RegisterOperations(engine::OperationRegistry& registry) {
    using P = NS2B_PanelImgDesc;
    registry.Type<P>("NS2B_PanelImgDesc").Op("ImgSetup", &P::ImgSetup).Op("Show", &P::Show).Op("Hide", &P::Hide);
}

}  // namespace ward
