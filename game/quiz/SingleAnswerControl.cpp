#include "game/quiz/SingleAnswerControl.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Sprite.h"

namespace ward {

void SingleAnswerControl::Awake() { gameObject().SetActive(false); }

void SingleAnswerControl::ShowMCQ() { gameObject().SetActive(true); }
void SingleAnswerControl::CloseMCQ() { gameObject().SetActive(false); }

void SingleAnswerControl::OnClick_Submit() {
    if (correctAnswer == -1) {
        LogNotSetUp();
        return;
    }
    int chosen = selectedAnswer;
    SelectOption(-1);
    // Copies: the callback may set the panel up again.
    engine::Callback verdict = chosen == correctAnswer ? correctEvent : wrongEvent;
    verdict();
}

bool SingleAnswerControl::AcceptAnswer(int answer, std::size_t options, int highest) {
    if (options < 2) {
        engine::Log::Error("Question setup error. A question needs at least two options, not {}.", options);
        return false;
    }
    if (answer < 0 || answer > std::min(highest, static_cast<int>(options) - 1)) {
        engine::Log::Error("Question setup error. Not correct answer for the question.");
        return false;
    }
    return true;
}

void SingleAnswerControl::ShowSubmit(bool on) {
    if (submitButtonSprite) submitButtonSprite->gameObject().SetActive(on);
}

void SingleAnswerControl::LogNotSetUp() {
    engine::Log::Error("Question is not setup. Use \"SetupMCQ()\" to setup the question.");
}

}  // namespace ward
