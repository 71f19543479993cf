/*
 * Fills a fixed set of picture tiles from the options and marks a choice by tinting the tile,
 * leaving its picture as it is. Setup makes all its checks before its first change, then sets
 * texts and pictures and lays out the captions. Enabling the panel scales the tiles to the
 * window's width, lays out again and clears the choice. LayoutCaptions can run any number of
 * times, because it starts from the places it stored on its first run.
 */
#include "game/quiz/MCQImageControl.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Atlas.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "game/quiz/QuizLayout.h"
#include "game/quiz/SceneArt.h"

namespace ward {

bool MCQImageControl::SetupAndShowMCQ(const std::string& question, int answer, const std::vector<std::string>& optionName,
                                      const std::vector<std::string>& optionImage, engine::Callback correct,
                                      engine::Callback wrong) {
    if (!SetupMCQ(question, answer, optionName, optionImage, std::move(correct), std::move(wrong))) return false;
    ShowMCQ();
    return true;
}

bool MCQImageControl::SetupMCQ(const std::string& question, int answer, const std::vector<std::string>& optionName,
                               const std::vector<std::string>& optionImage, engine::Callback correct,
                               engine::Callback wrong) {
    if (!AcceptAnswer(answer, optionName.size(), 3)) return false;
    // Names and images are paired by index, so the lists must be equally long.
    if (optionName.size() != optionImage.size()) {
        engine::Log::Error("Question setup error. Number of option labels doesn't match with the images.");
        return false;
    }
    // The atlas is obtained before any tile or callback changes, so a failure here leaves the
    // earlier question intact.
    auto atlas = SceneArt::WithSprites(optionImage, DebugName());
    if (!atlas) return false;
    if (questionLabel) questionLabel->SetText(question);
    correctAnswer = answer;
    correctEvent = std::move(correct);
    wrongEvent = std::move(wrong);
    // Goes through the tiles, not the options, so that tiles left over from a longer question are
    // hidden: three options on four tiles switch the fourth off.
    for (std::size_t i = 0; i < optionSprite.size(); ++i) {
        engine::Sprite* tile = optionSprite[i].Get();
        if (!tile) continue;
        bool used = i < optionName.size();
        tile->gameObject().SetActive(used);
        if (!used) continue;
        tile->SetAtlas(atlas);
        tile->SetSpriteName(optionImage[i]);
        if (auto* button = tile->gameObject().GetComponent<engine::Button>()) button->SetNormalSprite(optionImage[i]);
        if (i < optionLabel.size() && optionLabel[i]) optionLabel[i]->SetText(optionName[i]);
    }
    // Must follow the loop, as it measures the new caption texts and skips captions whose tile was
    // switched off.
    LayoutCaptions();
    if (optionName.size() > optionSprite.size())
        engine::Log::Warn("{}: {} options, but only {} tiles; the rest are not shown", DebugName(), optionName.size(),
                          optionSprite.size());
    return true;
}

void MCQImageControl::SelectOption(int optionNumber) {
    selectedAnswer = optionNumber;
    PaintChoice(optionNumber, static_cast<int>(optionSprite.size()));
    ShowSubmit(optionNumber >= 0);
}

engine::Color MCQImageControl::Tint(OptionMark mark) {
    switch (mark) {
        case OptionMark::Chosen: return kChosenTint;
        case OptionMark::Right: return kRightTint;
        case OptionMark::Wrong: return kWrongTint;
        case OptionMark::Normal: break;
    }
    // White leaves the picture's own colours unchanged.
    return engine::Color{1, 1, 1, 1};
}

void MCQImageControl::PaintOption(int index, OptionMark mark) {
    if (index < 0 || index >= static_cast<int>(optionSprite.size())) return;
    engine::Sprite* tile = optionSprite[static_cast<std::size_t>(index)].Get();
    auto* button = tile ? tile->gameObject().GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    engine::Color tint = Tint(mark);
    // All three state colours are the same, so the mark does not change with the button's state.
    button->SetStateColors(tint, tint, tint);
}

void MCQImageControl::LayoutCaptions() {
    if (!backgroundSprite || optionLabel.empty()) return;
    // Measured once, before the first growth. Measuring again later would take the grown window
    // for the template's and add to it on each call.
    if (!laidOut_) {
        laidOut_ = true;
        windowHeight_ = backgroundSprite->height();
        // The top edge of the captions, which stays fixed while they grow downwards.
        if (optionLabel.front()) captionTop_ = optionLabel.front()->transform().localPosition().y + kCaptionHeight / 2;
        if (questionLabel) questionY_ = questionLabel->transform().localPosition().y;
        if (imageGrid) gridY_ = imageGrid->transform().localPosition().y;
        if (submitButtonSprite) submitY_ = submitButtonSprite->transform().localPosition().y;
    }
    float tallest = kCaptionHeight;
    for (std::size_t i = 0; i < optionLabel.size(); ++i) {
        engine::Label* caption = optionLabel[i].Get();
        // Hidden tiles are left out, or an old long caption could still stretch the window. The
        // tile's own active flag is read, which does not depend on the panel being shown yet.
        bool shown = i < optionSprite.size() && optionSprite[i] && optionSprite[i]->gameObject().activeSelf();
        if (!caption || !shown) continue;
        float h = kCaptionHeight;
        // A caption that stays readable in the standard height keeps it; otherwise it gets the
        // height of its wrapped lines, at least one and at most kCaptionLines.
        if (!QuizLayout::ShrinksReadably(*caption, {caption->width(), kCaptionHeight})) {
            int lines = static_cast<int>(caption->WrapText(caption->text()).size());
            h = std::max(kCaptionHeight, caption->LinesHeight(std::clamp(lines, 1, kCaptionLines)));
        }
        caption->SetHeight(h);
        engine::Vec3 p = caption->transform().localPosition();
        caption->transform().SetLocalPosition({p.x, captionTop_ - h / 2, p.z});
        // The tallest caption decides how far the window grows, so that all of them fit.
        tallest = std::max(tallest, h);
    }
    // The question grows upwards to its lines at the readable size, the captions downwards;
    // the window grows by both, the pictures and the submit button move with them.
    float questionExtra = 0;
    if (questionLabel) {
        float h = kQuestionHeight;
        if (!QuizLayout::ShrinksReadably(*questionLabel, {questionLabel->width(), kQuestionHeight}))
            h = std::max(kQuestionHeight, questionLabel->LinesHeight(
                                              static_cast<int>(questionLabel->WrapText(questionLabel->text()).size())));
        // Only the growth counts, so a question that fits adds nothing.
        questionExtra = h - kQuestionHeight;
        questionLabel->SetHeight(h);
    }
    float captionExtra = tallest - kCaptionHeight;
    // Example: a question 30 higher and captions 20 higher make the window 50 higher, 25 each way.
    // The question's centre moves up 25 - 15 = 10, so its top follows the window's edge; the
    // pictures move 25 - 30 = -5, as the question's lower edge does; the submit button moves down
    // 25.
    float extra = questionExtra + captionExtra;
    backgroundSprite->SetHeight(windowHeight_ + extra);
    auto moveY = [](engine::Component* c, float y) {
        if (!c) return;
        engine::Vec3 p = c->transform().localPosition();
        c->transform().SetLocalPosition({p.x, y, p.z});
    };
    moveY(questionLabel.Get(), questionY_ + extra / 2 - questionExtra / 2);
    moveY(imageGrid.Get(), gridY_ + extra / 2 - questionExtra);
    moveY(submitButtonSprite.Get(), submitY_ - extra / 2);
}

void MCQImageControl::OnEnable() {
    // The window's width relative to its default; pictures and grid cells scale by the same
    // factor, or by 1 without a window.
    float f = backgroundSprite ? backgroundSprite->width() / backgroundSpriteDefaultWidth : 1.0f;
    if (imageGrid) imageGrid->cellWidth = f * static_cast<float>(gridDefaultWidth);
    // The casts to int drop the fraction, so tiles get whole sizes: 151.5 becomes 151.
    for (auto& tile : optionSprite)
        if (tile)
            tile->SetSize(static_cast<float>(static_cast<int>(f * static_cast<float>(optionDefaultWidth))),
                          static_cast<float>(static_cast<int>(f * static_cast<float>(optionDefaultHeight))));
    LayoutCaptions();
    // Comes last, once the cell width and the grid's height in the window are set.
    if (imageGrid) imageGrid->Reposition();
    selectedAnswer = -1;
    // Repaints the tiles as well, which removes the tint of an earlier choice.
    SelectOption(-1);
    ShowSubmit(false);
}

}  // namespace ward
