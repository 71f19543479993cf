#pragma once
// One row of the score log: when, which scenario, the score, and whether the courseware
// server has the record; "Debrief" opens the debrief when an attempt is kept with the record.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace ward {

class Menu_Record : public engine::Component {
public:
    engine::Handle<engine::Label> dateLabel, gameIdLabel, gameTitleLabel, scoreLabel;
    engine::Handle<engine::Sprite> submittedSprite;
    engine::Handle<engine::GameObject> debriefButton;
    int index = -1;  // in the record store, set by the score log

    void OnClick_Debrief();
};

}  // namespace ward
