/*
 * Gives graphs two operations by name: one puts the patient in her lying pain posture, the other
 * chooses which drag-and-drop matching exercise the panel shows. Everything else comes from the
 * base handler.
 */
#include "game/scenarios/ns2a/NS2A_SceneHandler.h"

#include "engine/fsm/OperationRegistry.h"
#include "game/scenarios/ns2a/NS2A_QuizDragDropAns.h"

namespace ward {

void NS2A_SceneHandler::PatientAnimSetLay() { Posture(ANIM_LAY_PAIN, true); }

// Each set is scored under its own name: "matching1", "matching2", ...
void NS2A_SceneHandler::QuizDragDropAttrSet(int idx) {
    AnswerMatchingQuiz::Choose(quizDragDropPanel.Get(), quizDragDropAttr, idx, "matching", DebugName());
}

void NS2A_SceneHandler::RegisterOperations(engine::OperationRegistry& registry) {
    using H = NS2A_SceneHandler;
    RegisterAs<H>(registry, "NS2A_SceneHandler")
        .Op("PatientAnimSetLay", &H::PatientAnimSetLay)
        .Op("QuizDragDropAttrSet", &H::QuizDragDropAttrSet);
}

}  // namespace ward
