#pragma once
// An exploration exercise: each draggable item carries a text; dropping it on the drop area
// shows the text in a dialog. Without a listener to the dialogs' closing, the exercise ends
// (hides itself and sends ActionDone) when the dialog is closed with every item dropped.
// Drop marks last as long as the exercise's object.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class DragDropDialog : public engine::Component {
public:
    std::vector<std::string> message;  // by item index; "\n" written as backslash-n
    std::vector<bool> isSelected;
    engine::Event<int> OnDrop;  // every accepted drop, before the item is marked
    engine::Event<> OnInfoDialogDismiss;

    void ShowDragDrop();
    void CloseDragDrop();
    void SelectObject(int number);
    bool IsItmSelected(int itmIdx) const;
    void DialogCallback();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Start() override;

private:
    void Prepare();
    bool prepared_ = false;
};

}  // namespace ward
