#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/flow/TryRule.h"
#include "game/flow/VerdictGate.h"

using namespace ward;

namespace {

// Earned per try, what a right try would still earn, and the offer taken once.
TEST(TryRuleTest, TenFiveOrZeroAndTheOfferOnce) {
    struct Case {
        std::vector<bool> tries;
        std::vector<int> earned;  // per try
        int left;                 // after the tries
        bool another;
    };
    const Case cases[] = {
        {{true}, {10}, 0, false},
        {{false, true}, {0, 5}, 0, false},
        {{false, false}, {0, 0}, 0, false},
        {{false, false, true}, {0, 0, 0}, 0, false},  // a third try earns nothing
        {{false}, {0}, 5, true},
        {{true, true}, {10, 0}, 0, false},            // spent once right: not earned twice
        {{true, false}, {10, 0}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.tries));
        TryRule rule;
        EXPECT_EQ(rule.Left(), 10);
        for (std::size_t i = 0; i < c.tries.size(); ++i) EXPECT_EQ(rule.Try(c.tries[i]), c.earned[i]) << "try " << i + 1;
        EXPECT_EQ(rule.tries(), static_cast<int>(c.tries.size()));
        EXPECT_EQ(rule.Left(), c.left);
        EXPECT_EQ(rule.AnotherTry(), c.another);
        EXPECT_EQ(rule.TakeOffer(), 10);
        EXPECT_EQ(rule.TakeOffer(), 0);
    }
}

// The gate, step by step: a verdict dialog played with a held callback, a final verdict, the
// held callback run (it may hold again, as a try-again dialog does), the end step. An exercise
// takes input only while the gate is open.
TEST(VerdictGateTest, InputsWaitForTheVerdictsCallbackOrTheEndStep) {
    struct Case {
        const char* name;
        std::string steps;     // h: hold, H: hold whose callback holds again, f: final, r: run the oldest
                               // pending callback, R: run the last one again, e: end step (Reset)
        std::string expected;  // after each step: o open, x shut
    };
    const Case cases[] = {
        {"a wrong line with the retry in its callback", "hr", "xo"},
        {"the retry plays the try-again line through the gate", "Hrr", "xxo"},
        {"a first wrong line without a callback holds nothing; the last wrong is final", "f", "x"},
        {"a final verdict stays shut through its callback until the end step", "hfre", "xxxo"},
        {"a callback run twice does not open a later hold", "hrhRr", "xoxxo"},
        {"two lines held at once open when both have run", "hhrr", "xxxo"},
        {"the end step drops what was pending, so a late callback changes nothing", "hehr", "xoxx"},
    };
    engine::Engine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* owner = engine.CreateObject("Exercise");
        VerdictGate gate;
        std::vector<engine::Callback> pending;
        engine::Callback last;
        std::string seen;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            switch (c.steps[i]) {
                case 'h': pending.push_back(gate.Hold(owner)); break;
                case 'H':
                    pending.push_back(gate.Hold(owner, engine::Callback::Bind(owner, [&] { pending.push_back(gate.Hold(owner)); })));
                    break;
                case 'f': gate.Final(); break;
                case 'r':
                    ASSERT_FALSE(pending.empty());
                    last = pending.front();
                    pending.erase(pending.begin());
                    last();
                    break;
                case 'R': last(); break;
                case 'e': gate.Reset(); break;
            }
            seen += gate.Open() ? 'o' : 'x';
        }
        EXPECT_EQ(seen, c.expected);
    }
}

}  // namespace
