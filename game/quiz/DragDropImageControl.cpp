/*
 * Runs a picture question in which a set number of pictures must be dropped. SetupDragDrop checks
 * the question, fills the grid from the template and fits the captions; ShowDragDrop then makes it
 * visible. SelectObject marks one picture at a time, and the drop that completes the try compares
 * the marks with correctAnswer, clears them and calls the matching callback. Closing runs
 * OnDisable, which destroys the pictures, so each showing needs its own setup. optionSprite,
 * selectedAnswer and correctAnswer share one index, the picture number.
 */
#include "game/quiz/DragDropImageControl.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Atlas.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/UIRoot.h"
#include "game/effects/ChildObject.h"
#include "game/quiz/DragItemName.h"
#include "game/quiz/QuizLayout.h"
#include "game/quiz/SceneArt.h"

namespace ward {

namespace {

const engine::Color kDropped{0, 1, 0, 1};
const engine::Color kWhite{1, 1, 1, 1};

}  // namespace

void DragDropImageControl::Awake() { gameObject().SetActive(false); }

bool DragDropImageControl::SetupAndShowDragDrop(const std::string& question, int answerRequire,
                                                const std::vector<bool>& answer, const std::vector<std::string>& optionName,
                                                const std::vector<std::string>& optionImage, engine::Callback correct,
                                                engine::Callback wrong) {
    if (!SetupDragDrop(question, answerRequire, answer, optionName, optionImage, std::move(correct), std::move(wrong)))
        return false;
    ShowDragDrop();
    return true;
}

bool DragDropImageControl::SetupDragDrop(const std::string& question, int answerRequire, const std::vector<bool>& answer,
                                         const std::vector<std::string>& optionName,
                                         const std::vector<std::string>& optionImage, engine::Callback correct,
                                         engine::Callback wrong) {
    if (answer.size() != optionName.size()) {
        engine::Log::Error("Question setup error. Answer list doesn't match with the Option");
        return false;
    }
    if (optionName.size() != optionImage.size()) {
        engine::Log::Error("Question setup error. Option names doesn't match with the images");
        return false;
    }
    // With three pictures answerRequire may be 1 to 3; zero would never be met, since the count is
    // compared after a drop has raised it.
    if (optionName.size() < 2 || answerRequire < 1 || answerRequire > static_cast<int>(optionName.size())) {
        engine::Log::Error("Question setup error. {} pictures to drop out of {}: a try could never end.", answerRequire,
                           optionName.size());
        return false;
    }
    // A try is right only when exactly the right pictures were dropped, so a try of another
    // size could never be right.
    if (auto right = std::count(answer.begin(), answer.end(), true); right != answerRequire) {
        engine::Log::Error("Question setup error. {} pictures to drop, but {} are right: no try could be right.",
                           answerRequire, right);
        return false;
    }
    if (!optionGrid || !engine().templates().Has(optionTemplate)) {
        engine::Log::Error("{}: no grid or no option template \"{}\"; setup refused", DebugName(), optionTemplate);
        return false;
    }
    auto atlas = SceneArt::WithSprites(optionImage, DebugName());
    // The last refusal: up to here no field has changed, so a question already set up carries on.
    if (!atlas) return false;

    ClearOptions();  // the caller closes first, so this is normally empty already
    if (questionLabel) questionLabel->SetText(question);
    numberOfSelection = 0;
    selectionRequire = answerRequire;
    correctAnswer = answer;
    correctEvent = std::move(correct);
    wrongEvent = std::move(wrong);
    selectedAnswer.assign(optionName.size(), false);
    for (std::size_t i = 0; i < optionName.size(); ++i) {
        engine::GameObject* made = engine().Instantiate(optionTemplate, &optionGrid->gameObject());
        made->SetName(DragItemName::Of(static_cast<int>(i)));
        made->transform().SetLocalScale({1, 1, 1});
        auto* picture = made->GetComponent<engine::Sprite>();
        if (picture) {
            picture->SetAtlas(atlas);
            picture->SetSpriteName(optionImage[i]);
        }
        if (auto* parts = made->GetComponent<ChildObject>(); parts && parts->label) parts->label->SetText(optionName[i]);
        // Added even when the template gave no sprite, so the list keeps one entry per picture and
        // stays in step with the marks.
        optionSprite.emplace_back(picture);
    }
    LayoutCaptions();
    optionGrid->Reposition();
    isSetup = true;
    return true;
}

void DragDropImageControl::ShowDragDrop() { gameObject().SetActive(true); }
void DragDropImageControl::CloseDragDrop() { gameObject().SetActive(false); }

bool DragDropImageControl::IsSelected(int number) const {
    return number >= 0 && number < static_cast<int>(selectedAnswer.size()) && selectedAnswer[static_cast<std::size_t>(number)];
}

void DragDropImageControl::SelectObject(int number) {
    if (!isSetup) {
        engine::Log::Error("Question is not setup. Use \"SetupMCQ()\" to setup the question.");
        return;
    }
    // Also catches drops after ClearOptions, which empties the marks but leaves isSetup true.
    if (number < 0 || number >= static_cast<int>(selectedAnswer.size())) {
        engine::Log::Error("{}: picture {} dropped, but the question has {}; drop ignored", DebugName(), number,
                           selectedAnswer.size());
        return;
    }
    auto i = static_cast<std::size_t>(number);
    // A picture dropped twice counts once, so a try takes selectionRequire different pictures.
    if (selectedAnswer[i]) return;
    selectedAnswer[i] = true;
    ++numberOfSelection;
    if (optionSprite[i]) optionSprite[i]->SetColor(kDropped);
    if (numberOfSelection != selectionRequire) return;

    // With pictures 0 and 2 right out of three, dropping those two in either order gives {true,
    // false, true} and is right; 0 and 1 give {true, true, false} and are wrong.
    bool right = selectedAnswer == correctAnswer;
    for (auto& s : optionSprite)
        if (s) s->SetColor(kWhite);
    numberOfSelection = 0;
    selectedAnswer.assign(selectedAnswer.size(), false);
    // Copied, and called last, because the callback may set up another question, which overwrites
    // correctEvent and wrongEvent while it runs.
    engine::Callback verdict = right ? correctEvent : wrongEvent;
    verdict();
}

void DragDropImageControl::LayoutCaptions() {
    engine::Grid* grid = optionGrid.Get();
    if (!grid) return;
    // Read once, before anything is changed; later these would be the widened grid and the grown
    // window of an earlier question.
    if (!laidOut_) {
        laidOut_ = true;
        cellWidth_ = grid->cellWidth;
        cellHeight_ = grid->cellHeight;
        perLine_ = grid->maxPerLine;
        if (backgroundSprite) {
            windowHeight_ = backgroundSprite->height();
            for (engine::GameObject* child : backgroundSprite->gameObject().children())
                if (child) inWindow_.push_back({child, child->transform().localPosition().y});
        }
    }
    // The window is taken as growing evenly from its centre: with extra 40 its top rises 20, and
    // so does each child, which keeps its distance from the top. Starting from the recorded y
    // keeps repeated calls from adding up.
    auto moveWindow = [&](float extra) {
        if (!backgroundSprite) return;
        backgroundSprite->SetHeight(windowHeight_ + extra);
        for (Placed& o : inWindow_)
            if (o.object) {
                engine::Vec3 p = o.object->transform().localPosition();
                o.object->transform().SetLocalPosition({p.x, o.y + extra / 2, p.z});
            }
    };
    grid->cellWidth = cellWidth_;
    grid->cellHeight = cellHeight_;
    grid->maxPerLine = perLine_;
    moveWindow(0);
    std::vector<engine::Label*> captions;
    for (auto& s : optionSprite) {
        auto* parts = s ? s->gameObject().GetComponent<ChildObject>() : nullptr;
        if (parts && parts->label) captions.push_back(parts->label.Get());
    }
    if (captions.empty()) return;
    float width = captions.front()->width(), height = captions.front()->height();
    // Where the template's captions hold their names at a readable size, they stay as they are.
    if (std::all_of(captions.begin(), captions.end(),
                    [&](engine::Label* c) { return QuizLayout::ShrinksReadably(*c, {width, height}); }))
        return;
    // With cells 100 wide and captions 90, the cells become 200 and the captions 190, so the gap
    // between captions stays 10.
    if (perLine_ > 2) {
        grid->maxPerLine = 2;
        grid->cellWidth = cellWidth_ * 2;
        width += cellWidth_;
    }
    float tallest = height;
    for (engine::Label* c : captions) {
        // The top edge stays put while the caption grows downwards: y -60 with height 20 has its
        // top at -50, and at height 50 the new y is -75.
        float top = c->transform().localPosition().y + height / 2;
        c->SetWidth(width);
        float h = QuizLayout::RowHeight(*c, c->text(), width, height, 0);
        c->SetHeight(h);
        engine::Vec3 p = c->transform().localPosition();
        c->transform().SetLocalPosition({p.x, top - h / 2, p.z});
        tallest = std::max(tallest, h);
    }
    // Each line grows by as much as the tallest caption did; tallest starts at height, so the
    // cells never shrink.
    grid->cellHeight = cellHeight_ + tallest - height;
    if (!backgroundSprite) return;
    // The window's bottom moves down to below the last line of pictures and its captions.
    int n = static_cast<int>(captions.size());
    // Rounded up: five pictures at two to a line make three lines.
    int lines = (n + grid->maxPerLine - 1) / std::max(grid->maxPerLine, 1);
    const engine::Label* last = captions.back();
    float gridY = grid->transform().localPosition().y;
    float captionBottom = gridY - static_cast<float>(lines - 1) * grid->cellHeight + last->transform().localPosition().y -
                          last->height() / 2;
    // The window's bottom is at minus half its height. With height 400 and captionBottom -230,
    // extra is 20 - 200 + 230 = 50: the bottom goes down to -225, captions held in the window rise
    // 25 to -205, and the margin of 20 is left.
    float extra = std::max(0.0f, kWindowMargin - windowHeight_ / 2 - captionBottom);
    // The screen limit wins over the margin: a root 720 high with a 400 window allows at most 720
    // - 40 - 400 = 280.
    if (engine::UIRoot* root = backgroundSprite->root())
        extra = std::min(extra, std::max(0.0f, root->size().y - 2 * kScreenMargin - windowHeight_));
    moveWindow(extra);
}

void DragDropImageControl::OnDisable() { ClearOptions(); }

void DragDropImageControl::ClearOptions() {
    // A setup in the same frame would otherwise arrange the old pictures together with the new
    // ones.
    for (auto& s : optionSprite)
        if (s) {
            engine::GameObject& picture = s->gameObject();
            picture.SetParent(&gameObject());  // out of the grid now; destroyed at the frame's end
            picture.SetActive(false);
            engine().Destroy(&picture);
        }
    optionSprite.clear();
    correctAnswer.clear();
    selectedAnswer.clear();
    numberOfSelection = 0;
}

}  // namespace ward
