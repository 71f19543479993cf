#pragma once
// A second drop area for the drag-and-drop image quiz, for templates that have two; it works
// exactly as DragDropSurfaceForMCQ.
#include "game/quiz/DragDropSurfaceForMCQ.h"

namespace ward {

class DragDropSurfaceMCQ : public DragDropSurfaceForMCQ {};

}  // namespace ward
