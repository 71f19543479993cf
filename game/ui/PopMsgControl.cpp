/*
 * Fills the labels that are set, stores one action and shows the pop-up; the OK click hides it and
 * runs that action.
 */
#include "game/ui/PopMsgControl.h"

#include "engine/scene/GameObject.h"
#include "engine/widgets/Label.h"

namespace ward {

void PopMsgControl::ShowPopMsgWin(const std::string& msg, engine::Callback callBack) {
    if (msglabel) msglabel->SetText(msg);
    buttonEvent = std::move(callBack);
    gameObject().SetActive(true);
}

void PopMsgControl::ShowPopMsgWin(const std::string& msg, const std::string& textButton, engine::Callback callBack) {
    if (txtButton) txtButton->SetText(textButton);
    ShowPopMsgWin(msg, std::move(callBack));
}

void PopMsgControl::SetMsg(const std::string& msg, const std::string& textButton) {
    if (msglabel) msglabel->SetText(msg);
    if (txtButton) txtButton->SetText(textButton);
}

void PopMsgControl::OnClick_OK() {
    gameObject().SetActive(false);
    // Runs a copy, because the action may call ShowPopMsgWin, which replaces buttonEvent while the
    // action is still running.
    engine::Callback action = buttonEvent;
    action();
}

}  // namespace ward
