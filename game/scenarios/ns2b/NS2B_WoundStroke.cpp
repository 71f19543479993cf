/*
 * Supplies the geometry and the verdicts for strokes drawn on the screen. Touches and sprite
 * centres both pass through FromTouch, so they can be compared directly, and Judge turns a
 * finished stroke into a dialog line. The caller keeps the attempt count, while the gate keeps
 * whether an answer is still open.
 */
#include "game/scenarios/ns2b/NS2B_WoundStroke.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/UIRoot.h"
#include "game/core/ManagerCenter.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"

namespace ward {

namespace StrokeSpace {

engine::Vec2 FromTouch(engine::Engine& engine, engine::Vec2 touch) {
    // On a screen 600 pixels high a touch at y 100 becomes y 500; x stays as it is.
    return {touch.x, static_cast<float>(engine.application().screenHeight()) - touch.y};
}

engine::Vec2 CentreOf(const engine::Sprite& sprite) {
    engine::UIRoot* root = sprite.root();
    if (!root) return {};
    return FromTouch(sprite.engine(), root->UIToScreen(sprite.worldRect().center()));
}

engine::Vec2 Unit(engine::Vec2 v) {
    float l = v.Length();
    // (3, 4) has length 5 and gives (0.6, 0.8); the test keeps a zero vector from being divided by
    // zero.
    return l > 0 ? engine::Vec2{v.x / l, v.y / l} : engine::Vec2{};
}

float Dot(engine::Vec2 a, engine::Vec2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace StrokeSpace

void TwoTryVerdicts::Judge(bool success, int& attempt, engine::Component* owner, engine::Callback onCorrect, engine::Callback onWrong) {
    DialogControl* dialog = ManagerCenter::controllerManager().dialogController();
    if (success) {
        gate_.Final();
        if (dialog) dialog->SetupAndPlayDialog(Enums::PresetDialogType::CorrectAnswer, gate_.Hold(owner, std::move(onCorrect)));
        return;
    }
    // Starting from 0, the first miss makes this 1 and leaves the gate open; the second makes it 2
    // and falls through to the final verdict. Reset touches only the gate, so the caller must set
    // the count back itself.
    attempt += 1;
    if (attempt < 2) {
        if (dialog) dialog->SetupAndPlayDialog(Enums::PresetDialogType::PleaseTryAgain, {});
        return;
    }
    gate_.Final();
    if (dialog) dialog->SetupAndPlayDialog(Enums::PresetDialogType::WrongAnswer, gate_.Hold(owner, std::move(onWrong)));
}

}  // namespace ward
