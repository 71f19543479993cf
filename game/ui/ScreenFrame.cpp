/*
 * Copies the UI root's size to the widget, when there is a root.
 */
#include "game/ui/ScreenFrame.h"

#include "engine/widgets/UIRoot.h"

namespace ward {

void ScreenFrame::Fit() {
    if (engine::UIRoot* r = root()) {
        engine::Vec2 s = r->size();
        SetSize(s.x, s.y);
    }
}

}  // namespace ward
