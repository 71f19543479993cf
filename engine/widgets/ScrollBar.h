#pragma once
// A slider whose foreground is a bar of barSize (0..1 of the track) sliding along it; scroll
// views keep their bars in step with the content and scroll when a bar is moved.
#include "engine/widgets/Slider.h"

namespace engine {

class ScrollBar : public Slider {
public:
    float barSize() const { return barSize_; }
    void SetBarSize(float s);

protected:
    void UpdateVisuals() override;
    float PointerToValue(float t) const override { return direction == Direction::Vertical ? 1 - t : t; }

private:
    float barSize_ = 1;
};

}  // namespace engine
