#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AnimationTest : public wardtest::EngineTest {
protected:
    GameObject* body = engine.CreateObject("nurse");
    GameObject* arm = engine.CreateObject("Arm", engine.CreateObject("Torso", body));
    Animation* anim = body->AddComponent<Animation>();

    void SetUp() override {
        // walk: the arm slides 0 -> 4 on x over 1 s; idle: the arm rests at y 2; wave: the arm
        // turns 90 degrees about y in 0.5 s, once.
        auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, WrapMode::Loop);
        walk->AddPositionCurve("Torso/Arm", {{0, {0, 0, 0}}, {1, {4, 0, 0}}});
        auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, WrapMode::Loop);
        idle->AddPositionCurve("Torso/Arm", {{0, {0, 2, 0}}});
        auto wave = std::make_shared<AnimationClip>("Wave", 0.5f, WrapMode::Once);
        wave->AddRotationCurve("Torso/Arm", {{0, Quat::Identity()}, {0.5f, Quat::AngleAxis(90, {0, 1, 0})}});
        anim->AddClip(walk);
        anim->AddClip(idle);
        anim->AddClip(wave);
    }
    Vec3 ArmPos() const { return arm->transform().localPosition(); }
    void Step(int n = 1) { engine.RunFrames(n, 0.125f); }
};

TEST_F(AnimationTest, CrossFadeMovesWeightsLinearlyAndBlendsThePose) {
    anim->Play("Walk");
    Step();
    EXPECT_TRUE(NearlyEqual(ArmPos(), {0.5f, 0, 0}));
    anim->CrossFade("Idle", 0.5f);
    AnimationState* walk = anim->State("Walk");
    AnimationState* idle = anim->State("Idle");
    const float idleWeights[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        Step();
        EXPECT_NEAR(idle->weight, idleWeights[i], 1e-5f) << "frame " << i;
        if (i < 3) {
            EXPECT_NEAR(walk->weight, 1 - idleWeights[i], 1e-5f) << "frame " << i;
        }
        if (i == 0) {
            EXPECT_TRUE(NearlyEqual(ArmPos(), {0.75f, 0.5f, 0}));  // walk at x 1, weight .75
        }
    }
    EXPECT_FALSE(anim->IsPlaying("Walk"));  // faded out: stopped and rewound
    EXPECT_FLOAT_EQ(walk->time, 0.0f);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    EXPECT_TRUE(NearlyEqual(ArmPos(), {0, 2, 0}));

    // Cross-fading back part-way starts from the weights where they are.
    anim->CrossFade("Walk", 0.5f);
    Step();
    EXPECT_NEAR(walk->weight, 0.25f, 1e-5f);
    anim->CrossFade("Idle", 0.25f);
    Step();
    EXPECT_NEAR(walk->weight, 0.125f, 1e-5f);
    EXPECT_NEAR(idle->weight, 0.875f, 1e-5f);
    Step();
    EXPECT_FALSE(anim->IsPlaying("Walk"));
    EXPECT_NEAR(idle->weight, 1.0f, 1e-5f);
}

TEST_F(AnimationTest, PlayAndCrossFadeStopTheLayerOrEverything) {
    struct Case {
        Animation::PlayMode mode;
        bool upperStillPlays;
    };
    for (Case c : {Case{Animation::PlayMode::StopSameLayer, true}, Case{Animation::PlayMode::StopAll, false}}) {
        anim->Stop();
        anim->State("Wave")->layer = 1;
        anim->Play("Walk");
        anim->Play("Wave");
        anim->CrossFade("Idle", 0.25f, c.mode);
        Step(2);
        EXPECT_FALSE(anim->IsPlaying("Walk"));
        EXPECT_EQ(anim->IsPlaying("Wave"), c.upperStillPlays);
        anim->Play("Walk", c.mode);
        EXPECT_FALSE(anim->IsPlaying("Idle"));
        EXPECT_EQ(anim->State("Walk")->weight, 1.0f);
    }
}

TEST_F(AnimationTest, OnceClipShowsItsLastPoseThenStops) {
    anim->Play("Wave");
    Step(2);
    EXPECT_TRUE(NearlyEqual(arm->transform().localRotation() * Vec3{0, 0, 1},
                            Quat::AngleAxis(45, {0, 1, 0}) * Vec3{0, 0, 1}));
    EXPECT_FLOAT_EQ(anim->State("Wave")->normalizedTime(), 0.5f);
    Step(2);
    EXPECT_FALSE(anim->IsPlaying("Wave"));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->State("Wave")->time, 0.0f);
    EXPECT_TRUE(NearlyEqual(arm->transform().Forward(), {1, 0, 0}));  // end pose kept
    Step(2);
    EXPECT_TRUE(NearlyEqual(arm->transform().Forward(), {1, 0, 0}));
    anim->Play("Wave");  // a finished once clip plays again from its start
    Step();
    EXPECT_FLOAT_EQ(anim->State("Wave")->time, 0.125f);
}

TEST_F(AnimationTest, PlayQueuedWaitsForTheOthersOrPlaysNow) {
    anim->Play("Wave");
    AnimationState* queued = anim->PlayQueued("Idle");
    ASSERT_NE(queued, nullptr);
    Step(3);
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    Step();  // the wave ends on this frame
    EXPECT_FALSE(anim->IsPlaying("Wave"));
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    Step();  // and the queued clip starts on the next
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(queued->time, 0.125f);
    EXPECT_TRUE(NearlyEqual(ArmPos(), {0, 2, 0}));

    // Behind a looping clip the queue waits; PlayNow does not.
    anim->Play("Walk");
    anim->PlayQueued("Wave");
    Step(16);
    EXPECT_FALSE(anim->IsPlaying("Wave"));
    anim->PlayQueued("Wave", Animation::QueueMode::PlayNow);
    EXPECT_TRUE(anim->IsPlaying("Wave"));
    EXPECT_FALSE(anim->IsPlaying("Walk"));
    // Stop forgets the queue: the wave queued behind the walk never comes.
    anim->Stop();
    Step(8);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, WrapModesAndSpeed) {
    struct Case {
        WrapMode mode;
        float x;  // arm x after 1.25 s of the 1 s walk
        bool playing;
    };
    const Case cases[] = {
        {WrapMode::Loop, 1.0f, true},
        {WrapMode::PingPong, 3.0f, true},
        {WrapMode::ClampForever, 4.0f, true},
        {WrapMode::Once, 4.0f, false},
    };
    for (const Case& c : cases) {
        anim->Stop();
        arm->transform().SetLocalPosition({});
        anim->State("Walk")->wrapMode = c.mode;
        anim->Play("Walk");
        Step(10);
        EXPECT_NEAR(ArmPos().x, c.x, 1e-4f) << "wrap " << int(c.mode);
        EXPECT_EQ(anim->IsPlaying("Walk"), c.playing) << "wrap " << int(c.mode);
    }
    // The looping time is not wrapped: normalized time counts the cycles.
    anim->Stop();
    anim->State("Walk")->wrapMode = WrapMode::Loop;
    anim->Play("Walk");
    Step(10);
    EXPECT_FLOAT_EQ(anim->State("Walk")->normalizedTime(), 1.25f);
    // Speed 0 holds the pose; the player's wrap mode reaches every state.
    anim->State("Walk")->speed = 0;
    Step(3);
    EXPECT_NEAR(ArmPos().x, 1.0f, 1e-4f);
    anim->SetWrapMode(WrapMode::Once);
    EXPECT_EQ(anim->State("Idle")->wrapMode, WrapMode::Once);
}

TEST_F(AnimationTest, SectionLoopsOnlyWithLoopWrap) {
    ASSERT_TRUE(anim->PlaySection("Walk", 0.25f, 0.75f, WrapMode::Loop, 0));
    EXPECT_FLOAT_EQ(anim->State("Walk")->normalizedTime(), 0.25f);
    const float expected[] = {0.375f, 0.5f, 0.625f, 0.25f, 0.375f};
    for (float n : expected) {
        Step();
        EXPECT_FLOAT_EQ(anim->State("Walk")->normalizedTime(), n);
    }
    anim->PlaySection("Walk", 0.25f, 0.75f, WrapMode::Once, 0);
    Step(5);
    EXPECT_FLOAT_EQ(anim->State("Walk")->normalizedTime(), 0.875f);  // runs on past the end

    // The section's wrap rules, not the clip's: a once-clip's section repeats and never ends.
    anim->PlaySection("Wave", 0.25f, 0.75f, WrapMode::Loop, 0);
    Step(2);
    EXPECT_FLOAT_EQ(anim->State("Wave")->normalizedTime(), 0.25f);
    Step(8);
    EXPECT_TRUE(anim->IsPlaying("Wave"));
    EXPECT_FALSE(anim->IsPlaying("Walk"));
}

TEST_F(AnimationTest, UnknownNamesAreLoggedAndChangeNothing) {
    anim->Play("Walk");
    EXPECT_FALSE(anim->Play("Run"));
    EXPECT_FALSE(anim->CrossFade("Run", 0.3f));
    EXPECT_EQ(anim->PlayQueued("Run"), nullptr);
    EXPECT_FALSE(anim->PlaySection("Run", 0, 1, WrapMode::Loop));
    EXPECT_EQ(anim->State("Run"), nullptr);
    EXPECT_FALSE(anim->IsPlaying("Run"));
    anim->Stop("Run");
    EXPECT_TRUE(anim->IsPlaying("Walk"));
    EXPECT_EQ(anim->State("Walk")->weight, 1.0f);
    int lines = 0;
    for (auto& l : log.Lines()) lines += l.find("no animation clip named 'Run'") != std::string::npos;
    EXPECT_EQ(lines, 7);
    EXPECT_FALSE(anim->HasClip("Run"));  // the unchecked question logs nothing
    EXPECT_EQ(lines, 7);

    // A curve whose child is missing is a warning once; the rest of the clip still plays.
    auto bad = std::make_shared<AnimationClip>("Reach", 1.0f, WrapMode::Loop);
    bad->AddPositionCurve("Torso/Hand", {{0, {1, 1, 1}}});
    bad->AddPositionCurve("Torso/Arm", {{0, {5, 0, 0}}});
    EXPECT_FALSE(bad->AddPositionCurve("Torso/Arm", {{0.5f, {}}, {0.2f, {}}}));  // keys out of order
    anim->AddClip(bad);
    anim->Play("Reach");
    Step(3);
    EXPECT_TRUE(NearlyEqual(ArmPos(), {5, 0, 0}));
    lines = 0;
    for (auto& l : log.Lines()) lines += l.find("animates 'Torso/Hand'") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.Contains("key 1 at 0.2 s comes before key 0 at 0.5 s"));
}

TEST_F(AnimationTest, DefaultClipPlaysWhenShownAndInactivePlayerHoldsTime) {
    GameObject* other = engine.CreateObject("doctor");
    other->SetActive(false);
    auto* a = other->AddComponent<Animation>();
    a->AddClip(std::make_shared<AnimationClip>("Idle", 2.0f, WrapMode::Loop));
    a->defaultClip = "Idle";
    other->SetActive(true);
    EXPECT_TRUE(a->IsPlaying("Idle"));
    Step(2);
    other->SetActive(false);
    Step(4);
    EXPECT_FLOAT_EQ(a->State("Idle")->time, 0.25f);
}

}  // namespace
