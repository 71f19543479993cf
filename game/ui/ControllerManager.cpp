/*
 * Keeps one panel per template path in `slots_` and gives typed access to the common ones. Cached
 * looks a panel up, Create builds its object under the UI root, and Keep records the panel
 * component or discards the object when it has none. Both lookup and creation report failure as a
 * null pointer, so callers of the accessors have to check the result.
 */
#include "game/ui/ControllerManager.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "game/ui/BaseUIControl.h"
#include "game/ui/CaseNoteControl.h"
#include "game/ui/ConfirmationController.h"
#include "game/ui/DialogControl.h"
#include "game/ui/PopMsgControl.h"
#include "game/core/ManagerCenter.h"

namespace ward {

namespace RP = Constants::ResourcePath;

BaseUIControl* ControllerManager::baseUIController() { return GetController<BaseUIControl>(RP::BaseUI); }
CaseNoteControl* ControllerManager::caseNoteController() { return GetController<CaseNoteControl>(RP::CaseNote); }
DialogControl* ControllerManager::dialogController() { return GetController<DialogControl>(RP::Dialog); }
PopMsgControl* ControllerManager::popMsgControl() { return GetController<PopMsgControl>(RP::PopMsg); }
ConfirmationController* ControllerManager::confirmationControl() {
    return GetController<ConfirmationController>(RP::Confirmation);
}

// Overwrites any panel already held for the path. The key string is built only when the path is
// new, since the lookup works on the view.
void ControllerManager::SetController(std::string_view templatePath, engine::Component* panel) {
    auto it = slots_.find(templatePath);
    if (it == slots_.end()) it = slots_.emplace(std::string(templatePath), engine::Handle<engine::Component>()).first;
    it->second = panel;
}

// Hides the panels already placed in the scene under the controller tag; it neither records them
// in `slots_` nor destroys them.
void ControllerManager::Initialize() {
    engine::Engine* e = ManagerCenter::currentEngine();
    if (!e) return;
    for (engine::GameObject* placed : e->scenes().FindAllWithTag(Constants::Tags::UIController)) placed->SetActive(false);
}

// Forgets the handles only; the panel objects themselves are not destroyed here.
void ControllerManager::ClearAllController() { slots_.clear(); }

// Null has two causes, no entry for the path or an entry whose handle gives no object, and the
// caller cannot tell them apart.
engine::Component* ControllerManager::Cached(std::string_view templatePath) const {
    auto it = slots_.find(templatePath);
    return it == slots_.end() ? nullptr : it->second.Get();
}

engine::GameObject* ControllerManager::Create(std::string_view templatePath) {
    engine::Engine* e = ManagerCenter::currentEngine();
    if (!e) return nullptr;
    engine::GameObject* root = e->scenes().FindWithTag(Constants::Tags::UIRoot);
    if (!root) {
        engine::Log::Error("panel registry: no object tagged \"UIRoot\" to put \"{}\" under; request abandoned", templatePath);
        return nullptr;
    }
    // Checked before Instantiate so that a missing template is logged by its path.
    if (!e->templates().Has(templatePath)) {
        engine::Log::Error("panel registry: no template \"{}\"; request abandoned", templatePath);
        return nullptr;
    }
    engine::GameObject* made = e->Instantiate(templatePath, root);
    if (!made) return nullptr;
    made->transform().SetLocalPosition({0, 0, 0});
    // The summary panel alone is stretched, to 1.2 times its height; the others get scale 1
    // whatever the template held.
    made->transform().SetLocalScale(templatePath == RP::Summary ? engine::Vec3{1, 1.2f, 1} : engine::Vec3{1, 1, 1});
    return made;
}

void ControllerManager::Keep(std::string_view templatePath, engine::Component* panel, engine::GameObject& made) {
    if (!panel) {
        engine::Log::Error("panel registry: template \"{}\" has not the panel component asked for; request abandoned",
                           templatePath);
        // The object already hangs under the UI root, so without this it would stay in the scene
        // with no entry in `slots_` leading to it.
        made.engine().Destroy(&made);
        return;
    }
    SetController(templatePath, panel);
}

}  // namespace ward
