#pragma once
// The version check at every start of the menu: a second after the scene starts it asks the
// courseware server for the newest version of this platform. A newer one shows the update
// panel, with "later" as a way on unless the update is mandatory; otherwise the menu goes on
// to its panel choice. Any failure offers "Try Again", which starts the check afresh.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace ward {

class Menu_PanelControl;
struct PageReply;

class Menu_UpdateCheck : public engine::Component {
public:
    // The platform kind of this build (the build setting WARDSIM_DEVICE).
    static const char* const kBuildDevice;
    static constexpr const char* kNoConnection = "The connection to Orvanel is not successful. Please try again.";

    engine::Handle<Menu_PanelControl> menu_panelControl;
    engine::Handle<engine::GameObject> panel_update;
    engine::Handle<engine::GameObject> button_update_now;
    engine::Handle<engine::GameObject> button_update_later;
    engine::Handle<engine::GameObject> button_update_now2;
    std::string device;
    std::string IOSVer, androidVer;
    bool IOSForceUpdate = false, androidForceUpdate = false;
    std::string IOSAPPURL, androidAPPURL;
    engine::RoutineId cor = 0;

    void CheckVersion();
    void ClickUpdateNow();
    void ClickUpdateLater();

    // Steps 4 to 7 of the check on a finished version request.
    void OnVersionReply(const PageReply& reply);

protected:
    void Start() override;

private:
    engine::Routine RunVersionChecking();
    void ShowTryAgain();
};

}  // namespace ward
