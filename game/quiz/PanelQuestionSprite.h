#pragma once
// A question card made by an answer-matching exercise: its sprite, its status label (the
// answer text dropped on it) and the index of that answer. A card counts as assigned by its
// label, so a reset card is unassigned while it still holds its last answer index.
#include <string>

#include "engine/scene/Handle.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace ward {

class PanelQuestionSprite {
public:
    engine::Handle<engine::Sprite> sprite;
    engine::Handle<engine::Label> lbl;
    int ansIdx = -1;

    PanelQuestionSprite(engine::Sprite* curSprite, engine::Label* curStatus);

    void status(const std::string& text);
    bool isAssigned() const;
    int selectedAnsIdx() const { return ansIdx; }
    void selectedAnsIdx(int idx) { ansIdx = idx; }
    // White again and an empty label; the answer index stays.
    void Reset();
};

}  // namespace ward
