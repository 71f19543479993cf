/*
 * Checks what an event does when its list of subscribers changes during a raise, and when a
 * subscriber's object is destroyed. The tests put listeners on scene objects, point them at the
 * fixture's one event, raise it and read back the values that each listener stored. The last test
 * applies the same lifetime rule to single callbacks, which also have to survive an exception.
 */
#include <gtest/gtest.h>

#include "engine/scene/Callback.h"
#include "engine/scene/Event.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Each handler stores the value before it edits the event, so got proves the call even when the
// handler has just removed itself.
struct Listener : Component {
    Event<int>* ev = nullptr;
    std::vector<int> got;
    Listener* other = nullptr;
    void OnValue(int v) { got.push_back(v); }
    void UnsubscribeSelf(int v) {
        got.push_back(v);
        ev->Unsubscribe(this, &Listener::UnsubscribeSelf);
    }
    void SubscribeOther(int v) {
        got.push_back(v);
        ev->Subscribe(other, &Listener::OnValue);
    }
    void RemoveOther(int v) {
        got.push_back(v);
        ev->Unsubscribe(other, &Listener::OnValue);
    }
};

class EventTest : public wardtest::EngineTest {
protected:
    Event<int> ev;
    Listener* Make(const char* name) {
        auto* l = engine.CreateObject(name)->AddComponent<Listener>();
        l->ev = &ev;
        return l;
    }
};

TEST_F(EventTest, SubscriberListIsFixedWhenTheRaiseStarts) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* c = Make("c");
    a->other = c;
    ev.Subscribe(a, &Listener::SubscribeOther);  // c joins, but not in this raise
    ev.Subscribe(b, &Listener::UnsubscribeSelf);
    ev.Raise(1);
    EXPECT_EQ(a->got, std::vector<int>{1});
    EXPECT_EQ(b->got, std::vector<int>{1});
    EXPECT_TRUE(c->got.empty());
    // Here a subscribes c once more, but c is already in the list, so it still gets 2 a single
    // time.
    ev.Raise(2);
    EXPECT_EQ(b->got, std::vector<int>{1});  // it left during the first raise
    EXPECT_EQ(c->got, std::vector<int>{2});
    ev.Subscribe(a, &Listener::SubscribeOther);  // the same pair again is one entry
    EXPECT_EQ(ev.Count(), 2u);
}

TEST_F(EventTest, HandlersRemovedOrDestroyedDuringARaiseAreSkipped) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    a->other = b;
    // a has to subscribe before b: its handler then runs first and takes b out before b's turn.
    ev.Subscribe(a, &Listener::RemoveOther);
    ev.Subscribe(b, &Listener::OnValue);
    ev.Raise(1);
    EXPECT_TRUE(b->got.empty());

    Listener* c = Make("c");
    ev.Subscribe(c, &Listener::OnValue);
    int lambdaCalls = 0;
    ev.Subscribe([&](int) { ++lambdaCalls; }, c);  // tied to c's lifetime
    // Destroy only marks the object; the frame below tears it down and ends both of c's
    // subscriptions.
    engine.Destroy(&c->gameObject());
    Frames(1);
    ev.Raise(2);
    EXPECT_EQ(lambdaCalls, 0);
    EXPECT_EQ(ev.Count(), 1u);  // only a
}

TEST_F(EventTest, CallbacksRunOnlyWhileTheirTargetLives) {
    Listener* a = Make("a");
    Callback cb = Callback::Of(a, &Listener::OnValue, 5);
    cb();
    EXPECT_EQ(a->got, std::vector<int>{5});
    Callback failing = Callback::Bind(a, [] { throw std::runtime_error("nope"); });
    // The exception must stop inside the call and become a log line that names the object and
    // component.
    failing();
    EXPECT_TRUE(log.Contains("a/Listener: callback failed: nope"));
    engine.Destroy(&a->gameObject());
    Frames(1);
    EXPECT_FALSE(cb.IsSet());
    cb();  // a no-op, not a crash
    Callback empty;
    empty();
}

}  // namespace
