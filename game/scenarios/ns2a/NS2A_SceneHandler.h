#pragma once
// The peptic ulcer scene's script: the two-model patient's ward (camera targets, postures on
// her two models, the bed flat or raised, talk animations, a done button), her lying posture,
// and which answer-matching exercise shows next.
#include <vector>

#include "engine/scene/Handle.h"
#include "game/quiz/QuizDragDropAttr.h"
#include "game/scenarios/kit/TwoModelSceneHandler.h"

namespace ward {

class NS2A_QuizDragDropAns;

class NS2A_SceneHandler : public TwoModelSceneHandler {
public:
    engine::Handle<NS2A_QuizDragDropAns> quizDragDropPanel;
    std::vector<QuizDragDropAttr> quizDragDropAttr;

    // Lying down she is always in pain: "LayPain", as for PatientAnimSetLayPain.
    void PatientAnimSetLay();
    void QuizDragDropAttrSet(int idx);

    static void RegisterOperations(engine::OperationRegistry& registry);
};

}  // namespace ward
