/*
 * Runs a find-the-problems round from ShowQuestion to ClickEnd. ShowQuestion resets the counts and
 * flags; CountTouch turns each touched object into its index in allProb and passes finds to Score,
 * which settles a problem once. When counting() turns false, the nurse's line leads by callback to
 * ShowAnswer, which scores the rest as missed and reports to the graph; ClickEnd then closes the
 * picture and moves on. Zoom and pan act on the picture's parent, cached in Start.
 */
#include "game/scenarios/ns5a/NS5A_TextureQuestionControl.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/EventListener.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/Widget.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"

namespace ward {

void NS5A_TextureQuestionControl::Start() {
    if (referenceImageSprite) refPicParent = referenceImageSprite->transform().parent();
    if (!refPicParent) engine::Log::Error("{}: the picture has no parent to zoom and pan", DebugName());
    if (referenceImageSprite)
        if (auto* drag = referenceImageSprite->GetComponent<engine::EventListener>())
            drag->onDrag.Subscribe(this, &NS5A_TextureQuestionControl::OnDragPicture);
}

void NS5A_TextureQuestionControl::OnEnable() {
    if (answerTexture) answerTexture->SetActive(false);
    // A press left over from an earlier showing must not be taken for a release in the first
    // Update.
    wasHeld_ = false;
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->HideBaseUI();
}

void NS5A_TextureQuestionControl::ShowQuestion(std::string exercise, int offered) {
    exercise_ = std::move(exercise);
    // A mismatch is only logged: 3 problems expect 30, and the round still runs with 3 problems.
    if (offered != numOfProb * 10)
        engine::Log::Error("{}: the graph counts {} for {} problems of 10; the scores follow the problems", DebugName(),
                           offered, numOfProb);
    curFoundProb = 0;
    curTouchNum = 0;
    touchedProb.clear();
    answered_ = false;
    // One flag per problem. The max keeps a negative numOfProb from turning into a huge size in
    // the cast.
    scored_.assign(static_cast<std::size_t>(std::max(numOfProb, 0)), false);
    // Value 0 matches the scale of 1 set below, so slider and picture start in step.
    if (scrollBar) scrollBar->SetValue(0);
    if (refPicParent) {
        refPicParent->SetLocalScale({1, 1, 1});
        refPicParent->SetLocalPosition({0, 0, 0});
    }
    gameObject().SetActive(true);
}

void NS5A_TextureQuestionControl::CountTouch(engine::GameObject* go) {
    if (!counting() || answered_) return;
    int i = -1;
    // There is no early exit: an object listed twice gets its higher index.
    for (std::size_t k = 0; k < allProb.size(); ++k)
        if (allProb[k].Get() == go) i = static_cast<int>(k);
    if (i < 0) {
        engine::Log::Error("{}: CountTouch: {} is not one of the picture's spots; the touch is ignored", DebugName(),
                           go ? go->Path() : std::string("nothing"));
        return;
    }
    // The last entry is kept out of touchedProb, so touching it again is never a repeat and its
    // toggle is left alone.
    bool last = i == static_cast<int>(allProb.size()) - 1;
    // Counted before the repeat check, so touching a found spot again also uses up a touch. With 3
    // problems and 5 touches, two finds, two misses and a third find end the round on both limits.
    curTouchNum += 1;
    bool before = std::find(touchedProb.begin(), touchedProb.end(), i) != touchedProb.end();
    if (!before) {
        if (!last) touchedProb.push_back(i);
        // Spots from numOfProb up use a touch and have a line, but earn nothing.
        if (i < numOfProb) {
            curFoundProb += 1;
            Score(i, true);
        }
    } else if (!last) {
        // The second tap flipped the toggle off; set it on again so the spot stays marked.
        if (auto* toggle = allProb[static_cast<std::size_t>(i)]->GetComponent<engine::Toggle>()) toggle->Set(true, false);
    }
    std::string line;
    if (i < static_cast<int>(probDes.size())) line = probDes[static_cast<std::size_t>(i)];
    else engine::Log::Error("{}: probDes has no line {} ({} lines); the nurse says nothing", DebugName(), i, probDes.size());
    // Asked again because this touch may have been the one that reached a limit.
    if (counting()) {
        if (ScenarioFlowManager* flow = ManagerCenter::flowManager(); flow && !line.empty()) flow->ShowDialog_Nurse_End_NoBack(line);
        return;
    }
    // The last touch: the answers open after the nurse's line, whatever was found.
    answered_ = true;
    DialogControl* dialog = ManagerCenter::controllerManager().dialogController();
    // With no dialog there is no callback to wait for, so the answers open at once and the round
    // can still finish.
    if (!dialog) {
        ShowAnswer();
        return;
    }
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->attemptLog().Dialog(engine().clock().time(), "Nurse", line);
    dialog->SetupAndPlayDialog(Enums::DialogPortrait::Nurse, false, false, line,
                               engine::Callback::Of(this, &NS5A_TextureQuestionControl::ShowAnswer), {});
}

// Sends a miss for each problem whose flag is still false: with problems 0 and 2 found, only index
// 1 is scored, as "<exercise>2". scored_ is indexed unchecked here, so numOfProb must not grow
// after ShowQuestion has sized it.
void NS5A_TextureQuestionControl::ShowAnswer() {
    if (answerTexture) answerTexture->SetActive(true);
    for (int p = 0; p < numOfProb; ++p)
        if (!scored_[static_cast<std::size_t>(p)]) Score(p, false);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

void NS5A_TextureQuestionControl::ClickEnd() {
    // Active answers mark the round as over. Hiding them next makes a second click do nothing, so
    // NextAction goes out once per round.
    if (!answerTexture || !answerTexture->activeSelf()) return;
    answerTexture->SetActive(false);
    gameObject().SetActive(false);
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (!flow) return;
    flow->ShowBaseUI();
    flow->NextActionCallback();
}

// The cast turns a negative index into a huge one, so a single comparison rejects both ends of the
// range. The flag is set before the flow and the exercise name are checked, so a problem counts as
// settled even if nothing could be sent.
void NS5A_TextureQuestionControl::Score(int problem, bool right) {
    auto at = static_cast<std::size_t>(problem);
    if (at >= scored_.size() || scored_[at]) return;
    scored_[at] = true;
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (!flow) return;
    if (exercise_.empty()) {
        engine::Log::Error("{}: shown without ShowQuestion(exercise, offered); the find is not scored", DebugName());
        return;
    }
    flow->ScoreExercise(exercise_ + std::to_string(problem + 1), right);
}

void NS5A_TextureQuestionControl::OnChange_DragBar() {
    if (!scrollBar || !refPicParent) return;
    // The slider maps linearly to the scale: 0 gives 1, 0.5 gives 2, 1 gives 3.
    float v = std::clamp(scrollBar->value(), 0.0f, 1.0f);
    refPicParent->SetLocalScale({1 + 2 * v, 1 + 2 * v, 1});
    // Zooming out shrinks the pan limits, so a position that was allowed before may now lie
    // outside them.
    ClampPan();
}

// The limit on each axis is how far the scaled half-size reaches past half the view. A 1280 by 720
// picture at scale 2 has halves of 1280 and 720, so it may move 640 sideways and 360 up or down;
// at scale 1 both limits are 0 and it is centred.
void NS5A_TextureQuestionControl::ClampPan() {
    if (!refPicParent || !referenceImageSprite) return;
    auto* picture = referenceImageSprite->GetComponent<engine::Widget>();
    if (!picture) return;
    float s = refPicParent->localScale().x;
    float halfW = s * static_cast<float>(static_cast<int>(picture->width()) / 2);
    float halfH = s * static_cast<float>(static_cast<int>(picture->height()) / 2);
    // A picture smaller than the view has nowhere to go: its limit is the centre.
    float limitX = std::max(0.0f, halfW - kViewWidth / 2);
    float limitY = std::max(0.0f, halfH - kViewHeight / 2);
    engine::Vec3 p = refPicParent->localPosition();
    p.x = std::clamp(p.x, -limitX, limitX);
    p.y = std::clamp(p.y, -limitY, limitY);
    refPicParent->SetLocalPosition(p);
}

void NS5A_TextureQuestionControl::Update() {
    bool held = engine().input().pointerHeld();
    // Acts only on the frame where the pointer goes from held to released. During a drag the
    // picture may leave its limits, and it snaps back here.
    if (!held && wasHeld_) ClampPan();
    wasHeld_ = held;
}

void NS5A_TextureQuestionControl::OnDragPicture(engine::GameObject*, const engine::PointerEvent& e) {
    if (!refPicParent) return;
    engine::Vec3 p = refPicParent->localPosition();
    // The delta is added to the parent's position without regard to zoom, so a drag moves the
    // picture equally far at any scale.
    refPicParent->SetLocalPosition({p.x + e.delta.x, p.y + e.delta.y, p.z});
}

void NS5A_TextureQuestionControl::RegisterOperations(engine::OperationRegistry& registry) {
    using C = NS5A_TextureQuestionControl;
    registry.Type<C>("NS5A_TextureQuestionControl")
        .Op("ShowQuestion", &C::ShowQuestion).OffersArg(1)
        .Op("CountTouch", &C::CountTouch)
        .Op("OnChange_DragBar", &C::OnChange_DragBar)
        .Op("ClickEnd", &C::ClickEnd);
}

}  // namespace ward
