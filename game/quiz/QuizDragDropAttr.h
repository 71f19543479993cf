#pragma once
// What an answer-matching exercise asks: answer cards dragged onto question cards.
#include <string>
#include <vector>

#include "game/quiz/PanelQuestion.h"

namespace ward {

struct QuizDragDropAttr {
    std::string heading;
    std::vector<PanelQuestion> questions;  // display order; each names its answer's index
    std::vector<std::string> answers;      // display order
};

}  // namespace ward
