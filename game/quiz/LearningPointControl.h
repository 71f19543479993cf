#pragma once
// A learning-point panel: after the graph has judged an answer it shows the teaching line for a
// right or a wrong one, and its button closes it and moves the story on (ActionDone). A
// scenario registers its own name for it (NS3B_LearningPointControl) so its graph reads as
// its own; the labels' texts come from the scenario's content.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Label;
class OperationRegistry;
}  // namespace engine

namespace ward {

class LearningPointControl : public engine::Component {
public:
    engine::Handle<engine::Label> correctLabel;
    engine::Handle<engine::Label> wrongLabel;

    void ShowCorrect();
    void ShowWrong();
    void OnClick_Next();

    // The operations under `typeName`; each scenario name is registered on its own subclass.
    template <class T>
    static void RegisterAs(engine::OperationRegistry& registry, const char* typeName);

private:
    void Show(bool right);
    bool shown_ = false;  // one ActionDone per showing, however often the button is tapped
};

}  // namespace ward

#include "engine/fsm/OperationRegistry.h"

namespace ward {

template <class T>
void LearningPointControl::RegisterAs(engine::OperationRegistry& registry, const char* typeName) {
    registry.Type<T>(typeName)
        .Op("ShowCorrect", &T::ShowCorrect)
        .Op("ShowWrong", &T::ShowWrong)
        .Op("OnClick_Next", &T::OnClick_Next);
}

}  // namespace ward
