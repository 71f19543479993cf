/*
 * Checks coroutines that belong to a component: when their waits resume, how one waits for
 * another, and what ends them early. StartRoutine runs the body at once up to its first wait, and
 * engine ticks resume it from there. The tests push words into a trace or count steps, then
 * compare after known amounts of time. Hiding or destroying the component ends its routines.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct Host : Component {};

class RoutineTest : public wardtest::EngineTest {
protected:
    Host* host = engine.CreateObject("host")->AddComponent<Host>();
    std::vector<std::string> trace;
};

TEST_F(RoutineTest, WaitsResumeAtTheRightFrame) {
    bool flag = false;
    auto pending = std::make_shared<SceneLoad>();
    // The lambda captures nothing and takes its state as parameters, which the coroutine frame
    // keeps. Captures would live in the temporary lambda object, which is gone by the first
    // resume.
    host->StartRoutine([](std::vector<std::string>* tr, bool* flag, std::shared_ptr<SceneLoad> p) -> Routine {
        tr->push_back("begin");  // runs at StartRoutine
        co_await NextFrame{};
        tr->push_back("frame");
        co_await WaitSeconds{0.5f};
        tr->push_back("half-second");
        co_await WaitUntil{[flag] { return *flag; }};
        tr->push_back("flag");
        co_await WaitFor{*p};
        tr->push_back("done");
    }(&trace, &flag, pending));
    EXPECT_EQ(trace, (std::vector<std::string>{"begin"}));
    engine.Tick(0.1f);
    EXPECT_EQ(trace.back(), "frame");
    // The wait of 0.5 s began during the previous tick, so this brings it to 0.25 s and the next
    // tick to 0.5 s.
    engine.Tick(0.25f);
    EXPECT_EQ(trace.size(), 2u);
    engine.Tick(0.25f);
    EXPECT_EQ(trace.back(), "half-second");
    Frames(3);
    EXPECT_EQ(trace.size(), 3u);
    flag = true;
    engine.Tick(0.1f);
    EXPECT_EQ(trace.back(), "flag");
    pending->done = true;
    engine.Tick(0.1f);
    EXPECT_EQ(trace.back(), "done");
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, ChildRoutineRunsToTheEndBeforeTheParentGoesOn) {
    auto child = [](std::vector<std::string>* tr) -> Routine {
        tr->push_back("child start");
        co_await WaitSeconds{0.2f};
        tr->push_back("child end");
    };
    host->StartRoutine([](std::vector<std::string>* tr, decltype(child) c) -> Routine {
        co_await c(tr);
        tr->push_back("parent after");
    }(&trace, child));
    EXPECT_EQ(trace, (std::vector<std::string>{"child start"}));
    // The end of the child resumes the parent within the same tick.
    engine.Tick(0.25f);
    EXPECT_EQ(trace, (std::vector<std::string>{"child start", "child end", "parent after"}));
}

TEST_F(RoutineTest, HidingOrDestroyingTheComponentStopsItsRoutines) {
    int ticks = 0;
    auto loop = [](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await NextFrame{};
        }
    };
    host->StartRoutine(loop(&ticks));
    Frames(2);
    // One step at StartRoutine plus one in each of the two frames.
    EXPECT_EQ(ticks, 3);
    host->gameObject().SetActive(false);
    Frames(2);
    host->gameObject().SetActive(true);  // not restarted by showing again
    Frames(2);
    EXPECT_EQ(ticks, 3);
    EXPECT_NE(host->StartRoutine(loop(&ticks)), 0);
    EXPECT_EQ(engine.routines().Count(), 1u);
    engine.Destroy(&host->gameObject());
    Frames(2);
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndExceptionsAreLogged) {
    host->StartRoutine([](Host* h) -> Routine {
        co_await NextFrame{};
        h->StopAllRoutines();
        // The body is still running when it stops its routines; it gets as far as this wait and is
        // not resumed.
        co_await NextFrame{};
        ADD_FAILURE() << "ran after stopping itself";
    }(host));
    Host* other = engine.CreateObject("other")->AddComponent<Host>();
    other->StartRoutine([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("bad step");
    }());
    Frames(3);
    EXPECT_EQ(engine.routines().Count(), 0u);
    EXPECT_TRUE(log.Contains("other/Host: routine failed: bad step", LogLevel::Error));
}

TEST_F(RoutineTest, InactiveComponentCannotStartRoutines) {
    host->gameObject().SetActive(false);
    // Zero means that the start was refused; a routine that does start returns a nonzero id.
    EXPECT_EQ(host->StartRoutine([]() -> Routine { co_return; }()), 0);
    EXPECT_TRUE(log.Contains("not active", LogLevel::Warn));
}

}  // namespace
