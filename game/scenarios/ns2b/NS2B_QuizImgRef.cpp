/*
 * Looks up a quiz by id, checks that it is complete, shows it on the shared question panel and
 * lays the marker over the panel's thumbnail. The panel answers through OnMcqImgRefCorrect or
 * OnMcgImgRefWrong, which score the try under id_ and hand it to verdicts_; the verdict's callback
 * is Done, which reports to the flow and clears the screen. Since id_ and the verdict state belong
 * to the latest quiz shown, only one question can run at a time.
 */
#include "game/scenarios/ns2b/NS2B_QuizImgRef.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerCenter.h"
#include "game/core/SceneDocuments.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/core/Constants.h"
#include "game/ui/ControllerManager.h"

namespace ward {

void NS2B_QuizImgRef::ShowMcqImgRefMarker(int id, engine::Vec2 markerPos) {
    // One object serves one quiz after another, so the tries and the verdict state start afresh
    // here. The marker is hidden too, so none is left over from an earlier question if this one
    // fails to show.
    mcqImgRefAttempt = 0;
    verdicts_.Reset();
    id_ = id;
    if (mcqRefMarker) mcqRefMarker->gameObject().SetActive(false);
    std::optional<QuizData> quiz;
    GameManager* game = ManagerCenter::gameManager();
    if (auto doc = game ? game->GetProperty<DocDict>(Enums::Properties::QuizInfo) : nullptr) quiz = SceneDocuments::FindQuiz(*doc, id);
    else engine::Log::Error("{}: no quiz document for quiz {}", DebugName(), id);
    // Names the first missing part, or is null for a complete quiz. The quiz itself must be tested
    // first because the later tests read through it. Answer index 0 is valid; only a negative one
    // means that no answer was given.
    const char* missing = !quiz ? "the quiz" : quiz->answerIndex < 0 ? "\"Answer\"" : quiz->image.empty() ? "\"Image\""
                                           : quiz->options.empty()                 ? "\"OptionList\"" : nullptr;
    // The scene's question is the shared panel, made on first request after the scene loads.
    if (!mcqRef) mcqRef = ManagerCenter::controllerManager().GetController<MCQReferenceControl>(Constants::ResourcePath::MCQReference);
    bool shown = false;
    if (missing) engine::Log::Error("{}: quiz {} cannot be shown: {} is missing", DebugName(), id, missing);
    else if (!mcqRef) engine::Log::Error("{}: no reference-picture question to show quiz {} on", DebugName(), id);
    else
        shown = mcqRef->SetupAndShowMCQ(quiz->question, quiz->answerIndex, quiz->image, quiz->options,
                                        engine::Callback::Of(this, &NS2B_QuizImgRef::OnMcqImgRefCorrect),
                                        engine::Callback::Of(this, &NS2B_QuizImgRef::OnMcgImgRefWrong));
    // Reached with an incomplete quiz, with no panel, or when SetupAndShowMCQ itself returns
    // false.
    if (!shown) {
        // Offered and missed, so the run's total holds and the story goes on.
        if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) {
            flow->ScoreExercise(ExerciseName(id), false);
            flow->ActionDoneCallback();
        }
        return;
    }
    if (mcqRefMarker) {
        // Over the picture the student sees: the marker's place is in the thumbnail's units.
        engine::Sprite* thumb = mcqRef->tumbnailImageSprite.Get();
        // The parent is changed before the position is set, because the position is local to the
        // thumbnail.
        if (thumb && mcqRefMarker->gameObject().parent() != &thumb->gameObject()) mcqRefMarker->gameObject().SetParent(&thumb->gameObject());
        mcqRefMarker->transform().SetLocalPosition({markerPos.x, markerPos.y, 0});
        mcqRefMarker->gameObject().SetActive(showRefMarker);
    }
}

void NS2B_QuizImgRef::OnMcqImgRefCorrect() {
    // An answer that comes while no verdict can be taken is dropped before it is scored.
    if (!verdicts_.Open()) return;
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ScoreExercise(ExerciseName(id_), true);
    verdicts_.Judge(true, mcqImgRefAttempt, this, engine::Callback::Of(this, &NS2B_QuizImgRef::Done), {});
}

void NS2B_QuizImgRef::OnMcgImgRefWrong() {
    if (!verdicts_.Open()) return;
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ScoreExercise(ExerciseName(id_), false);
    verdicts_.Judge(false, mcqImgRefAttempt, this, {}, engine::Callback::Of(this, &NS2B_QuizImgRef::Done));
}

void NS2B_QuizImgRef::Done() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
    if (mcqRef) mcqRef->CloseMCQ();
    if (mcqRefMarker) mcqRefMarker->gameObject().SetActive(false);
}

void NS2B_QuizImgRef::RegisterOperations(engine::OperationRegistry& registry) {
    using Q = NS2B_QuizImgRef;
    registry.Type<Q>("NS2B_QuizImgRef").Op("ShowMcqImgRefMarker", &Q::ShowMcqImgRefMarker).OpensQuizArg(0, 0, 10);
}

}  // namespace ward
