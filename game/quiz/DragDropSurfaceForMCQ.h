#pragma once
// The drop area of the drag-and-drop image quiz: a dropped picture (a drag-and-drop item named
// with its index) is registered with the quiz unless it was dropped already in this try.
#include "engine/scene/Handle.h"
#include "engine/widgets/DropSurface.h"

namespace ward {

class DragDropImageControl;

class DragDropSurfaceForMCQ : public engine::DropSurface {
public:
    engine::Handle<DragDropImageControl> dragDropImageControl;

    void OnDrop(engine::GameObject* dropObject) override;
};

}  // namespace ward
