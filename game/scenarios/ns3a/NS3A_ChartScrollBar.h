#pragma once
// The body chart's scroll bar: value 0 at the bottom of its track and 1 at the top, so the
// thumb stands where the window looks (the chart's formula shows the feet at 0 and the head
// at 1). The engine's bar counts from the top, as a scroll view's content does.
#include "engine/widgets/ScrollBar.h"

namespace ward {

class NS3A_ChartScrollBar : public engine::ScrollBar {
protected:
    void UpdateVisuals() override;
    float PointerToValue(float t) const override { return t; }
};

}  // namespace ward
