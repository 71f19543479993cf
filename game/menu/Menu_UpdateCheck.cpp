/*
 * Holds the menu back until the server's version page has been read and compared with this build.
 * A routine fetches the page and hands the reply to OnVersionReply, which goes on to the panel
 * control, opens the update panel or offers a retry. A retry runs the whole check again, so an
 * unreadable reply does not let the student past. The addresses and flags read from the reply stay
 * in members, where the update buttons find them later.
 */
#include "game/menu/Menu_UpdateCheck.h"

#include <string_view>

#include "engine/Engine.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/Log.h"
#include "engine/widgets/Button.h"
#include "game/records/CommonFunction.h"
#include "game/core/Constants.h"
#include "game/core/ManagerCenter.h"
#include "game/menu/DottedVersion.h"
#include "game/menu/MenuCommon.h"
#include "game/menu/Menu_PanelControl.h"
#include "game/records/GameRecordNetwork.h"
#include "game/ui/UIManager.h"

#ifndef WARDSIM_DEVICE
// Used only when the build does not define the device itself. OnVersionReply and ClickUpdateNow
// compare this text exactly, including case.
#define WARDSIM_DEVICE "Android"
#endif

namespace ward {

const char* const Menu_UpdateCheck::kBuildDevice = WARDSIM_DEVICE;

namespace {

void Bind(engine::GameObject* button, engine::Callback action) {
    engine::Button* b = button ? button->GetComponent<engine::Button>() : nullptr;
    if (!b) {
        engine::Log::Error("update panel: {} has no button; it does nothing", button ? button->Path() : std::string("a button"));
        return;
    }
    b->AddOnClick(std::move(action));
}

// A missing attribute is a reading error, as an unreadable reply is.
bool Attribute(const pugi::xml_node& data, const char* name, std::string& out) {
    pugi::xml_attribute a = data.attribute(name);
    if (!a) {
        engine::Log::Error("version check: the reply's \"data\" has no \"{}\"", name);
        return false;
    }
    out = a.value();
    return true;
}

}  // namespace

void Menu_UpdateCheck::Start() {
    menu::SetShown(panel_update.Get(), false);
    // The routine waits a second before its request, so the buttons below are bound before the
    // update panel can open.
    CheckVersion();
    Bind(button_update_now.Get(), engine::Callback::Of(this, &Menu_UpdateCheck::ClickUpdateNow));
    Bind(button_update_now2.Get(), engine::Callback::Of(this, &Menu_UpdateCheck::ClickUpdateNow));
    Bind(button_update_later.Get(), engine::Callback::Of(this, &Menu_UpdateCheck::ClickUpdateLater));
}

void Menu_UpdateCheck::CheckVersion() {
    // A check still under way is stopped first, so two replies cannot both drive the menu.
    if (cor) StopRoutine(cor);
    cor = StartRoutine(RunVersionChecking());
}

engine::Routine Menu_UpdateCheck::RunVersionChecking() {
    co_await engine::WaitSeconds{1};
    device = kBuildDevice;
    auto request = GameRecordNetwork::GetPage(engine(), Constants::URL::VersionUrl);
    co_await engine::WaitFor{*request};
    PageReply reply;
    reply.failed = request->failed();
    reply.error = request->error();
    if (!reply.failed) reply.xml = CommonFunction::StringDataToXml(request->body());
    // Cleared before the reply is handled, since this routine has no more waiting to do; a later
    // retry then finds nothing to stop.
    cor = 0;
    OnVersionReply(reply);
}

void Menu_UpdateCheck::OnVersionReply(const PageReply& reply) {
    if (reply.failed) {
        engine::Log::Warn("version check: the request failed: {}", reply.error);
        return ShowTryAgain();
    }
    pugi::xml_node data = reply.xml ? reply.xml.document->child("data") : pugi::xml_node();
    if (!data) {
        // Not left on an empty screen: the same way on as for a reply that does not read.
        engine::Log::Error("version check: the reply has no \"data\" element{}{}", reply.xml ? "" : ": ", reply.xml.error);
        return ShowTryAgain();
    }
    std::string iosForce, androidForce;
    // Reading stops at the first missing attribute. Both platforms' values are required, whichever
    // device this is.
    if (!Attribute(data, "iosVer", IOSVer) || !Attribute(data, "iosForceUpdate", iosForce) ||
        !Attribute(data, "iosClient", IOSAPPURL) || !Attribute(data, "androidVer", androidVer) ||
        !Attribute(data, "androidForceUpdate", androidForce) || !Attribute(data, "androidClient", androidAPPURL))
        return ShowTryAgain();
    // Only the exact text "true" forces an update; "True" or "1" counts as optional.
    IOSForceUpdate = iosForce == "true";
    androidForceUpdate = androidForce == "true";

    // Other devices have no version or store address in the reply, so they go on without a
    // comparison.
    if (device != "Android" && device != "IOS") {
        if (menu_panelControl) menu_panelControl->ShowTheAppropriatePanel();
        return;
    }
    bool android = device == "Android";
    const std::string& newest = android ? androidVer : IOSVer;
    auto server = DottedVersion::Parse(newest);
    auto own = DottedVersion::Parse(Constants::Info::Version);
    if (!server || !own) {
        // Names the version that failed to parse: the build's own if the server's was readable,
        // else the server's.
        engine::Log::Error("version check: \"{}\" is not a dotted version", server ? Constants::Info::Version : std::string_view(newest));
        return ShowTryAgain();
    }
    // An equal or older server version lets the student on; only a strictly newer one opens the
    // update panel.
    if (!(*server > *own)) {
        if (menu_panelControl) menu_panelControl->ShowTheAppropriatePanel();
        else engine::Log::Error("{}: no panel control; the menu does not go on", DebugName());
        return;
    }
    // A forced update leaves only button_update_now2, with no way to postpone; an optional one
    // shows the now and later pair instead.
    bool force = android ? androidForceUpdate : IOSForceUpdate;
    menu::SetShown(panel_update.Get(), true);
    menu::SetShown(button_update_now.Get(), !force);
    menu::SetShown(button_update_later.Get(), !force);
    menu::SetShown(button_update_now2.Get(), force);
}

void Menu_UpdateCheck::ShowTryAgain() {
    ManagerCenter::uiManager().ShowPopMsg(kNoConnection, "Try Again", engine::Callback::Of(this, &Menu_UpdateCheck::CheckVersion));
}

void Menu_UpdateCheck::ClickUpdateNow() {
    const std::string& url = device == "IOS" ? IOSAPPURL : androidAPPURL;
    // The address comes from the server: only a web page is opened, never another scheme.
    if (url.rfind("https://", 0) != 0) {
        engine::Log::Error("version check: the store address \"{}\" is not an https URL; nothing opened", url);
        return;
    }
    engine().application().OpenURL(url);
}

// The postponement is not stored, so the next check offers the update again.
void Menu_UpdateCheck::ClickUpdateLater() {
    menu::SetShown(panel_update.Get(), false);
    if (menu_panelControl) menu_panelControl->ShowTheAppropriatePanel();
}

}  // namespace ward
