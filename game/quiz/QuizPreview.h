#pragma once
// The preview scene "QuizPreview", for authors and scripts: it reads the sample quiz document
// "XML/QuizPreview_Quiz" and the sample atlas "art/QuizPreviewAtlas" into the property store and
// shows one button per quiz ("Quiz 1: MCQ", ...) that opens it with the retry-and-score flow.
//   wardsim run --headless --scene QuizPreview --script tests/playthroughs/quiz_mcq.txt --dump-ui
#include "engine/scene/Component.h"

namespace engine {
class Engine;
}

namespace ward {

class QuizPreview : public engine::Component {
public:
    static constexpr const char* kScene = "QuizPreview";
    static void Register(engine::Engine& engine);

    void Open(int quizId);

protected:
    void Start() override;
};

}  // namespace ward
