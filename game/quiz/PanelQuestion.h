#pragma once
// One question card of an answer-matching exercise: its text and the index (into the
// exercise's answers) of its right answer.
#include <string>

namespace ward {

struct PanelQuestion {
    std::string question;
    int ansIdx = 0;
};

}  // namespace ward
