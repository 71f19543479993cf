/*
 * Drives each started routine as a stack of coroutine handles, where the top one runs or waits and
 * the ones below wait for their child to end. Start runs a routine up to its first wait, and
 * ResumeDue later checks the armed waits and steps those that are over. While running_ is above 0,
 * entries are only marked stopped; Compact removes them once the outermost call is done, so
 * indices stay valid and no coroutine is destroyed while it executes.
 */
#include "engine/time/RoutineRunner.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/Component.h"
#include "engine/time/Clock.h"

namespace engine {

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_) DestroyStack(e);
}

// Children go first, because a child's frame may hold references into the frame of the parent that
// awaits it.
void RoutineRunner::DestroyStack(Entry& e) {
    for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it) it->destroy();
    e.stack.clear();
}

// Returns 0 for an empty routine and for one that ends, fails or is stopped during its first step,
// so a nonzero id belongs to a routine that was left waiting.
RoutineId RoutineRunner::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return 0;
    RoutineId id = nextId_++;
    entries_.push_back(Entry{id, owner, {routine.Release()}, false});
    // The first step runs now, as the caller expects; the entry may move while it runs.
    std::size_t index = entries_.size() - 1;
    ++running_;
    bool alive = Step(index);
    --running_;
    if (!alive || entries_[index].stopped) {
        DestroyStack(entries_[index]);
        entries_[index].stopped = true;
        dirty_ = true;
        if (running_ == 0) Compact();
        return alive ? id : 0;
    }
    return id;
}

// Turns a requested length into a clock value when the wait begins: 0.5 s requested at time 2.0 is
// due at 2.5. Until and Pending need no arming, as they are polled.
void RoutineRunner::Arm(RoutineWait& w) const {
    if (w.kind == RoutineWait::Kind::Seconds) w.until = clock_.time() + w.seconds;
    if (w.kind == RoutineWait::Kind::RealSeconds) w.until = clock_.unscaledTime() + w.seconds;
    // A frame wait is due from the next routine phase on.
    if (w.kind == RoutineWait::Kind::Frame) w.until = static_cast<double>(clock_.CurrentFrame());
}

bool RoutineRunner::Due(RoutineWait& w) const {
    switch (w.kind) {
        case RoutineWait::Kind::None: return true;
        // A wait armed within frame 10 stores 10 and is due in frame 11. One armed between frames,
        // with the count already at 11, also stores 10 and so is due in the coming frame.
        case RoutineWait::Kind::Frame: return static_cast<double>(clock_.frameCount()) > w.until;
        case RoutineWait::Kind::Seconds: return clock_.time() + 1e-9 >= w.until;
        case RoutineWait::Kind::RealSeconds: return clock_.unscaledTime() + 1e-9 >= w.until;
        case RoutineWait::Kind::Until: return !w.predicate || w.predicate();
        case RoutineWait::Kind::Pending: return !w.pending || w.pending->IsDone();
        // The child is pushed above its parent at once, so a waiting top of stack is not in this
        // state.
        case RoutineWait::Kind::Child: return false;
    }
    return true;
}

bool RoutineRunner::Step(std::size_t index) {
    // An index, not a reference: a resumed routine may start others and grow entries_, but
    // nothing is removed while routines run, so the index stays valid.
    Entry* cur = &entries_[index];
    for (;;) {
        if (cur->stopped || cur->stack.empty()) return false;
        Routine::Handle top = cur->stack.back();
        // Clears the finished wait, so that old predicates and pointers do not outlive it.
        top.promise().wait = {};
        top.resume();
        // Fetched again, as the resumed routine may have started others and moved the entries.
        cur = &entries_[index];
        if (cur->stopped) return false;
        auto& p = top.promise();
        if (top.done()) {
            if (p.error) {
                try {
                    std::rethrow_exception(p.error);
                } catch (const std::exception& ex) {
                    Log::Error("{}: routine failed: {}", cur->owner ? cur->owner->DebugName() : "routine", ex.what());
                } catch (...) {
                    Log::Error("{}: routine failed", cur->owner ? cur->owner->DebugName() : "routine");
                }
                // An exception ends the whole stack: the parents are not resumed and do not see
                // it. The caller destroys the frames.
                return false;
            }
            top.destroy();
            cur->stack.pop_back();
            if (cur->stack.empty()) return false;  // finished
            continue;  // the parent goes on in the same frame
        }
        if (p.wait.kind == RoutineWait::Kind::Child) {
            cur->stack.push_back(p.child);
            p.child = {};
            continue;  // a child runs its first step at once
        }
        Arm(p.wait);
        return true;
    }
}

void RoutineRunner::ResumeDue() {
    // Routines started during this pass have already run their first step, so they are first
    // checked in the next pass.
    std::size_t count = entries_.size();
    ++running_;
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.stopped || e.stack.empty()) continue;
        if (!Due(e.stack.back().promise().wait)) continue;
        if (!Step(i)) {
            Entry& done = entries_[i];
            DestroyStack(done);
            done.stopped = true;
            dirty_ = true;
        }
    }
    --running_;
    if (running_ == 0 && dirty_) Compact();
}

void RoutineRunner::Compact() {
    std::erase_if(entries_, [](Entry& e) {
        if (!e.stopped) return false;
        DestroyStack(e);
        return true;
    });
    dirty_ = false;
}

void RoutineRunner::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id && !e.stopped) {
            // Only marked here, since a routine may stop itself; its frame is destroyed after it
            // has suspended.
            e.stopped = true;
            dirty_ = true;
        }
    if (running_ == 0 && dirty_) Compact();
}

void RoutineRunner::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner && !e.stopped) {
            e.stopped = true;
            dirty_ = true;
        }
    if (running_ == 0 && dirty_) Compact();
}

std::size_t RoutineRunner::Count() const {
    std::size_t n = 0;
    for (auto& e : entries_)
        if (!e.stopped) ++n;
    return n;
}

bool RoutineRunner::IsRunning(RoutineId id) const {
    for (auto& e : entries_)
        if (e.id == id) return !e.stopped;
    return false;
}

}  // namespace engine
