/*
 * Stores a message and two actions, shows the pop-up, and on a click runs the matching action
 * before hiding it.
 */
#include "game/ui/ConfirmationController.h"

#include "engine/scene/GameObject.h"
#include "engine/widgets/Label.h"

namespace ward {

void ConfirmationController::ShowPopMsgWin(const std::string& msg, engine::Callback ok, engine::Callback cancel) {
    SetMsg(msg);
    okButtonEvent = std::move(ok);
    cancelButtonEvent = std::move(cancel);
    gameObject().SetActive(true);
}

void ConfirmationController::SetMsg(const std::string& msg) {
    if (msglabel) msglabel->SetText(msg);
}

void ConfirmationController::OnClickOK() {
    // Runs a copy, so an action that assigns okButtonEvent does not replace the callable while it
    // is running.
    engine::Callback action = okButtonEvent;
    action();
    CloseThis();
}

void ConfirmationController::OnClickCancel() {
    engine::Callback action = cancelButtonEvent;
    action();
    CloseThis();
}

void ConfirmationController::CloseThis() { gameObject().SetActive(false); }

}  // namespace ward
