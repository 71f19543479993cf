#pragma once
// A pop-up with a message and one button. The button hides the pop-up first and then runs the
// action, so the action may show another message on the same pop-up. The caption keeps what
// it last showed; only the three-argument form changes it.
#include <string>

#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine {
class Label;
}

namespace ward {

class PopMsgControl : public engine::Component {
public:
    engine::Handle<engine::Label> msglabel;
    engine::Handle<engine::Label> txtButton;
    engine::Callback buttonEvent;

    void ShowPopMsgWin(const std::string& msg, engine::Callback callBack);
    void ShowPopMsgWin(const std::string& msg, const std::string& textButton, engine::Callback callBack);
    void SetMsg(const std::string& msg, const std::string& textButton);
    void OnClick_OK();

protected:
    void Awake() override { gameObject().SetActive(false); }
};

}  // namespace ward
