#pragma once
// A question beside a reference picture, with a marker placed over the picture (the graph
// gives the quiz id and the marker's place). Scored by the one try rule under the quiz's id;
// ends with ActionDone once the closing line is dismissed. A quiz that cannot be shown (no
// such id, or no answer, picture or options) is logged, counts as offered and missed, and
// the graph still gets its ActionDone.
#include <string>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/Sprite.h"
#include "game/quiz/MCQReferenceControl.h"
#include "game/scenarios/ns2b/NS2B_WoundStroke.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS2B_QuizImgRef : public engine::Component {
public:
    engine::Handle<MCQReferenceControl> mcqRef;
    engine::Handle<engine::Sprite> mcqRefMarker;
    bool showRefMarker = false;
    int mcqImgRefAttempt = 0;

    void ShowMcqImgRefMarker(int id, engine::Vec2 markerPos);
    void OnMcqImgRefCorrect();
    void OnMcgImgRefWrong();

    // The name its tries are scored and logged under (one word, as a brief's section lists items).
    static std::string ExerciseName(int id) { return "NS2B_QuizImgRef_" + std::to_string(id); }
    static void RegisterOperations(engine::OperationRegistry& registry);

private:
    void Done();

    TwoTryVerdicts verdicts_;
    int id_ = 0;
};

}  // namespace ward
