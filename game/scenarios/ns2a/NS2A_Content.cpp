/*
 * Supplies the looks of the two matching cards and the operations of six components. Each builder
 * dresses a bare object as a card and leaves its text empty, since the words belong to the set
 * being matched. RegisterNS2AParts files the builders under template paths, then passes one shared
 * operation registry to each component class in turn.
 */
#include "game/scenarios/ns2a/NS2A_Content.h"

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/DropSurface.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "game/quiz/QuizContent.h"
#include "game/scenarios/ns2a/NS2A_ABG.h"
#include "game/scenarios/ns2a/NS2A_QuizDragDrop.h"
#include "game/scenarios/ns2a/NS2A_QuizDragDropAns.h"
#include "game/scenarios/ns2a/NS2A_QuizHotSpot.h"
#include "game/scenarios/ns2a/NS2A_QuizStomach.h"
#include "game/scenarios/ns2a/NS2A_SceneHandler.h"
#include "game/ui/PanelBuilder.h"
#include "game/ui/UIContent.h"

namespace ward {

namespace {

constexpr engine::Vec2 kQuestionCard{520, 96}, kAnswerCard{420, 72};

PanelBuilder Builder(engine::GameObject& root) {
    return PanelBuilder(root, UIAtlas(root.engine()), QuizAtlas(root.engine()), PanelStyle::OnPaper());
}

// A question on the left, the answer dropped on it on the right; the whole card takes drops.
void BuildQuestionCard(engine::GameObject& root) {
    PanelBuilder b = Builder(root);
    engine::Sprite* card = b.SpriteOn(root, "panel_option", kQuestionCard, 2);
    card->raycastTarget = true;
    // Each label keeps a margin of 8 in its half: on a card 520 wide it is 520 / 2 - 16 = 244
    // wide, centred at -130 or 130, so the two span -252 to -8 and 8 to 252.
    b.AddLabel("Lbl", "", 22, 3, &root, {-kQuestionCard.x / 4, 0}, {kQuestionCard.x / 2 - 16, kQuestionCard.y - 12});
    b.AddLabel("LblStatus", "", 22, 3, &root, {kQuestionCard.x / 4, 0}, {kQuestionCard.x / 2 - 16, kQuestionCard.y - 12});
    root.AddComponent<engine::DropSurface>();
}

void BuildAnswerCard(engine::GameObject& root) {
    PanelBuilder b = Builder(root);
    // Depth 4 lies above a question card at 2 and its labels at 3, so a dragged answer is drawn
    // over the card it is held on.
    engine::Sprite* card = b.SpriteOn(root, "panel_option_selected", kAnswerCard, 4);
    card->raycastTarget = true;
    b.Caption(card, "", 22);
    root.AddComponent<engine::DragDropItem>();
}

}  // namespace

void RegisterNS2AParts(engine::Engine& engine) {
    // These two paths must equal the template names set in the constructor of
    // NS2A_QuizDragDropAns, which asks for its cards by them.
    engine.templates().Register("Prefabs/NS2A_QuestionCard", BuildQuestionCard);
    engine.templates().Register("Prefabs/NS2A_AnswerCard", BuildAnswerCard);
    auto& ops = engine.Service<engine::OperationRegistry>();
    NS2A_SceneHandler::RegisterOperations(ops);
    NS2A_ABG::RegisterOperations(ops);
    NS2A_QuizDragDrop::RegisterOperations(ops);
    NS2A_QuizDragDropAns::RegisterOperations(ops);
    NS2A_QuizHotSpot::RegisterOperations(ops);
    NS2A_QuizStomach::RegisterOperations(ops);
}

}  // namespace ward
