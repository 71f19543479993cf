/*
 * Checks the playing of one section of a clip, given by its start and end in normalized time,
 * where 1 is the clip's full length. CustomAnimation sits on an object of its own and steers the
 * Animation of another, the patient. It starts the clip at the section's start and, for a Loop,
 * brings it back while the component is enabled and still remembers the player. The tests run
 * frames and sample the clip's time to see where it went; the last one makes the call by name, as
 * graphs do.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/fsm/OperationRegistry.h"
#include "game/effects/CustomAnimation.h"
#include "game/effects/EffectsOperations.h"
#include "support/EngineFixture.h"

using namespace engine;
using ward::CustomAnimation;

namespace {

// A patient with a 2-second breathing clip and the component that plays sections of it.
class AnimationSectionTest : public wardtest::EngineTest {
protected:
    GameObject* patient = nullptr;
    Animation* anim = nullptr;
    CustomAnimation* custom = nullptr;

    void SetUp() override {
        patient = engine.CreateObject("Patient");
        anim = patient->AddComponent<Animation>();
        // At 2 s, a normalized step of 0.1 lasts 0.2 s. The clip itself is set to Once, so a
        // repeat seen in these tests does not come from the clip's own wrap mode.
        anim->AddClip(std::make_shared<AnimationClip>("Breathe", 2.0f, WrapMode::Once));
        custom = engine.CreateObject("Director")->AddComponent<CustomAnimation>();
        ward::RegisterEffectsOperations(engine.Service<OperationRegistry>());
    }
    float Normalized() { return anim->State("Breathe")->normalizedTime(); }
    // The lowest and highest normalized time seen over `seconds`, and whether it ever went back.
    struct Span {
        // Both values lie far outside the times seen here, so the first sample replaces them.
        float low = 10, high = -10;
        bool wrapped = false;
    };
    Span Watch(float seconds) {
        Span s;
        // Read before the first frame, so that a jump back in that very frame is noticed too. The
        // frame count is cut to a whole number: 0.5 s gives 30 frames.
        float prev = Normalized();
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frames();
            float n = Normalized();
            s.low = std::min(s.low, n);
            s.high = std::max(s.high, n);
            if (n < prev) s.wrapped = true;
            prev = n;
        }
        return s;
    }
};

TEST_F(AnimationSectionTest, LoopRepeatsTheSectionOtherWrapsRunOn) {
    custom->PlayAnimationBetween(anim, "Breathe", 0.2f, 0.6f, WrapMode::Loop);
    EXPECT_FLOAT_EQ(Normalized(), 0.2f);
    EXPECT_TRUE(anim->IsPlaying("Breathe"));
    Span loop = Watch(3);  // the 0.8 s section repeats more than three times
    EXPECT_TRUE(loop.wrapped);
    EXPECT_GE(loop.low, 0.2f);
    EXPECT_LT(loop.high, 0.6f);

    custom->PlayAnimationBetween(anim, "Breathe", 0.2f, 0.6f, WrapMode::ClampForever);
    // One second is half the clip, so the time goes from 0.2 to about 0.7. Passing 0.6 shows that
    // the section's end does not hold the clip in this mode.
    Span once = Watch(1);
    EXPECT_FALSE(once.wrapped);
    EXPECT_GT(once.high, 0.6f);
}

TEST_F(AnimationSectionTest, StopForgetsThePlayerButTheClipRunsOn) {
    custom->PlayAnimationBetween(anim, "Breathe", 0.0f, 0.25f, WrapMode::Loop);
    Watch(0.4f);
    // Only the reference to the Animation is dropped. The 0.4 s before this brought the clip to
    // about 0.2, and the 0.5 s after it lead to about 0.45, past the old end of 0.25 with no jump
    // back.
    custom->StopAnimation();
    EXPECT_EQ(custom->anim(), nullptr);
    EXPECT_TRUE(anim->IsPlaying("Breathe"));
    Span after = Watch(0.5f);
    EXPECT_FALSE(after.wrapped);
    EXPECT_GT(after.high, 0.25f);
}

TEST_F(AnimationSectionTest, HidingTheComponentStopsTheLoopShowingItResumes) {
    custom->PlayAnimationBetween(anim, "Breathe", 0.1f, 0.3f, WrapMode::Loop);
    // With the component disabled nothing brings the clip back: 0.5 s takes it from 0.1 to about
    // 0.35.
    custom->SetEnabled(false);
    EXPECT_GT(Watch(0.5f).high, 0.3f);
    // Put back inside the section by hand; otherwise the samples below would begin beyond 0.3 and
    // say nothing about the resumed loop.
    anim->State("Breathe")->SetNormalizedTime(0.1f);
    custom->SetEnabled(true);
    Span shown = Watch(1);
    EXPECT_TRUE(shown.wrapped);
    EXPECT_LT(shown.high, 0.3f);
}

TEST_F(AnimationSectionTest, GraphsNameTheAnimatedObjectAndTheWrapMode) {
    CallOperation(custom->gameObject(), "PlayAnimationBetween",
                  {Value(patient), Value("Breathe"), Value(0.5f), Value(0.75f), Value("Loop")});
    EXPECT_EQ(custom->anim(), anim);
    EXPECT_FLOAT_EQ(Normalized(), 0.5f);
    EXPECT_LT(Watch(1).high, 0.75f);

    // Each case is a call with one bad argument. It has to end in a log line and not in an
    // exception, and `logged` is a piece of the expected text.
    struct Case {
        const char* what;
        GameObject* animated;
        const char* clip;
        const char* wrap;
        const char* logged;
    };
    GameObject* still = engine.CreateObject("Chair");
    const Case cases[] = {
        {"unknown wrap", patient, "Breathe", "Forever", "unknown wrap mode \"Forever\""},
        {"no player", still, "Breathe", "Loop", "Chair has no Animation"},
        {"no object", nullptr, "Breathe", "Loop", "no animated object"},
        {"unknown clip", patient, "Cough", "Loop", "Cough"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a message from an earlier case could satisfy the check.
        log.Clear();
        EXPECT_NO_THROW(CallOperation(custom->gameObject(), "PlayAnimationBetween",
                                      {Value(c.animated), Value(c.clip), Value(0.0f), Value(1.0f), Value(c.wrap)}));
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

}  // namespace
