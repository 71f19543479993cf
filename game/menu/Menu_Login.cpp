/*
 * Turns the two inputs into one sign-in request and acts on the reply. Submitting checks the
 * inputs, posts the form and starts a routine that waits for the request without blocking the
 * menu, with the loading panel shown meanwhile. A refusal or failure ends in a popup or a log line
 * and leaves this panel open for another try; success stores a flag on the device and moves on to
 * the name entry.
 */
#include "game/menu/Menu_Login.h"

#include "engine/Engine.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/widgets/InputField.h"
#include "game/core/Constants.h"
#include "game/menu/MenuCommon.h"
#include "game/menu/Menu_PanelControl.h"
#include "game/records/GameRecordNetwork.h"

namespace ward {

void Menu_Login::Awake() {
    if (pssLabel) pssLabel->inputType = engine::InputField::Type::Password;
}

void Menu_Login::Start() {
    if (nameLabel) nameLabel->onSubmit.push_back(engine::Callback::Of(this, &Menu_Login::OnSubmit_EMail));
    if (pssLabel) pssLabel->onSubmit.push_back(engine::Callback::Of(this, &Menu_Login::OnClick_SubmitButton));
}

void Menu_Login::OnSubmit_EMail() {
    if (pssLabel && pssLabel->value().empty()) pssLabel->Select(true);
    else OnClick_SubmitButton();
}

void Menu_Login::OnClick_SubmitButton() {
    if (!nameLabel || !pssLabel) {
        engine::Log::Error("{}: no e-mail or password input; nothing sent", DebugName());
        return;
    }
    if (nameLabel->value().empty() || pssLabel->value().empty()) {
        menu::PopUp(kFillIn);
        return;
    }
    FormFields fields{{"email", menu::Trim(nameLabel->value())}, {"password", menu::Trim(pssLabel->value())}};
    auto request = GameRecordNetwork::PostForm(engine(), Constants::URL::LoginUrl, "azureAuth", fields);
    // Overwrites the local copies with zeros of the same length. This must come after PostForm,
    // which reads them, and the binding must be a reference or the stored strings would stay as
    // they were.
    for (auto& [name, value] : fields) value.assign(value.size(), '\0');
    menu::SetShown(loadingPanel.Get(), true);
    StartRoutine(LoginRequest(std::move(request)));
}

// Taking the shared pointer by value keeps the request alive in the routine's own frame across the
// wait.
engine::Routine Menu_Login::LoginRequest(std::shared_ptr<engine::HttpRequest> request) {
    co_await engine::WaitFor{*request};
    menu::SetShown(loadingPanel.Get(), false);
    LoginOutcome outcome = GameRecordNetwork::ReadLoginReply(*request);
    if (outcome.failed) {
        engine::Log::Warn("{}: sign-in request failed: {}", DebugName(), request->error());
        menu::PopUp(kNoConnection);
    } else if (!outcome.errorMessage.empty()) {
        menu::PopUp(outcome.errorMessage);
    } else if (outcome.succeeded) {
        LoginSuccess("");
    } else {
        engine::Log::Warn("{}: the sign-in reply has no user_result/data with Error or FamilyName; nothing done", DebugName());
    }
}

void Menu_Login::LoginSuccess(const std::string& /*tempName*/) {
    engine::Preferences& prefs = engine().Service<engine::Platform>().preferences();
    // Menu_PanelControl::ShowTheAppropriatePanel compares with this exact text to skip the
    // sign-in, so the two must change together.
    prefs.SetString(std::string(Constants::PreferenceKey::Unlocked), "Unlocked");
    if (!prefs.Flush()) engine::Log::Error("{}: the preferences could not be written; the sign-in lasts until the app ends", DebugName());
    if (pssLabel) pssLabel->SetValue("", false);
    if (control) control->ShowLogin();
    else engine::Log::Error("{}: no panel control; the name entry is not shown", DebugName());
}

}  // namespace ward
