#pragma once
// The pulse shared by the blinking props: one channel moves up and down between two turning
// points at a fixed rate. The direction flips on the frame whose step would cross a turning
// point, and that frame already steps the other way, so the value never leaves the range.
namespace ward {

struct BlinkPulse {
    float low = 0;
    float high = 0.5f;

    float Step(float value, bool& growing, float step) const {
        if ((growing && value + step > high) || (!growing && value - step < low)) growing = !growing;
        return growing ? value + step : value - step;
    }
};

}  // namespace ward
