#pragma once
// The team's score screen at the end of the two-player scenario: this device's score against
// what was offered, beside the starting "0 / total". Submit (once) goes on to the standard
// summary, which makes and submits the record; Next does nothing.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/Label.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS5A_SummaryControl : public engine::Component {
public:
    engine::Handle<engine::Label> oldScoreLabel;
    engine::Handle<engine::Label> newScoreLabel;
    engine::Handle<engine::Label> idLabel;  // not written by the scene

    void SetupSummary();
    // Sends NextAction to the graph, which shows the standard summary; a second press does
    // nothing until the screen is set up again.
    void OnClick_SubmitButton();
    void OnClick_NextButton() {}

    static void RegisterOperations(engine::OperationRegistry& registry);

private:
    int Global(const char* name) const;

    bool submitted_ = false;
};

}  // namespace ward
