#pragma once
// One row of the score log: when, which scenario, the score, and whether the courseware
// server has the record.
#include "engine/scene/Component.h"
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
};

}  // namespace ward
