#include <gtest/gtest.h>

#include "engine/time/Clock.h"

TEST(Clock, FixedStepsFollowScaledTimeAndLongStallsAreCapped) {
    struct Case {
        float scale;
        std::vector<float> frames;
        int steps;
    };
    const Case cases[] = {
        {1, {1.0f / 60, 1.0f / 60, 1.0f / 60}, 2},  // 0.05 s
        {1, std::vector<float>(50, 0.02f), 50},      // exact steps do not lose one to rounding
        {0, {0.5f, 0.5f}, 0},                        // paused
        {2, {0.1f}, 10},
        {1, {5.0f}, 16},                             // a 5 s stall counts as 1/3 s
    };
    for (const Case& c : cases) {
        engine::Clock clock;
        clock.SetTimeScale(c.scale);
        int steps = 0;
        for (float dt : c.frames) steps += clock.BeginFrame(dt);
        EXPECT_EQ(steps, c.steps) << "scale " << c.scale << ", " << c.frames.size() << " frames";
    }
}
