#pragma once
// What a quiz panel refuses in a quiz read from the document, found without a panel, so
// `wardsim check` reports before shipping what would otherwise be a quiz that shows nothing.
// The atlas pictures are checked apart (they need the scene's atlas).
#include <optional>
#include <string>

#include "game/core/SceneDocuments.h"

namespace ward {

struct QuizRules {
    // The picture tiles of MCQImage and the fixed rows of MCQReference (QuizTemplates.cpp).
    static constexpr int kFixedChoices = 4;

    // Why the panel of the quiz's type would refuse it; nothing when it is accepted.
    // `longRows`: the rows of the MCQLong panel.
    static std::optional<std::string> SetupProblem(const QuizData& quiz, int longRows);
};

}  // namespace ward
