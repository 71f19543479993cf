#pragma once
// Keeps an exercise from judging again while its verdict shows. The dialog box does not block
// taps, so without it a stray tap under the verdict line judges a second time (a lost end
// step, a second chance spent without a second answer, points counted twice).
//
// The rule: from the moment an exercise plays a verdict dialog, its inputs (taps, drops,
// strokes, submit, toggles) are ignored until that dialog's closing callback has run: give
// the dialog Hold(...) as its callback. Where that callback plays the try-again dialog through
// Hold too, the pause covers it as well. A wrong dialog with no callback does not hold. After
// a final verdict (Final) inputs are ignored until the end step (Reset), whatever callbacks
// run. Each input handler starts with `if (!gate.Open()) return;`.
#include <memory>

#include "engine/scene/Callback.h"

namespace ward {

class VerdictGate {
public:
    bool Open() const { return s_->held == 0 && !s_->final; }
    // The closing callback for a verdict dialog: the gate stays shut until it has run. `then`
    // runs first, so a try-again dialog it plays through Hold keeps the gate shut. `owner` is
    // the exercise that holds this gate (the callback does nothing once it is gone).
    engine::Callback Hold(engine::Object* owner, engine::Callback then = {});
    // The verdict is final: shut until Reset.
    void Final() { s_->final = true; }
    // The end step, or the exercise shown afresh: open, and callbacks still pending no longer count.
    void Reset();

private:
    // Shared with the pending callbacks, which may run after the exercise is gone.
    struct State {
        int held = 0;
        int round = 0;  // bumped by Reset, so a callback of an earlier round does not reopen this one
        bool final = false;
    };
    std::shared_ptr<State> s_ = std::make_shared<State>();
};

}  // namespace ward
