/*
 * Shows a text question beside a reference picture that can be opened and zoomed. Setup checks the
 * answer and the picture before it touches the panel, then fills the rows, lays them out and sizes
 * both copies of the picture from the one atlas entry. Choosing an option repaints the rows
 * through the base class and shows or hides the submit button. Opening the enlarged view hides the
 * base UI and closing it brings that back, so the two calls belong together. The zoom is applied
 * to the picture's parent, not to the picture.
 */
#include "game/quiz/MCQReferenceControl.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/widgets/Atlas.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/UIRoot.h"
#include "game/core/Constants.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/quiz/MCQControl.h"
#include "game/quiz/SceneArt.h"

namespace ward {

namespace {

// Drops the fraction rather than rounding: 250.9 becomes 250.
int Whole(float v) { return static_cast<int>(v); }

}  // namespace

bool MCQReferenceControl::SetupAndShowMCQ(const std::string& question, int answer, const std::string& imageName,
                                          const std::vector<std::string>& option, engine::Callback correct,
                                          engine::Callback wrong) {
    if (!SetupMCQ(question, answer, imageName, option, std::move(correct), std::move(wrong))) return false;
    ShowMCQ();
    return true;
}

bool MCQReferenceControl::SetupMCQ(const std::string& question, int answer, const std::string& imageName,
                                   const std::vector<std::string>& option, engine::Callback correct,
                                   engine::Callback wrong) {
    // The highest row index accepted is 3, as the window has up to four rows.
    if (!AcceptAnswer(answer, option.size(), 3)) return false;
    // Checked before any text or callback changes, so a missing picture leaves the previous
    // question as it was.
    if (!SceneArt::WithSprites({imageName}, DebugName())) return false;
    if (questionLabel) questionLabel->SetText(question);
    correctAnswer = answer;
    correctEvent = std::move(correct);
    wrongEvent = std::move(wrong);
    for (std::size_t i = 0; i < optionLabel.size(); ++i) {
        engine::Label* label = optionLabel[i].Get();
        engine::GameObject* row = label ? label->gameObject().parent() : nullptr;
        if (!row) continue;
        bool used = i < option.size();
        row->SetActive(used);
        label->SetText(used ? option[i] : std::string());
    }
    // The widgets are handed to the layout only once; later setups reuse them and just lay out
    // again. The texts are written before Layout, which fits the rows to them.
    if (!collected_) {
        collected_ = true;
        engine::GameObject* question = questionLabel ? &questionLabel->gameObject() : nullptr;
        engine::GameObject* thumb = tumbnailImageSprite ? &tumbnailImageSprite->gameObject() : nullptr;
        engine::GameObject* submit = submitButtonSprite ? &submitButtonSprite->gameObject() : nullptr;
        rows_.Collect(optionLabel, {question, thumb}, {submit}, pageButton.Get(), pageLabel.Get(), DebugName());
    }
    used_ = static_cast<int>(std::min(option.size(), optionLabel.size()));
    rows_.Layout(used_);
    LoadPicture(imageName);
    return true;
}

// Puts the picture on the thumbnail and the enlarged sprite, keeping its proportions. The
// thumbnail keeps its width and changes height; the enlarged one is fitted to the screen by its
// longer side.
void MCQReferenceControl::LoadPicture(const std::string& imageName) {
    auto atlas = SceneArt::Atlas();
    const engine::Atlas::SpriteData* art = atlas ? atlas->Find(imageName) : nullptr;
    // A width of zero would make the division below fail, and a height of zero the one for upright
    // pictures.
    if (!art || art->width <= 0 || art->height <= 0) return;
    float aspect = static_cast<float>(art->height) / static_cast<float>(art->width);
    if (engine::Sprite* thumb = tumbnailImageSprite.Get()) {
        thumb->SetAtlas(atlas);
        thumb->SetSpriteName(imageName);
        // Art of 800 by 400 has an aspect of 0.5, so a thumbnail 200 wide becomes 100 high.
        thumb->SetHeight(static_cast<float>(Whole(thumb->width() * aspect)));
    }
    engine::Sprite* big = referenceImageSprite.Get();
    if (!big) return;
    big->SetAtlas(atlas);
    big->SetSpriteName(imageName);
    engine::GameObject* rootObject = engine().scenes().FindWithTag(Constants::Tags::UIRoot);
    auto* root = rootObject ? rootObject->GetComponent<engine::UIRoot>() : nullptr;
    if (!root) {
        engine::Log::Error("{}: no UI root (tag \"UIRoot\") to fit the enlarged picture to", DebugName());
        return;
    }
    // A wide picture fills the root's width: 800 by 400 art on a width of 1200 becomes 1200 by
    // 600. Upright and square ones fill its height instead: 400 by 800 art on a height of 720
    // becomes 360 by 720.
    if (art->width > art->height) {
        int w = root->manualWidth;
        big->SetSize(static_cast<float>(w), static_cast<float>(Whole(static_cast<float>(w) * aspect)));
    } else {
        int h = root->activeHeight();
        big->SetSize(static_cast<float>(Whole(static_cast<float>(h) / aspect)), static_cast<float>(h));
    }
}

// A negative number means no choice and hides the submit button; OnEnable uses it that way to
// clear the rows.
void MCQReferenceControl::SelectOption(int optionNumber) {
    selectedAnswer = optionNumber;
    PaintChoice(optionNumber, static_cast<int>(optionLabel.size()));
    ShowSubmit(optionNumber >= 0);
}

void MCQReferenceControl::PaintOption(int index, OptionMark mark) {
    if (index < 0 || index >= static_cast<int>(optionLabel.size())) return;
    auto i = static_cast<std::size_t>(index);
    engine::GameObject* row = optionLabel[i] ? optionLabel[i]->gameObject().parent() : nullptr;
    auto* button = row ? row->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    if (auto* sprite = row->GetComponent<engine::Sprite>()) sprite->SetSpriteName(RowSprite(mark));
    // The button keeps its own normal sprite name, so it is set along with the row's sprite to
    // make the two agree.
    button->SetNormalSprite(RowSprite(mark));
}

// Each opening starts afresh: picture centred, scale 1 and slider at 0, which OnChange_DragBar
// also maps to scale 1.
void MCQReferenceControl::OnClick_Magnify() {
    if (zoomPanel) zoomPanel->SetActive(true);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->HideBaseUI();
    if (engine::Sprite* big = referenceImageSprite.Get()) {
        big->transform().SetLocalPosition({0, 0, 0});
        if (engine::GameObject* pivot = big->gameObject().parent()) pivot->transform().SetLocalScale({1, 1, 1});
    }
    if (scrollBar) scrollBar->SetValue(0);
}

void MCQReferenceControl::OnChange_DragBar() {
    engine::Sprite* big = referenceImageSprite.Get();
    engine::GameObject* pivot = big ? big->gameObject().parent() : nullptr;
    if (!pivot || !scrollBar) return;
    // Slider 0 gives 1x, 0.5 gives 2x and 1 gives 3x. Scaling the parent also scales the picture's
    // offset from it, so the zoom is about the pivot's origin.
    float s = 1 + 2 * scrollBar->value();
    pivot->transform().SetLocalScale({s, s, 1});
}

void MCQReferenceControl::OnClick_Close() {
    if (zoomPanel) zoomPanel->SetActive(false);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ShowBaseUI();
}

void MCQReferenceControl::OnEnable() {
    selectedAnswer = -1;
    SelectOption(-1);
    ShowSubmit(false);
    if (zoomPanel) zoomPanel->SetActive(false);
    // Skipped before the first setup, when no rows have been collected yet.
    if (collected_) rows_.Layout(used_);  // the screen may have turned since the setup
}

}  // namespace ward
