#pragma once
// Extra content for one case-note tab (the monitor strip on the observations tab): attached to
// the case-note panel, it shows exactly while that tab is open.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class CaseNoteControl;

class NS5A_CustomDiagnoseTab : public engine::Component {
public:
    engine::Handle<engine::GameObject> child;
    int tabNumber = 0;  // the panel's own count, from 0

    void SetCaseNoteReference();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Handle<CaseNoteControl> caseNoteControl;
};

}  // namespace ward
