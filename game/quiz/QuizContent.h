#pragma once
// What the quiz layer puts into an engine: the panel templates ("Prefabs/Panel_MCQ", ...) and
// the row, option and marker templates they use, the entries that show each quiz type from the
// quiz document (QuizPanels), the graph-callable operations of the panels and exercise
// pieces, and the preview scene "QuizPreview" that opens each panel from a sample document.
#include <memory>

namespace engine {
class Atlas;
class Engine;
}  // namespace engine

namespace ward {

void RegisterQuizContent(engine::Engine& engine);

// The quiz layer's own sprites (content "art/QuizAtlas"), read once per engine; null (logged)
// when missing, and the sprites then take their names as given.
std::shared_ptr<const engine::Atlas> QuizAtlas(engine::Engine& engine);

}  // namespace ward
