#pragma once
// What the flow manager asks of the panels (engine.Service<FlowHooks>()), set at start-up by
// the ui layer, which comes later in the order; an unset hook skips its step.
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Callback.h"
#include "game/core/Enums.h"

namespace ward {

struct FlowHooks {
    // The heads-up display: made (not shown) when a scenario scene starts, shown or hidden.
    std::function<void()> makeBasicUI;
    std::function<void(bool shown)> showBasicUI;
    std::function<void(int score)> setScore;
    std::function<void()> startBlinkCaseNote;
    std::function<void()> stopBlinkCaseNote;
    std::function<void()> showNotificationButton;
    std::function<void()> closeNotificationButton;
    // The case notes: fill from note `noteId`; open (on a tab, or as they were left); close.
    std::function<void(int noteId)> setupCaseNote;
    std::function<void(std::optional<int> tab, engine::Callback done)> openCaseNote;
    // Dialogs and quizzes (the UI manager and the dialog panel).
    std::function<void(Enums::PresetDialogType type, engine::Callback next)> playPreset;
    std::function<void(Enums::DialogPortrait portrait, bool showBack, bool useNext, const std::string& text)> showDialog;
    std::function<void(int id, bool fullFlow)> showQuiz;
    std::function<void()> closeQuiz;
    std::function<void()> showSummary;
    // The scenario's pre-brief; `start` runs when the student taps Start. False when there is
    // none to show (the flow then starts at once).
    std::function<bool(engine::Callback start)> showPreBrief;
};

}  // namespace ward
