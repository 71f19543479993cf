#pragma once
// Resumable routines on C++20 coroutines: timed sequences that continue over frames.
//
//   Routine Blink(Material* m) {
//       for (;;) { m->SetEmission(on); co_await WaitSeconds{0.5f}; ... }
//   }
//   component->StartRoutine(Blink(mat));
//
// A routine waits with co_await on NextFrame, WaitSeconds (scaled time), WaitRealSeconds,
// WaitUntil (a predicate checked each frame), WaitFor (anything with IsDone(), such as a
// request or a scene load) or another Routine (runs as a child; the parent goes on when it ends).
//
// g++ 12 destroys a non-trivial temporary inside a co_await expression twice. So every awaiter
// here is trivially destructible: WaitUntil's predicate must capture only references, pointers
// and plain values (checked at compile time), and WaitFor takes the pending object by
// reference; keep the shared_ptr in a local variable of the routine:
//   auto load = engine().scenes().LoadSceneAsync("NS1A");
//   co_await WaitFor{*load};
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

using RoutineId = int;

// Something a routine can wait on: a network request, a scene load.
class Pending {
public:
    virtual ~Pending() = default;
    virtual bool IsDone() const = 0;
};

struct RoutineWait {
    enum class Kind { None, Frame, Seconds, RealSeconds, Until, Pending, Child } kind = Kind::None;
    double until = 0;  // for Seconds and RealSeconds: the clock value to reach
    float seconds = 0; // requested length, turned into `until` by the runner
    std::function<bool()> predicate;
    const Pending* pending = nullptr;  // owned by the waiting routine's frame
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        std::coroutine_handle<promise_type> child;  // set while awaiting a child routine

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    Handle Release() { return std::exchange(h_, {}); }
    bool Valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !h_; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> parent) {
        parent.promise().wait.kind = RoutineWait::Kind::Child;
        parent.promise().child = Release();
    }
    void await_resume() const noexcept {}

private:
    Handle h_;
};

namespace detail {
template <class F>
struct WaitAwaiter {
    F fill;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) { fill(h.promise().wait); }
    void await_resume() const noexcept {}
};
template <class F>
WaitAwaiter<F> MakeWait(F f) { return {std::move(f)}; }
}  // namespace detail

struct NextFrame {
    auto operator co_await() const {
        return detail::MakeWait([](RoutineWait& w) { w = {}; w.kind = RoutineWait::Kind::Frame; });
    }
};
struct WaitSeconds {
    float seconds;
    auto operator co_await() const {
        return detail::MakeWait([s = seconds](RoutineWait& w) { w = {}; w.kind = RoutineWait::Kind::Seconds; w.seconds = s; });
    }
};
struct WaitRealSeconds {
    float seconds;
    auto operator co_await() const {
        return detail::MakeWait([s = seconds](RoutineWait& w) { w = {}; w.kind = RoutineWait::Kind::RealSeconds; w.seconds = s; });
    }
};
template <class F>
struct WaitUntil {
    static_assert(std::is_trivially_destructible_v<F>,
                  "capture only references, pointers and plain values (see the note at the top)");
    F predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        h.promise().wait = {};
        h.promise().wait.kind = RoutineWait::Kind::Until;
        h.promise().wait.predicate = predicate;
    }
    void await_resume() const noexcept {}
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

struct WaitFor {
    const Pending& pending;
    bool await_ready() const noexcept { return pending.IsDone(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        h.promise().wait = {};
        h.promise().wait.kind = RoutineWait::Kind::Pending;
        h.promise().wait.pending = &pending;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
