#pragma once
// The name-entry panel: the student's display name, kept on the device and used for records,
// submissions and the room-server login. A different name from the one stored starts the
// device afresh: every preference goes, the sign-in included (the record file stays).
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class InputField;
}

namespace ward {

class Menu_PanelControl;

class Menu_EnterName : public engine::Component {
public:
    engine::Handle<engine::InputField> nameLabel;
    engine::Handle<Menu_PanelControl> control;

    static constexpr const char* kNoName = "Please type your name, then press Submit.";

    // Enter in the name field does the same.
    void OnClick_SubmitButton();

protected:
    void Start() override;
};

}  // namespace ward
