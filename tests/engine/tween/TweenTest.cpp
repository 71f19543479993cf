/*
 * Tests the behaviour that tweens have in common, mostly through one that moves an object. Begin
 * starts a tween from the object's current value, ticks advance its factor between 0 and 1, and
 * reaching an end disables it and runs the finish callbacks. The tests cover editing those
 * callbacks, restarting from inside one, direction, looping, delay, time scale and easing. Most
 * walks last a whole number of 0.25 s frames, so expected values follow from counting frames.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct Receiver : Component {
    std::vector<std::string> calls;
    std::function<void()> then;
    void OnA() {
        calls.push_back("A");
        // The optional hook lets a test act from inside a finish, after the call has been
        // recorded.
        if (then) then();
    }
    void OnB() { calls.push_back("B"); }
};

class TweenTest : public wardtest::EngineTest {
protected:
    GameObject* mover = engine.CreateObject("mover");
    Receiver* rx = engine.CreateObject("rx")->AddComponent<Receiver>();

    // The start is wherever the mover stands now, so walks made one after another in a test
    // continue from each other.
    TweenPosition* Walk(float duration, Vec3 to) {
        auto* t = TweenPosition::Begin(*mover, duration, to);
        return t;
    }
    float X() const { return mover->transform().localPosition().x; }
};

TEST_F(TweenTest, OnceForwardReachesEndDisablesAndRunsEachCallbackOnce) {
    auto* t = Walk(1.0f, {4, 0, 0});
    t->SetOnFinished(Callback::Of(rx, &Receiver::OnA));
    t->AddOnFinished(Callback::Of(rx, &Receiver::OnB));
    // Four units in one second: each frame of 0.25 s moves the mover by 1.
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(X(), 1.0f);
    engine.RunFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(X(), 3.0f);
    EXPECT_TRUE(rx->calls.empty());
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(X(), 4.0f);
    EXPECT_FALSE(t->enabled());
    // Callbacks run in the order in which they were added.
    EXPECT_EQ(rx->calls, (std::vector<std::string>{"A", "B"}));
    engine.RunFrames(5, 0.25f);
    EXPECT_EQ(rx->calls.size(), 2u);
    EXPECT_FLOAT_EQ(X(), 4.0f);
}

TEST_F(TweenTest, SetOnFinishedReplacesTheList) {
    auto* t = Walk(0.5f, {1, 0, 0});
    t->AddOnFinished(Callback::Of(rx, &Receiver::OnA));
    t->AddOnFinished(Callback::Of(rx, &Receiver::OnA));
    t->SetOnFinished(Callback::Of(rx, &Receiver::OnB));
    // Both entries for A are gone, and B is the only one left.
    EXPECT_EQ(t->onFinishedCount(), 1u);
    engine.RunFrames(2, 0.25f);
    EXPECT_EQ(rx->calls, (std::vector<std::string>{"B"}));
}

TEST_F(TweenTest, CallbackReplacingTheListInsideTheFinishIsSafe) {
    auto* t = Walk(0.25f, {1, 0, 0});
    t->SetOnFinished(Callback::Of(rx, &Receiver::OnA));
    t->AddOnFinished(Callback::Of(rx, &Receiver::OnB));
    // The first callback replaces the list: B was removed, so it does not run; the new list
    // serves the next finish.
    rx->then = [&] {
        rx->then = nullptr;
        t->SetOnFinished(Callback::Of(rx, &Receiver::OnA));
    };
    engine.Tick(0.25f);
    EXPECT_EQ(rx->calls, (std::vector<std::string>{"A"}));
    EXPECT_EQ(t->onFinishedCount(), 1u);
}

TEST_F(TweenTest, CallbackRestartingTheTweenChainsWalks) {
    // A walk whose end starts the next walk on the same component, as characters do.
    auto* t = Walk(0.5f, {2, 0, 0});
    int legs = 0;
    rx->then = [&] {
        if (++legs == 1) {
            // Begin finds the tween already on the mover and restarts it, so t stays valid and the
            // next line gives the second leg its own callback.
            TweenPosition::Begin(*mover, 0.5f, {2, 0, 2});
            t->SetOnFinished(Callback::Of(rx, &Receiver::OnB));
        }
    };
    t->SetOnFinished(Callback::Of(rx, &Receiver::OnA));
    engine.RunFrames(2, 0.25f);
    EXPECT_TRUE(t->enabled());  // playing the second leg, not disabled by the first finish
    // The second leg goes from (2,0,0) to (2,0,2) in 0.5 s, so one frame brings it halfway.
    engine.Tick(0.25f);
    EXPECT_TRUE(NearlyEqual(mover->transform().localPosition(), {2, 0, 1}));
    // The first of these frames ends the leg; the other two must not run B again.
    engine.RunFrames(3, 0.25f);
    EXPECT_EQ(rx->calls, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(t->enabled());
}

// Of the four callbacks one goes by id, one by its target and one because its object dies, so B
// alone is left to run.
TEST_F(TweenTest, RemoveOnFinishedByIdAndByTargetAndDeadTargetsAreSkipped) {
    auto* t = Walk(0.25f, {1, 0, 0});
    auto id = t->AddOnFinished(Callback::Of(rx, &Receiver::OnA));
    t->AddOnFinished(Callback::Of(rx, &Receiver::OnB));
    t->RemoveOnFinished(id);
    auto* other = engine.CreateObject("other")->AddComponent<Receiver>();
    t->AddOnFinished(Callback::Of(other, &Receiver::OnA));
    auto* gone = engine.CreateObject("gone")->AddComponent<Receiver>();
    t->AddOnFinished(Callback::Of(gone, &Receiver::OnA));
    t->RemoveOnFinished(other);
    engine.Destroy(&gone->gameObject());
    engine.Tick(0.001f);  // the destroyed receiver goes at the end of this frame
    // With the 0.001 s before it, this frame passes the walk's 0.25 s and finishes it.
    engine.Tick(0.25f);
    EXPECT_EQ(rx->calls, (std::vector<std::string>{"B"}));
    EXPECT_TRUE(other->calls.empty());
}

TEST_F(TweenTest, ReverseRunsBackToTheStartAndFinishes) {
    auto* t = Walk(1.0f, {4, 0, 0});
    engine.RunFrames(4, 0.25f);
    // Set after the first walk has ended, so the counts below cover later finishes only.
    t->SetOnFinished(Callback::Of(rx, &Receiver::OnA));
    t->PlayReverse();
    EXPECT_EQ(t->direction(), Tween::Direction::Reverse);
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(X(), 3.0f);
    t->PlayForward();  // turns round mid-way
    engine.Tick(0.25f);
    // Turning round keeps the progress: from 3 it takes a single frame back to 4, and that counts
    // as a finish.
    EXPECT_FLOAT_EQ(X(), 4.0f);
    EXPECT_EQ(rx->calls.size(), 1u);
    t->PlayReverse();
    engine.RunFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(rx->calls.size(), 2u);
    // Reset in reverse goes to the end at once.
    t->ResetToBeginning();
    EXPECT_FLOAT_EQ(X(), 4.0f);
}

TEST_F(TweenTest, LoopAndPingPongFactorsOverTime) {
    struct Case {
        Tween::Style style;
        std::vector<float> factors;  // after each 0.25 s frame, duration 1 s
    };
    const Case cases[] = {
        {Tween::Style::Loop, {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f}},
        {Tween::Style::PingPong, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f}},
    };
    for (const Case& c : cases) {
        auto* t = Walk(1.0f, {1, 0, 0});
        t->style = c.style;
        t->AddOnFinished(Callback::Of(rx, &Receiver::OnA));
        for (std::size_t i = 0; i < c.factors.size(); ++i) {
            // In the fourth frame the factor reaches 1. Loop wraps it to 0, while PingPong stays
            // at 1 and turns back from there.
            engine.Tick(0.25f);
            EXPECT_NEAR(t->tweenFactor(), c.factors[i], 1e-5f) << "style " << int(c.style) << " frame " << i;
            EXPECT_NEAR(X(), c.factors[i], 1e-5f);
        }
        EXPECT_TRUE(t->enabled());
        EXPECT_TRUE(rx->calls.empty());  // looping tweens never finish
        // The next walk starts from the mover's position. It has to be 0 again for X to equal the
        // factor.
        mover->transform().SetLocalPosition({});
    }
    // A frame longer than the period still lands in range.
    auto* t = Walk(0.1f, {1, 0, 0});
    t->style = Tween::Style::PingPong;
    engine.Tick(0.25f);  // 2.5 periods: 0 -> 1 -> 0 -> 0.5
    EXPECT_NEAR(t->tweenFactor(), 0.5f, 1e-4f);
}

TEST_F(TweenTest, DelayTimeScaleAndZeroDuration) {
    auto* t = Walk(1.0f, {1, 0, 0});
    t->delay = 0.5f;
    // The delay is set after Begin, so the tween is put back to its start before the first frame.
    t->ResetToBeginning();
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(t->tweenFactor(), 0.0f);
    engine.Tick(0.3125f);  // 0.25 of delay left, 0.0625 plays
    EXPECT_FLOAT_EQ(t->tweenFactor(), 0.0625f);

    engine.clock().SetTimeScale(0.5f);
    // At half speed the frame adds 0.125 to the factor: 0.0625 + 0.125 = 0.1875.
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(t->tweenFactor(), 0.1875f);
    t->ignoreTimeScale = true;
    // Ignoring the scale, the same frame adds the full 0.25 and gives 0.4375.
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(t->tweenFactor(), 0.4375f);
    engine.clock().SetTimeScale(1);

    auto* s = TweenScale::Begin(*mover, 0.0f, {2, 2, 2});
    // Even with zero duration the finish waits for the next frame, which leaves time to attach a
    // callback after Begin.
    s->SetOnFinished(Callback::Of(rx, &Receiver::OnB));
    engine.Tick(0.01f);
    EXPECT_EQ(mover->transform().localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(rx->calls, (std::vector<std::string>{"B"}));
}

TEST_F(TweenTest, EasingKeepsEndsAndBendsTheMiddle) {
    struct Case {
        Tween::Ease ease;
        float mid;
    };
    // EaseIn lags behind at the middle, about 0.293, and EaseOut is ahead, about 0.707. The other
    // two pass through 0.5.
    for (Case c : {Case{Tween::Ease::Linear, 0.5f}, Case{Tween::Ease::EaseIn, 1 - std::sqrt(0.5f)},
                   Case{Tween::Ease::EaseOut, std::sqrt(0.5f)}, Case{Tween::Ease::EaseInOut, 0.5f}}) {
        auto* t = Walk(1.0f, {1, 0, 0});
        // Sample(1) leaves the mover at 1, and Begin would take that as the start of the next
        // pass. Without this line that walk would go from 1 to 1.
        t->from = {};
        t->method = c.ease;
        t->Sample(0);
        EXPECT_NEAR(X(), 0, 1e-6f);
        t->Sample(0.5f);
        EXPECT_NEAR(X(), c.mid, 1e-5f);
        t->Sample(1);
        EXPECT_NEAR(X(), 1, 1e-6f);
    }
    auto* t = Walk(1.0f, {1, 0, 0});
    t->from = {};
    t->method = Tween::Ease::EaseInOut;
    // At the middle EaseInOut equals Linear, so a quarter of the way is where the difference
    // shows.
    t->Sample(0.25f);
    EXPECT_LT(X(), 0.25f);  // slow start
}

TEST_F(TweenTest, BeginReusesTheComponentAndStartsFromTheCurrentValue) {
    mover->transform().SetLocalPosition({1, 0, 0});
    auto* a = Walk(1.0f, {3, 0, 0});
    engine.RunFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(X(), 2.0f);
    // The mover has come from 1 to 2 when this begins, so the new walk runs from 2 to 0 and is at
    // 1 after half its time.
    auto* b = Walk(1.0f, {0, 0, 0});
    EXPECT_EQ(a, b);
    EXPECT_EQ(mover->GetComponents<TweenPosition>().size(), 1u);
    EXPECT_EQ(b->from, (Vec3{2, 0, 0}));
    engine.RunFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(X(), 1.0f);
}

TEST_F(TweenTest, InactiveObjectHoldsItsTween) {
    auto* t = Walk(1.0f, {1, 0, 0});
    mover->SetActive(false);
    // One second passes, enough to finish the walk, but hidden time does not count and the factor
    // stays at 0.
    engine.RunFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(t->tweenFactor(), 0.0f);
    mover->SetActive(true);
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(t->tweenFactor(), 0.25f);
}

}  // namespace
