#pragma once
// Keeps the suspended routines of all components and resumes those whose wait is over.
// Rule: an idle frame allocates nothing; a resume costs one check and one coroutine resume.
#include <vector>

#include "engine/time/Routine.h"

namespace engine {

class Clock;
class Component;

class RoutineRunner {
public:
    explicit RoutineRunner(const Clock& clock) : clock_(clock) {}
    ~RoutineRunner();

    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    // The routine phase of a frame.
    void ResumeDue();

    std::size_t Count() const;
    bool IsRunning(RoutineId id) const;

private:
    struct Entry {
        RoutineId id;
        Component* owner;
        std::vector<Routine::Handle> stack;  // bottom is the started routine, top the one waiting
        bool stopped = false;
    };
    // Runs the top of the stack until it waits on something not yet due; false when finished.
    bool Step(std::size_t index);
    bool Due(RoutineWait& w) const;
    void Arm(RoutineWait& w) const;
    static void DestroyStack(Entry& e);
    void Compact();

    const Clock& clock_;
    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    int running_ = 0;   // depth of Step calls in progress
    bool dirty_ = false;
};

}  // namespace engine
