/*
 * Sizes the foreground bar as a share of the track and places it from the slider's value.
 */
#include "engine/widgets/ScrollBar.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/widgets/Widget.h"

namespace engine {

void ScrollBar::SetBarSize(float s) {
    barSize_ = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void ScrollBar::UpdateVisuals() {
    Widget* track = gameObject().GetComponent<Widget>();
    Widget* bar = foreground.Get();
    if (!track || !bar) return;
    Rect r = track->localRect();
    Vec3 p = bar->transform().localPosition();
    // The bar travels over the track minus its own length, and the pivot term turns its edge into
    // a position. For a track from -100 to 100, barSize 0.25, value 0.5 and a centred pivot, the
    // length is 50 and x is -100 + 75 + 25 = 0.
    if (direction == Direction::Horizontal) {
        float len = r.width() * barSize_;
        bar->SetWidth(len);
        p.x = r.xMin + value() * (r.width() - len) + bar->pivot().x * len;
    } else {
        // Value 0 is the top, as for the content.
        float len = r.height() * barSize_;
        bar->SetHeight(len);
        p.y = r.yMax - value() * (r.height() - len) - (1 - bar->pivot().y) * len;
    }
    bar->transform().SetLocalPosition(p);
}

}  // namespace engine
