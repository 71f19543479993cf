#pragma once
// The drop area of a drag-and-drop exploration exercise: every drop of a drag-and-drop item
// (named with its index) goes to the exercise, repeated ones too.
#include "engine/scene/Handle.h"
#include "engine/widgets/DropSurface.h"

namespace ward {

class DragDropDialog;

class DragDropSurfaceForDialog : public engine::DropSurface {
public:
    engine::Handle<DragDropDialog> dragDropDialog;

    void OnDrop(engine::GameObject* dropObject) override;
};

}  // namespace ward
