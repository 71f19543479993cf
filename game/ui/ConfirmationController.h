#pragma once
// A pop-up with a question and OK and cancel buttons (the quit question). Each button runs its
// action, if any, and then hides the pop-up.
#include <string>

#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine {
class Label;
}

namespace ward {

class ConfirmationController : public engine::Component {
public:
    engine::Handle<engine::Label> msglabel;
    engine::Callback okButtonEvent;
    engine::Callback cancelButtonEvent;

    void ShowPopMsgWin(const std::string& msg, engine::Callback okCallBack, engine::Callback cancelCallBack);
    void SetMsg(const std::string& msg);
    void OnClickOK();
    void OnClickCancel();
    void CloseThis();

protected:
    void Awake() override { gameObject().SetActive(false); }
};

}  // namespace ward
