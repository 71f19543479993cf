#pragma once
// The panel registry: one panel per kind, made from its template under the object tagged
// "UIRoot" on first request and handed out until the scene changes. Slots hold handles, so a
// slot whose panel died with its scene counts as empty even before it is cleared.
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/core/Constants.h"

namespace ward {

class BaseUIControl;
class CaseNoteControl;
class DialogControl;
class PopMsgControl;
class ConfirmationController;

class ControllerManager {
public:
    // Null (and a log line) when the panel cannot be made.
    BaseUIControl* baseUIController();
    CaseNoteControl* caseNoteController();
    DialogControl* dialogController();
    PopMsgControl* popMsgControl();
    ConfirmationController* confirmationControl();

    // The generic creation rule; the slot is the template path. The quiz panels and the
    // summary are reached the same way by the layers that define them.
    template <class T>
    T* GetController(std::string_view templatePath) {
        if (auto* have = dynamic_cast<T*>(Cached(templatePath))) return have;
        engine::GameObject* made = Create(templatePath);
        if (!made) return nullptr;
        T* panel = made->GetComponent<T>();
        Keep(templatePath, panel, *made);
        return panel;
    }
    // Puts a panel in a slot (the multi-select panel empties its own when it closes).
    void SetController(std::string_view templatePath, engine::Component* panel);

    // Hides every object tagged "UIController" (panels placed by hand in the first scene).
    void Initialize();
    // Every slot becomes empty (the scene that owns the panels is going).
    void ClearAllController();

private:
    engine::Component* Cached(std::string_view templatePath) const;
    engine::GameObject* Create(std::string_view templatePath);
    // Stores `panel` or, when the template lacks the component, logs and discards the object.
    void Keep(std::string_view templatePath, engine::Component* panel, engine::GameObject& made);

    std::map<std::string, engine::Handle<engine::Component>, std::less<>> slots_;
};

}  // namespace ward
