#pragma once
// The institutional sign-in: e-mail and password go, encrypted, to the courseware server's
// sign-in page; once it accepts them the device remembers that it has been signed in and the
// name entry follows. The password lives only in its (always masked) input and in the
// encrypted request, and the input is cleared once the sign-in succeeds.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine {
class HttpRequest;
class InputField;
}  // namespace engine

namespace ward {

class Menu_PanelControl;

class Menu_Login : public engine::Component {
public:
    engine::Handle<engine::InputField> nameLabel;
    engine::Handle<engine::InputField> pssLabel;
    engine::Handle<engine::GameObject> loadingPanel;
    engine::Handle<Menu_PanelControl> control;

    static constexpr const char* kFillIn = "Please fill in email and password";
    static constexpr const char* kNoConnection = "The connection to Orvanel VPN is not successful. Please try again.";

    void OnClick_SubmitButton();
    // Enter in the e-mail field: on to the password while it is empty, else sign in.
    void OnSubmit_EMail();
    engine::Routine LoginRequest(std::shared_ptr<engine::HttpRequest> request);
    void LoginSuccess(const std::string& tempName);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace ward
