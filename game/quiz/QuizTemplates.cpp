/*
 * Builds, in code, the object trees of six quiz panels and of the parts they or a scene add later:
 * answer rows, a draggable picture and a marker. A panel function works from the root inwards:
 * Builder makes the root a panel, the control component is added, Window yields the parent for the
 * rest, and the widgets made next are stored in the control's handles or bound to its click
 * methods. Question and answer texts start empty and buttons that depend on a choice start hidden.
 * Positions are offsets from the parent's centre with y upwards. RegisterQuizTemplates ties the
 * functions to their template names.
 */
#include "game/quiz/QuizTemplates.h"

#include <string>

#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Toggle.h"
#include "game/core/Constants.h"
#include "game/effects/ChildObject.h"
#include "game/quiz/DragDropImageControl.h"
#include "game/quiz/DragDropSurfaceForMCQ.h"
#include "game/quiz/MCQControl.h"
#include "game/quiz/MCQImageControl.h"
#include "game/quiz/MCQLongControl.h"
#include "game/quiz/MCQMultiSelectControl.h"
#include "game/quiz/MCQReferenceControl.h"
#include "game/quiz/NS5A_GenericMultiSelectButton.h"
#include "game/quiz/QuizContent.h"
#include "game/quiz/QuizLayout.h"
#include "game/ui/PanelBuilder.h"
#include "game/ui/UIContent.h"

namespace ward {

using engine::Button;
using engine::Callback;
using engine::Color;
using engine::GameObject;
using engine::Label;
using engine::Sprite;

namespace {

constexpr int kPanelDepth = 10;  // above the heads-up display (0), below case notes (20) and dialog (30)
constexpr float kWindowWidth = 1200, kWindowHeight = 680;

// Builds the parts of a quiz template; sprites come from the shared UI atlas or, for the
// quiz's own pictures, the quiz atlas. A panel template's root is made a panel above the HUD.
PanelBuilder Builder(GameObject& root, bool panel = true) {
    // Part templates pass false and stay plain objects; as a panel of its own a row would get
    // depth 10, below the scroll regions at 11.
    if (panel) PanelBuilder::MakePanel(root, kPanelDepth);
    PanelBuilder::Style style;
    // Dark text suits the light rows and window; captions on wide buttons have to be set to white
    // after they are made, as SubmitButton and PageButton do.
    style.textColor = Color{0.1f, 0.1f, 0.15f, 1};
    return PanelBuilder(root, UIAtlas(root.engine()), QuizAtlas(root.engine()), style);
}

using B = PanelBuilder;
constexpr auto kQuizArt = PanelBuilder::Art::Own;

// The dimmed screen that takes the taps meant for what lies under the quiz, and the window.
GameObject* Window(PanelBuilder& b, float w = kWindowWidth, float h = kWindowHeight) {
    return &b.Window(&b.root(), {w, h}, &b.root())->gameObject();
}

// Expects a window 680 high: at y = -290 the button covers -330 to -250, which leaves 10 units to
// the window's lower edge at -340. Content above it must therefore end higher than -250. The
// single-answer panels keep the returned sprite, through which ShowSubmit switches the object on
// and off.
Sprite* SubmitButton(PanelBuilder& b, GameObject* window, Callback onClick, float y = -290) {
    Sprite* s = b.AddSprite("SubmitButton", "button_wide", {260, 80}, 3, window, {0, y});
    B::Clickable(s, std::move(onClick));
    b.Caption(s, "Submit", 30, 10)->SetColor(Color::White());  // as on every other wide button
    s->gameObject().SetActive(false);  // shown once there is something to submit
    return s;
}

// A clipped, vertically scrolling region at `at` in `parent`: `size` around `centre`,
// shifted by `offset` (what its owner puts back at each opening).
engine::ScrollView* ScrollRegion(PanelBuilder& b, const std::string& name, GameObject* parent, engine::Vec2 at,
                                 engine::Vec2 centre, engine::Vec2 size, engine::Vec2 offset) {
    // The position goes on the holder, so View starts at its own origin and content inside it,
    // such as the `top` of a question, is measured from the middle of the region.
    GameObject* holder = b.Object(name, parent, at);
    GameObject* view = b.Object("View", holder);
    auto* clip = view->AddComponent<engine::Panel>();
    // One above the window's panel, so the scrolled content is drawn over the window, and one
    // below the enlarged picture of the reference quiz at +2.
    clip->SetDepth(kPanelDepth + 1);
    clip->SetClipping(engine::Panel::Clipping::Clip);
    clip->SetClipRegion(centre, size);
    clip->SetClipOffset(offset);
    auto* scroll = view->AddComponent<engine::ScrollView>();
    scroll->disableDragIfFits = true;
    return scroll;
}

// A question that wraps to `width` and grows downwards from `top` of its scroll region.
Label* Question(PanelBuilder& b, engine::ScrollView* view, float width, float top, int fontSize = 30) {
    Label* q = b.AddLabel("QuestionLabel", "", fontSize, 2, &view->gameObject());
    q->SetOverflow(Label::Overflow::ResizeHeight);
    // The pivot at the top centre keeps the first line in place while the height grows; with a
    // central pivot a long text would also grow upwards, out of the region.
    q->SetPivot({0.5f, 1});
    // Only the width is final. The height starts at about one line and ResizeHeight replaces it
    // once there is text.
    q->SetSize(width, static_cast<float>(fontSize));
    q->transform().SetLocalPosition({0, top, 0});
    return q;
}

// The text question with any number of options. Only the two scroll regions are made here; the
// rows come from the separate BuildMCQOption template, so the option region starts empty.
void BuildMCQ(GameObject& root) {
    auto b = Builder(root);
    auto* c = root.AddComponent<MCQControl>();
    GameObject* w = Window(b);
    c->scrollViewQuestion = ScrollRegion(b, "QuestionView", w, {0, 215}, {0.5f, 0}, {1100, 170},
                                           QuizLayout::kQuestionClipOffset);
    // 85 is half of the region's height of 170, so the text begins at the upper edge of the
    // region. The two numbers have to change together.
    c->questionLabel = Question(b, c->scrollViewQuestion.Get(), 1100, 85);
    c->scrollView = ScrollRegion(b, "OptionView", w, {0, 10}, {0, 0}, {1120, QuizLayout::kOptionRegionHeight},
                                   QuizLayout::kOptionClipOffset);
    // The region is 1120 wide, so its right edge lies at 560; 574 puts the bar 14 units beyond it,
    // still inside the window's edge at 600.
    QuizLayout::AddScrollBar(*c->scrollView, *w, {574, 10}, QuizLayout::kOptionRegionHeight);
    c->submitButtonSprite = SubmitButton(b, w, Callback::Of(c, &MCQControl::OnClick_Submit));
}

// One generated row of the text question: its background (the button) and its text.
void BuildMCQOption(GameObject& root) {
    auto b = Builder(root, false);
    Sprite* back = b.SpriteOn(root, MCQControl::kNormal, {1065, 70}, 2);
    // The callback is empty because the template cannot know which option a row will stand for;
    // whoever creates the row has to supply the click.
    B::Clickable(back, {});
    // ChildObject carries the background and the text, so the code that creates a row can reach
    // both without searching by name.
    auto* parts = root.AddComponent<ChildObject>();
    parts->sprite = back;
    parts->label = b.Caption(back, "", 26, 16, Label::Alignment::Left);
    parts->label->SetOverflow(Label::Overflow::ShrinkContent);
}

// Fixed rows named Option1 ... Option4, each bound to its OnClick_OptionN.
template <class Control>
std::vector<engine::Handle<Label>> FixedRows(PanelBuilder& b, Control* c, GameObject* w, float top, float height, float step,
                                             int fontSize) {
    // The handlers take no argument, so the row number is fixed by the choice of method: entry 0
    // is OnClick_Option1, which selects option 0. This list, the loop's 4 and
    // QuizRules::kFixedChoices must agree.
    void (Control::*clicks[])() = {&Control::OnClick_Option1, &Control::OnClick_Option2, &Control::OnClick_Option3,
                                   &Control::OnClick_Option4};
    std::vector<engine::Handle<Label>> labels;
    for (int i = 0; i < 4; ++i) {
        // `top` is the centre of the first row, and `step` minus `height` is the gap. For the long
        // question (125, 95, 105) the centres are 125, 20, -85 and -190, with 10 units between
        // rows.
        Sprite* row = b.AddSprite("Option" + std::to_string(i + 1), MCQControl::kNormal, {1100, height}, 2, w,
                                  {0, top - step * static_cast<float>(i)});
        B::Clickable(row, Callback::Of(c, clicks[i]));
        Label* text = b.Caption(row, "", fontSize, 14, Label::Alignment::Left);
        text->SetOverflow(Label::Overflow::ShrinkContent);
        // Pushed in row order, so the index of a label equals the option index its row selects.
        labels.emplace_back(text);
    }
    return labels;
}

// Turns the pages of fixed rows that do not fit on a small screen.
template <typename Control>
void PageButton(PanelBuilder& b, GameObject* w, Control* c, Callback onClick) {
    // Shares the line of the submit button: it covers x from -550 to -290, and the submit button
    // covers -130 to 130, so both can show at once.
    Sprite* page = b.AddSprite("PageButton", "button_wide", {260, 80}, 3, w, {-420, -290});
    B::Clickable(page, std::move(onClick));
    // The control must have `pageLabel` and `pageButton` handles. The caption is empty and the
    // button hidden until the control has pages to turn.
    c->pageLabel = b.Caption(page, "", 30, 10);
    c->pageLabel->SetColor(Color::White());
    c->pageButton = page;
    page->gameObject().SetActive(false);
}

// Long answers get four fixed rows instead of a scrolling list, plus paging.
void BuildMCQLong(GameObject& root) {
    auto b = Builder(root);
    auto* c = root.AddComponent<MCQLongControl>();
    GameObject* w = Window(b);
    c->scrollViewQuestion = ScrollRegion(b, "QuestionView", w, {0, 250}, {0.5f, 0}, {1100, 130},
                                           QuizLayout::kQuestionClipOffset);
    c->questionLabel = Question(b, c->scrollViewQuestion.Get(), 1100, 65, 28);
    // The height is tightly shared out: the question region ends at 185, the rows run from 172.5
    // down to -237.5, and the submit button begins at -250. A larger step or height would push the
    // last row under the buttons.
    c->optionLabel = FixedRows(b, c, w, 125, 95, 105, 24);
    c->submitButtonSprite = SubmitButton(b, w, Callback::Of(c, &MCQLongControl::OnClick_Submit));
    PageButton(b, w, c, Callback::Of(c, &MCQLongControl::OnClick_NextPage));
}

void BuildMCQImage(GameObject& root) {
    auto b = Builder(root);
    auto* c = root.AddComponent<MCQImageControl>();
    GameObject* w = Window(b, 1199, kWindowHeight);
    // Window puts its sprite on the object it returns, so the control can get hold of the
    // background here.
    c->backgroundSprite = w->GetComponent<Sprite>();
    c->questionLabel = b.AddLabel("QuestionLabel", "", 28, 2, w, {0, 255});
    c->questionLabel->SetSize(1100, MCQImageControl::kQuestionHeight);
    c->questionLabel->SetOverflow(Label::Overflow::ShrinkContent);
    GameObject* gridObject = b.Object("ImageGrid", w, {0, 40});
    auto* grid = gridObject->AddComponent<engine::Grid>();
    // The cell width comes from the control's own default, so the grid and the control start from
    // the same value.
    grid->cellWidth = static_cast<float>(c->gridDefaultWidth);
    grid->cellHeight = 300;
    grid->pivot = {0.5f, 1};
    c->imageGrid = grid;
    void (MCQImageControl::*clicks[])() = {&MCQImageControl::OnClick_Option1, &MCQImageControl::OnClick_Option2,
                                          &MCQImageControl::OnClick_Option3, &MCQImageControl::OnClick_Option4};
    // Tile, caption and click handler share the index i, and both handle lists are filled in the
    // same pass. Option 2 is therefore optionSprite[1], optionLabel[1] and OnClick_Option2.
    for (int i = 0; i < 4; ++i) {
        Sprite* tile = b.Picture("Option" + std::to_string(i + 1), {250, 250}, 2, gridObject);
        B::Clickable(tile, Callback::Of(c, clicks[i]));
        // The caption is a child of the tile and moves with it in the grid. At -150 its centre
        // lies 25 units below the picture, whose lower edge is at -125.
        Label* caption = b.AddLabel("Caption", "", 22, 3, &tile->gameObject(), {0, -150}, {}, Label::Alignment::Center);
        caption->SetSize(270, MCQImageControl::kCaptionHeight);
        caption->SetOverflow(Label::Overflow::ShrinkContent);
        // The caption sits below its picture; a tap on it picks the picture too.
        B::Clickable(caption, Callback::Of(c, clicks[i]))->stateColors = false;
        c->optionSprite.emplace_back(tile);
        c->optionLabel.emplace_back(caption);
    }
    c->submitButtonSprite = SubmitButton(b, w, Callback::Of(c, &MCQImageControl::OnClick_Submit));
}

// A question about one reference picture: a thumbnail beside the question opens a full-screen view
// with a slider and a close button. The answers are the same fixed rows and paging as in the long
// question.
void BuildMCQReference(GameObject& root) {
    auto b = Builder(root);
    auto* c = root.AddComponent<MCQReferenceControl>();
    GameObject* w = Window(b);
    // Question and thumbnail share the top strip: the text covers x from -550 to 230 and the
    // picture 300 to 540. Both end at y = 160, above the first row, which begins at 140.
    c->questionLabel = b.AddLabel("QuestionLabel", "", 28, 2, w, {-160, 230});
    c->questionLabel->SetSize(780, 140);
    c->questionLabel->SetOverflow(Label::Overflow::ShrinkContent);
    c->tumbnailImageSprite = b.Picture("Thumbnail", {240, 140}, 2, w, {420, 230});
    B::Clickable(c->tumbnailImageSprite.Get(), Callback::Of(c, &MCQReferenceControl::OnClick_Magnify));
    c->optionLabel = FixedRows(b, c, w, 100, 80, 95, 24);
    c->submitButtonSprite = SubmitButton(b, w, Callback::Of(c, &MCQReferenceControl::OnClick_Submit));
    PageButton(b, w, c, Callback::Of(c, &MCQReferenceControl::OnClick_NextPage));

    // The enlarged picture over the whole screen, above the window.
    GameObject* zoom = b.Object("ZoomPanel", &root);
    c->zoomPanel = zoom;
    // Depth 12 clears the window at 10 and the scroll regions at 11. The zoom view hangs on the
    // root, not on the window, so it can cover the whole screen.
    zoom->AddComponent<engine::Panel>()->SetDepth(kPanelDepth + 2);
    b.Blocker(zoom, &root, 0.9f);
    GameObject* pivot = b.Object("ZoomPivot", zoom);
    c->referenceImageSprite = b.Picture("ReferenceImage", {1280, 720}, 1, pivot);
    // The scroll bar's art is upright, with caps at top and bottom; lying across, sliced it
    // would pinch to points, so the bar and its fill stretch whole.
    Sprite* track = b.AddSprite("ZoomBar", "scrollbar_track", {600, 24}, 3, zoom);
    track->SetType(Sprite::Type::Simple);
    // Anchored to the root, the bar stays 600 wide around the middle and 40 to 64 units above the
    // lower edge whatever size the root takes. The close button is held in the same way, 24 units
    // from the top right corner.
    track->SetLeftAnchor(&root, 0.5f, -300);
    track->SetRightAnchor(&root, 0.5f, 300);
    track->SetBottomAnchor(&root, 0, 40);
    track->SetTopAnchor(&root, 0, 64);
    auto* slider = track->gameObject().AddComponent<engine::Slider>();
    Sprite* fill = b.AddSprite("Fill", "scrollbar_thumb", {600, 24}, 4, &track->gameObject());
    fill->SetType(Sprite::Type::Simple);
    slider->foreground = fill;
    slider->onChange.push_back(Callback::Of(c, &MCQReferenceControl::OnChange_DragBar));
    c->scrollBar = slider;
    Sprite* close = b.AddSprite("CloseButton", "button_close", {72, 72}, 3, zoom);
    close->SetLeftAnchor(&root, 1, -96);
    close->SetRightAnchor(&root, 1, -24);
    close->SetBottomAnchor(&root, 1, -96);
    close->SetTopAnchor(&root, 1, -24);
    B::Clickable(close, Callback::Of(c, &MCQReferenceControl::OnClick_Close));
    // Hidden last, after its parts are built and wired, so the quiz opens on its window; a tap on
    // the thumbnail goes to OnClick_Magnify.
    zoom->SetActive(false);
}

// The question with several right answers. Its options scroll in a vertical grid, its rows come
// from BuildMSQOption, and its submit button calls CheckAnswer, not the OnClick_Submit of the
// single-answer panels.
void BuildMSQ(GameObject& root) {
    auto b = Builder(root);
    auto* c = root.AddComponent<MCQMultiSelectControl>();
    GameObject* w = Window(b);
    c->questionLabel = b.AddLabel("QuestionLabel", "", 28, 2, w, {0, 255});
    c->questionLabel->SetSize(1100, 110);
    c->questionLabel->SetOverflow(Label::Overflow::ShrinkContent);
    engine::ScrollView* area = ScrollRegion(b, "OptionArea", w, {0, -10}, {0, 0}, {c->backgroundSpriteDefaultWidth, 400}, {0, 0});
    // A cell of 90 centred at 155 reaches up to 200, the upper edge of the region of 400, so the
    // first row is not cut off.
    GameObject* gridObject = b.Object("Grid", &area->gameObject(), {0, 155});
    auto* grid = gridObject->AddComponent<engine::Grid>();
    grid->arrangement = engine::Grid::Arrangement::Vertical;
    grid->cellWidth = static_cast<float>(c->optionWidth);
    grid->cellHeight = 90;
    c->grid = grid;
    QuizLayout::AddScrollBar(*area, *w, {c->backgroundSpriteDefaultWidth / 2 + 14, -10}, 400);
    // This control keeps the button's object and not its sprite, unlike the single-answer panels.
    c->submitButton = &SubmitButton(b, w, Callback::Of(c, &MCQMultiSelectControl::CheckAnswer))->gameObject();
}

// One tick-box option of the multi-select question.
void BuildMSQOption(GameObject& root) {
    auto b = Builder(root, false);
    b.SpriteOn(root, MCQControl::kNormal, {1040, 80}, 2);
    // The toggle sits on the row itself, so the whole row is the target and not just the small
    // box.
    auto* toggle = root.AddComponent<engine::Toggle>();
    root.AddComponent<NS5A_GenericMultiSelectButton>();
    Sprite* box = b.AddSprite("Checkbox", "checkbox", {48, 48}, 3, &root, {0, 0}, kQuizArt);
    // From 16 to 64 units off the row's left edge, which is the box's width of 48. The text begins
    // at 80, so 16 units stay free between them.
    box->SetLeftAnchor(&root, 0, 16);
    box->SetRightAnchor(&root, 0, 64);
    Sprite* tick = b.AddSprite("Checkmark", "checkbox_tick", {48, 48}, 4, &box->gameObject(), {0, 0}, kQuizArt);
    // The toggle shows and hides the tick alone; the box beneath it stays visible in both states.
    toggle->activeSprite = tick;
    Label* text = b.AddLabel("control_text", "", 26, 3, &root);
    text->SetAnchor(&root, 80, 8, -16, -8);
    text->SetOverflow(Label::Overflow::ShrinkContent);
}

// Pictures are dragged from the grid on the left to the drop area on the right. There is no submit
// button here, so the drop area's link to the control is what connects an answer to it.
void BuildDragDropImage(GameObject& root) {
    auto b = Builder(root);
    auto* c = root.AddComponent<DragDropImageControl>();
    GameObject* w = Window(b);
    c->backgroundSprite = w->GetComponent<Sprite>();
    c->questionLabel = b.AddLabel("QuestionLabel", "", 28, 2, w, {0, 270});
    c->questionLabel->SetSize(1100, 100);
    c->questionLabel->SetOverflow(Label::Overflow::ShrinkContent);
    GameObject* gridObject = b.Object("OptionGrid", w, {-190, 120});
    auto* grid = gridObject->AddComponent<engine::Grid>();
    grid->cellWidth = 200;
    grid->cellHeight = 250;
    // Four cells of 200 make a line of 800, which around x = -190 runs from -590 to 210. The drop
    // area begins at 250, so a fifth column would cover it.
    grid->maxPerLine = 4;
    grid->pivot = {0.5f, 1};
    c->optionGrid = grid;
    Sprite* drop = b.AddSprite("DropArea", "drop_area", {320, 480}, 2, w, {410, -40}, kQuizArt);
    // The back pointer lets the surface hand a dropped picture to this panel's control.
    drop->gameObject().AddComponent<DragDropSurfaceForMCQ>()->dragDropImageControl = c;
    Label* hint = b.Caption(drop, "Drag the right pictures here", 24, 10);
    hint->SetOverflow(Label::Overflow::ShrinkContent);
}

// One draggable picture with its caption.
void BuildDragDropOption(GameObject& root) {
    auto b = Builder(root, false);
    // The sprite has neither atlas nor name yet: the picture depends on the quiz and is set by the
    // code that creates the option.
    Sprite* picture = root.AddComponent<Sprite>();
    picture->SetSize(180, 180);
    picture->SetDepth(3);
    root.AddComponent<engine::DragDropItem>();
    auto* parts = root.AddComponent<ChildObject>();
    parts->sprite = picture;
    // The picture ends at -90 and the caption covers -92 to -132, so the whole option is 222 high
    // and fits the grid's cell of 250.
    parts->label = b.AddLabel("Caption", "", 20, 4, &root, {0, -112}, {}, Label::Alignment::Center);
    parts->label->SetSize(196, 40);
    parts->label->SetOverflow(Label::Overflow::ShrinkContent);
}

// A marker 64 units square around its target.
void BuildHotSpotMarker(GameObject& root) {
    Sprite* s = Builder(root, false).SpriteOn(root, "marker_hotspot", {64, 64}, 5, kQuizArt);
    // The anchors have an empty target, which must be set to the object to be marked. Each side
    // lies 32 units from the target's centre, so the marker keeps its size however large the
    // target is.
    s->leftAnchor = {{}, 0.5f, -32};
    s->rightAnchor = {{}, 0.5f, 32};
    s->bottomAnchor = {{}, 0.5f, -32};
    s->topAnchor = {{}, 0.5f, 32};
    root.AddComponent<Button>();
}

}  // namespace

// Must run before a quiz is created from these names. Panel names come from the shared constants,
// while those of the parts are written out here and have to match the text used where the parts
// are created.
void RegisterQuizTemplates(engine::Engine& engine) {
    namespace RP = Constants::ResourcePath;
    auto& t = engine.templates();
    t.Register(std::string(RP::MCQ), BuildMCQ);
    t.Register(std::string(RP::MCQLong), BuildMCQLong);
    t.Register(std::string(RP::MCQImage), BuildMCQImage);
    t.Register(std::string(RP::MCQReference), BuildMCQReference);
    t.Register(std::string(RP::MSQ), BuildMSQ);
    t.Register(std::string(RP::DragDropImage), BuildDragDropImage);
    t.Register("Prefabs/MCQOption", BuildMCQOption);
    t.Register("Prefabs/MSQOption", BuildMSQOption);
    t.Register("Prefabs/DragDropOption", BuildDragDropOption);
    t.Register("Prefabs/HotSpotMarker", BuildHotSpotMarker);
}

}  // namespace ward
