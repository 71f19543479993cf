/*
 * Runs stored functions behind handlers that log what they throw, so the caller carries on. A
 * callback looks its target up on every run, since the stored lambda may hold a raw pointer to it.
 */
#include "engine/scene/Callback.h"

#include <exception>

#include "engine/platform/Log.h"

namespace engine {

void Callback::operator()() const {
    Object* t = target_.Get();
    if (!t || !call_) return;
    try {
        call_();
    } catch (const std::exception& e) {
        Log::Error("{}: callback failed: {}", t->DebugName(), e.what());
    } catch (...) {
        Log::Error("{}: callback failed", t->DebugName());
    }
}

void RunGuarded(const std::string& context, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("{}: {}", context, e.what());
    } catch (...) {
        Log::Error("{}: unknown exception", context);
    }
}

}  // namespace engine
