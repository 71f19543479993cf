/*
 * Places the thumb of a vertical scroll bar by counting the value up from the bottom of the track,
 * leaving other cases to the base class.
 */
#include "game/scenarios/ns3a/NS3A_ChartScrollBar.h"

#include "engine/scene/GameObject.h"
#include "engine/widgets/Widget.h"

namespace ward {

void NS3A_ChartScrollBar::UpdateVisuals() {
    engine::Widget* track = gameObject().GetComponent<engine::Widget>();
    engine::Widget* bar = foreground.Get();
    if (!track || !bar || direction != Direction::Vertical) {
        ScrollBar::UpdateVisuals();
        return;
    }
    engine::Rect r = track->localRect();
    float len = r.height() * barSize();
    bar->SetHeight(len);
    engine::Vec3 p = bar->transform().localPosition();
    // With yMin -100, height 200, bar size 0.25 and pivot 0.5, len is 50: value 0 gives y -75 and
    // value 1 gives 75, so the thumb stays inside the track.
    p.y = r.yMin + value() * (r.height() - len) + bar->pivot().y * len;
    bar->transform().SetLocalPosition(p);
}

}  // namespace ward
