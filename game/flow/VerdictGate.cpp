#include "game/flow/VerdictGate.h"

namespace ward {

engine::Callback VerdictGate::Hold(engine::Object* owner, engine::Callback then) {
    ++s_->held;
    // Shared by the copies a dialog may make: a second run must not open a later hold.
    auto ran = std::make_shared<bool>(false);
    return engine::Callback::Bind(owner, [s = s_, round = s_->round, ran, then = std::move(then)] {
        then();
        if (*ran || round != s->round) return;
        *ran = true;
        --s->held;
    });
}

void VerdictGate::Reset() {
    s_->held = 0;
    s_->final = false;
    ++s_->round;
}

}  // namespace ward
