/*
 * Clears its toggle whenever the row is enabled and relays each click by operation name, logging a
 * call that throws instead of letting it escape.
 */
#include "game/quiz/NS5A_GenericMultiSelectButton.h"

#include <exception>

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Toggle.h"

namespace ward {

void NS5A_GenericMultiSelectButton::Start() { toggle_ = gameObject().GetComponent<engine::Toggle>(); }

void NS5A_GenericMultiSelectButton::OnEnable() {
    // The handle is empty until Start has run, so an enable before that clears nothing.
    if (toggle_) toggle_->Set(false, false);
}

void NS5A_GenericMultiSelectButton::OnClick() {
    if (!msgTarget) return;
    try {
        engine::CallOperation(*msgTarget, functionName, {engine::Value(&gameObject())});
    } catch (const std::exception& e) {
        engine::Log::Error("{}: cannot forward the tap to {}: {}", DebugName(), msgTarget->Path(), e.what());
    }
}

}  // namespace ward
