/*
 * Checks effects that drive a material's emission colour: two blinkers that pulse it from frame to
 * frame, and a tween that blends it between two colours on several props. The tests put a
 * component on a prop, run frames at 60 per second and look at the prop's material. For the
 * blinkers, Trace() records the colour after each frame and Runs() turns the record into lengths
 * of rise and fall, so that timing can be checked as a number of frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/effects/PropBlinking.h"
#include "game/effects/PropBlinking1.h"
#include "game/effects/TweenColorEmission.h"
#include "support/EngineFixture.h"

using namespace engine;
using ward::PropBlinking;
using ward::PropBlinking1;
using ward::TweenColorEmission;

namespace {

class EmissionTest : public wardtest::EngineTest {
protected:
    // A prop with a material shared with nobody else yet.
    GameObject* Prop(const char* name) {
        GameObject* go = engine.CreateObject(name);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Bed"));
        return go;
    }
    static Material& Mat(GameObject* go) { return go->GetComponent<MeshRenderer>()->material(); }

    // The emission colour after each of `frames` frames at 60 per second.
    std::vector<Color> Trace(GameObject* go, int frames) {
        std::vector<Color> out;
        for (int i = 0; i < frames; ++i) {
            Frames();
            out.push_back(Mat(go).emissionColor());
        }
        return out;
    }
    // Lengths of the runs of rising and falling green, in frames.
    static std::vector<int> Runs(float start, const std::vector<Color>& trace) {
        std::vector<int> runs;
        float prev = start;
        int dir = 0;
        for (const Color& c : trace) {
            // An unchanged green counts as falling. dir starts at 0, which matches neither
            // direction, so the first colour opens a run and runs.back() is not reached on an
            // empty list. From start 0, the greens 0.1, 0.2, 0.1 give the runs 2 and 1.
            int d = c.g > prev ? 1 : -1;
            if (d == dir) ++runs.back();
            else runs.push_back(1);
            dir = d;
            prev = c.g;
        }
        return runs;
    }
};

TEST_F(EmissionTest, AFullPulseTakesTheIterationTime) {
    struct Case {
        float iterationTime;
        bool blinkOnStart;
        int framesEachWay;  // at 60 frames per second
    };
    // The iteration time covers the way up and the way down: 1.5 s is 90 frames, 45 each way, and
    // 0.5 s is 30 frames, 15 each way.
    for (Case c : {Case{1.5f, false, 45}, Case{0.5f, true, 15}}) {
        SCOPED_TRACE(c.iterationTime);
        GameObject* go = Prop("Inhaler");
        auto* blink = go->AddComponent<PropBlinking>();
        blink->iterationTime = c.iterationTime;
        // Set before the component has had a frame, which is still early enough for blinkOnStart
        // to begin the pulse without a call to StartBlinking().
        blink->blinkOnStart = c.blinkOnStart;
        if (!c.blinkOnStart) blink->StartBlinking();
        // Four runs and two spare frames, so that the fourth run is there at its full length even
        // if the turns fall a frame late.
        auto trace = Trace(go, 4 * c.framesEachWay + 2);
        auto runs = Runs(0, trace);
        ASSERT_GE(runs.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(runs[i], c.framesEachWay, 1) << "run " << i;
        for (const Color& e : trace) {
            EXPECT_GE(e.g, 0);
            EXPECT_LE(e.g, 0.5f);
            EXPECT_EQ(e.r, 0);
            EXPECT_EQ(e.b, 0);
        }
        EXPECT_EQ(Mat(go).globalIllumination(), GlobalIllumination::None);
        engine.Destroy(go);
    }
}

TEST_F(EmissionTest, RedPulsesTowardsOrangeAndStopsBlack) {
    GameObject* go = Prop("Drip");
    auto* blink = go->AddComponent<PropBlinking>();
    blink->StartBlinkingRed();
    auto trace = Trace(go, 30);
    // Red is at full strength while green has climbed above 0.3, and that mix is what makes the
    // orange.
    EXPECT_EQ(trace.back().r, 1);
    EXPECT_GT(trace.back().g, 0.3f);
    blink->StopBlinking();
    Frames();
    EXPECT_FALSE(blink->isBlinking);
    EXPECT_EQ(Mat(go).emissionColor(), Color::Black());
}

TEST_F(EmissionTest, TheGreyVariantKeepsAboveItsMinimumAndRestsGrey) {
    GameObject* go = Prop("Monitor");
    // A setting other than the None seen with the other blinker, so the end of the test can tell
    // that Baked is in place after the stop.
    Mat(go).SetGlobalIllumination(GlobalIllumination::Baked);
    auto* blink = go->AddComponent<PropBlinking1>();
    blink->minValue = 0.2f;
    blink->StartBlinking();
    // The first rise covers 0.5 in 45 frames. At that speed the 0.3 between 0.5 and 0.2 takes 27
    // frames, so 105 frames hold the rise, one fall, one climb and a few frames more.
    auto trace = Trace(go, 45 + 2 * 30);
    auto runs = Runs(0, trace);
    ASSERT_GE(runs.size(), 3u);
    EXPECT_NEAR(runs[0], 45, 1);  // the first rise starts from 0
    EXPECT_NEAR(runs[1], 27, 1);  // then 0.5 down to 0.2 and back
    float low = 1;
    // The first rise comes up from 0 and would spoil the minimum, so the search begins after it.
    for (std::size_t i = runs[0]; i < trace.size(); ++i) low = std::min(low, trace[i].g);
    EXPECT_GE(low, 0.2f);
    EXPECT_LT(low, 0.22f);

    blink->StopBlinking();
    Frames();
    // At rest the minimum of 0.2 stands in all three colour channels, with full alpha.
    EXPECT_EQ(Mat(go).emissionColor(), (Color{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(Mat(go).globalIllumination(), GlobalIllumination::Baked);
}

TEST_F(EmissionTest, APropWithoutRendererIsALogLine) {
    GameObject* go = engine.CreateObject("Ghost");
    auto* blink = go->AddComponent<PropBlinking>();
    blink->StartBlinking();
    // The frames show that the blinker without a renderer also gets through later updates, with
    // isBlinking false at the end.
    Frames(3);
    EXPECT_FALSE(blink->isBlinking);
    EXPECT_TRUE(log.Contains("no MeshRenderer"));
}

TEST_F(EmissionTest, ColourTweenBlendsEveryTargetThatStillExists) {
    GameObject* a = Prop("BedA");
    GameObject* b = Prop("BedB");
    GameObject* gone = Prop("BedC");
    GameObject* holder = engine.CreateObject("Fader");
    auto* fade = holder->AddComponent<TweenColorEmission>();
    // Switched off so that frames do not move the blend; the test picks the point itself with
    // Sample().
    fade->SetEnabled(false);
    fade->from = Color::Black();
    fade->to = Color::White();
    fade->SetTargets({a, b, gone});
    EXPECT_EQ(fade->mats.size(), 3u);
    EXPECT_EQ(Mat(a).globalIllumination(), GlobalIllumination::None);

    // Destroyed after SetTargets() has taken its material, so Sample() meets a target whose prop
    // no longer exists and must still colour the other two.
    engine.Destroy(gone);
    Frames();
    fade->Sample(0.5f);
    EXPECT_EQ(Mat(a).emissionColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Mat(b).emissionColor(), (Color{0.5f, 0.5f, 0.5f, 1}));

    // Played as a tween it ends on `to`, and reversed back on `from`.
    fade->duration = 0.5f;
    // The component was disabled above, and playing it still runs the blend to its end. The 0.6 s
    // leave some room beyond the duration of 0.5 s.
    fade->PlayForward();
    engine.RunFor(0.6f);
    EXPECT_EQ(Mat(b).emissionColor(), Color::White());
    fade->PlayReverse();
    engine.RunFor(0.6f);
    EXPECT_EQ(Mat(b).emissionColor(), Color::Black());
}

TEST_F(EmissionTest, ColourTweenTargetWithoutRendererIsALogLine) {
    GameObject* a = Prop("BedA");
    GameObject* bare = engine.CreateObject("Curtain");
    auto* fade = engine.CreateObject("Fader")->AddComponent<TweenColorEmission>();
    fade->SetEnabled(false);
    // The object without a renderer stands first, which shows that a failing target does not cut
    // off the ones after it. Only the bed adds an entry to mats.
    fade->SetTargets({bare, a});
    EXPECT_EQ(fade->mats.size(), 1u);
    EXPECT_TRUE(log.Contains("Curtain"));
    fade->ColorSet({0, 1, 0, 1});
    EXPECT_EQ(Mat(a).emissionColor(), (Color{0, 1, 0, 1}));
}

}  // namespace
