/*
 * Keeps a card's assigned state in the label's text alone, and accepts an empty sprite or label
 * handle.
 */
#include "game/quiz/PanelQuestionSprite.h"

#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"

namespace ward {

PanelQuestionSprite::PanelQuestionSprite(engine::Sprite* curSprite, engine::Label* curStatus)
    : sprite(curSprite), lbl(curStatus) {}

void PanelQuestionSprite::status(const std::string& text) {
    if (lbl) lbl->SetText(text);
}

bool PanelQuestionSprite::isAssigned() const { return lbl && !lbl->text().empty(); }

void PanelQuestionSprite::Reset() {
    if (sprite) sprite->SetColor(engine::Color{1, 1, 1, 1});
    // Without this the card would still count as assigned.
    status("");
}

}  // namespace ward
