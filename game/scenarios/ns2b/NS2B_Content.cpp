#include "game/scenarios/ns2b/NS2B_Content.h"

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "game/scenarios/ns2b/NS2B_PanelImgAnim.h"
#include "game/scenarios/ns2b/NS2B_QuizDragImg.h"
#include "game/scenarios/ns2b/NS2B_PanelImgDesc.h"
#include "game/scenarios/ns2b/NS2B_PanelSound.h"
#include "game/scenarios/ns2b/NS2B_QuizCleanWoundCircular.h"
#include "game/scenarios/ns2b/NS2B_QuizCleanWoundDiagonal.h"
#include "game/scenarios/ns2b/NS2B_QuizHotSpotNurse.h"
#include "game/scenarios/ns2b/NS2B_QuizImgRef.h"
#include "game/scenarios/ns2b/NS2B_QuizRemovePatientItm.h"
#include "game/scenarios/ns2b/NS2B_QuizSelection.h"

namespace ward {

void RegisterNS2BContent(engine::Engine& engine) {
    auto& ops = engine.Service<engine::OperationRegistry>();
    NS2B_PanelImgAnim::RegisterOperations(ops);
    NS2B_PanelImgDesc::RegisterOperations(ops);
    NS2B_PanelSound::RegisterOperations(ops);
    NS2B_QuizCleanWoundCircular::RegisterOperations(ops);
    NS2B_QuizCleanWoundDiagonal::RegisterOperations(ops);
    NS2B_QuizSelection::RegisterOperations(ops);
    NS2B_QuizDragImg::RegisterOperations(ops);
    NS2B_QuizImgRef::RegisterOperations(ops);
    NS2B_QuizHotSpotNurse::RegisterOperations(ops);
    NS2B_QuizRemovePatientItm::RegisterOperations(ops);
}

}  // namespace ward
