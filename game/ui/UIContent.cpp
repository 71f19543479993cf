/*
 * Builds the game's panels in code and registers each builder under its template path. A builder
 * makes the given root a panel at a fixed depth, adds the control component, then creates the
 * sprites and labels and stores those the control needs in its handles. Clicks are bound to the
 * control's methods in the same pass. The depths decide what covers what, from 0 for the heads-up
 * display through 30 for the dialog to 60 for the splash. The sprites come from one atlas per
 * engine, cached by its path.
 */
#include "game/ui/UIContent.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/widgets/Atlas.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventListener.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollBar.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Sprite.h"
#include "game/core/Constants.h"
#include "game/ui/BaseUIControl.h"
#include "game/ui/CaseNoteControl.h"
#include "game/ui/ConfirmationController.h"
#include "game/ui/DialogControl.h"
#include "game/ui/LoadingDial.h"
#include "game/ui/PanelBuilder.h"
#include "game/ui/PopMsgControl.h"
#include "game/ui/PreBriefControl.h"
#include "game/ui/ScreenFrame.h"
#include "game/ui/SplashScreenControl.h"
#include "game/ui/TopMsgControl.h"

namespace ward {

using engine::Callback;
using engine::Color;
using engine::GameObject;
using engine::Label;
using engine::Sprite;
using engine::Widget;

namespace {

// Held as an engine service, so each engine has its own cache. The transparent comparison lets a
// lookup use a string_view without making a string.
struct AtlasCache {
    std::map<std::string, std::shared_ptr<const engine::Atlas>, std::less<>> atlases;
};

using B = PanelBuilder;

// A panel root at `depth`, its parts from the shared UI atlas.
PanelBuilder Parts(GameObject& root, int depth) {
    PanelBuilder::MakePanel(root, depth);
    return PanelBuilder(root, UIAtlas(root.engine()));
}

void BuildDialog(GameObject& root) {
    auto p = Parts(root, 30);
    auto* d = root.AddComponent<DialogControl>();
    Sprite* box = p.AddSprite("Box", "panel_dialog", {1240, 210}, 0);
    box->raycastTarget = true;
    // The four pairs are left, bottom, right and top, each a fraction of the parent and an offset
    // from there. Here the box keeps 20 from the left, right and bottom edges, and its top is 230
    // above the bottom, so it is 210 high at any screen width.
    B::Anchor(box, &root, {0, 20}, {0, 20}, {1, -20}, {0, 230});
    GameObject* b = &box->gameObject();
    d->portraitSprite = p.AddSprite("Portrait", "portrait_nurse", {180, 180}, 1, b);
    B::Pin(d->portraitSprite.Get(), b, false, 20, false, 15);
    // The speaker's name heads the text; a click on the box finishes or goes on with the line.
    d->nameLabel = p.AddLabel("Name", "", 24, 1, b);
    d->nameLabel->SetOverflow(Label::Overflow::ClampContent);
    d->nameLabel->SetFont("bold");
    // The name takes the strip from 16 to 48 below the box's top, and the text starts at 52, so
    // the two never overlap. Both end 170 before the right edge: the buttons are 130 wide and 20
    // from the edge, which leaves a gap of 20.
    B::Anchor(d->nameLabel.Get(), b, {0, DialogControl::kTextLeft}, {1, -48}, {1, -170}, {1, -16});
    engine::EventListener::Get(*b)->onClick.Subscribe([d](GameObject*) { d->OnClick_Box(); }, d);
    d->textLabel = p.AddLabel("Text", "", 28, 1, b);
    d->textLabel->SetOverflow(Label::Overflow::ClampContent);
    d->textLabel->SetPivot({0, 1});  // from the top, under the name
    B::Anchor(d->textLabel.Get(), b, {0, DialogControl::kTextLeft}, {0, 20}, {1, -170}, {1, -52});
    d->backButtonSprite = p.AddSprite("BackButton", "button_back", {130, 70}, 2, b);
    // Pin takes a side and an offset for each axis: true is the right or top edge, with a negative
    // offset leading inwards. Back sits in the top right corner and Next, below, in the bottom
    // right one.
    B::Pin(d->backButtonSprite.Get(), b, true, -20, true, -20);
    B::Clickable(d->backButtonSprite.Get(), Callback::Of(d, &DialogControl::OnClick_BackButton));
    d->nextButtonSprite = p.AddSprite("NextButton", "button_next", {130, 70}, 2, b);
    B::Pin(d->nextButtonSprite.Get(), b, true, -20, false, 20);
    B::Clickable(d->nextButtonSprite.Get(), Callback::Of(d, &DialogControl::OnClick_NextButton));
    GameObject* next = &d->nextButtonSprite->gameObject();
    d->nextIconSprite = p.AddSprite("NextIcon", "icon_next", {48, 48}, 3, next);
    d->tickIconSprite = p.AddSprite("TickIcon", "icon_tick", {48, 48}, 3, next);
}

// The score and the brief button sit at the top left, the notification and case-note buttons at
// the top right, each pinned to its corner so the layout holds when the screen's width changes.
void BuildBaseUI(GameObject& root) {
    auto p = Parts(root, 0);
    auto* hud = root.AddComponent<BaseUIControl>();
    Sprite* box = p.AddSprite("ScoreBox", "panel_score", {240, 72}, 0);
    B::Pin(box, &root, false, 20, true, -20);
    hud->scoreLabel = p.AddLabel("ScoreLabel", "0", 36, 1, &box->gameObject(), {0, 0}, {}, Label::Alignment::Center);
    B::Fill(hud->scoreLabel.Get(), &box->gameObject(), 8);
    Sprite* notes = p.AddSprite("CaseNoteButton", "button_casenote", {96, 96}, 0);
    B::Pin(notes, &root, true, -20, true, -20);
    B::Clickable(notes, Callback::Of(hud, &BaseUIControl::OnClick_CaseNoteButton));
    hud->caseNoteNotificationSprite = p.AddSprite("CaseNoteNotification", "marker_attention", {32, 32}, 2, &notes->gameObject());
    // The offset is from the button's middle. The button reaches 48 each way, so the marker sits
    // over its upper right corner.
    hud->caseNoteNotificationSprite->transform().SetLocalPosition({40, 40, 0});
    hud->caseNoteNotificationSprite->gameObject().SetActive(false);
    hud->generalNotificationSprite = p.AddSprite("NotificationButton", "button_notification", {96, 96}, 0);
    // 136 is the margin of 20, the case-note button's 96 and a gap of 20, which puts this button
    // just left of that one. A change to that button's size has to be carried over here.
    B::Pin(hud->generalNotificationSprite.Get(), &root, true, -136, true, -20);
    B::Clickable(hud->generalNotificationSprite.Get(), Callback::Of(hud, &BaseUIControl::OnClicnk_NotificationButton));
    hud->generalNotificationSprite->gameObject().SetActive(false);
    // The pre-brief again, on request (a resumed scenario does not show it by itself).
    engine::Button* brief = p.AddButton("BriefButton", "Brief", {120, 56}, 0, &root, {0, 0},
                                        Callback::Of(hud, &BaseUIControl::OnClick_BriefButton));
    // 280 is the margin of 20, the score box's 240 and a gap of 20. The button is 56 high against
    // the box's 72, so it starts 8 lower, at 28 instead of 20, and the two share a middle line.
    if (auto* w = brief->gameObject().GetComponent<Widget>()) B::Pin(w, &root, false, 280, true, -28);
    root.SetActive(false);  // shown by the flow (ShowBaseUI, StartBasicUI)
}

// The folder holds a tab bar and two pages in the same area: the clinical page with three fixed
// sections, and one scrolling page that the other tabs share. Both pages are handed to the
// control, which has to show the one that fits the chosen tab.
void BuildCaseNote(GameObject& root) {
    auto p = Parts(root, 32);  // over the dialog: the HUD button opens the notes while a line is showing
    auto* c = root.AddComponent<CaseNoteControl>();
    // The chosen tab is white paper, the others grey-blue: dark ink on the one, grey on the rest.
    c->selectedColor = kPaperInk;
    c->deselectColor = Color{0.3f, 0.36f, 0.4f, 1};
    p.Blocker(&root, &root);
    Sprite* folder = p.AddSprite("Folder", "panel_folder", {1120, 640}, 1);
    B::Anchor(folder, &root, {0, 80}, {0, 40}, {1, -80}, {1, -40});
    GameObject* f = &folder->gameObject();

    GameObject* bar = p.Object("TabBar", f);
    Widget* barArea = bar->AddComponent<Widget>();
    B::Anchor(barArea, f, {0, 20}, {1, -90}, {1, -120}, {1, -20});
    // The names, captions and click methods are parallel lists in the order of the control's tabs.
    // A new tab needs an entry in each of them at the same position, and a matching kTabCount.
    const char* names[] = {"Tab_Clinical", "Tab_Labs", "Tab_Diagnosis", "Tab_ProgressNote", "Tab_IMR"};
    const char* captions[] = {"Clinical", "Labs", "Diagnosis", "Progress Note", "IMR"};
    void (CaseNoteControl::*clicks[])() = {&CaseNoteControl::OnClick_Clinical, &CaseNoteControl::OnClick_Labs,
                                           &CaseNoteControl::OnClick_Diagnosis, &CaseNoteControl::OnClick_Progress_Note,
                                           &CaseNoteControl::OnClick_IMR};
    for (int i = 0; i < CaseNoteControl::kTabCount; ++i) {
        auto& tab = c->tabs[static_cast<std::size_t>(i)];
        tab.sprite = p.AddSprite(names[i], "tab", {190, 70}, 2, bar);
        // Each tab takes an equal share of the bar: with five tabs, the second runs from 0.2 to
        // 0.4 of the width. The inset of 4 on both sides leaves 8 between neighbours.
        float a = static_cast<float>(i) / CaseNoteControl::kTabCount, z = static_cast<float>(i + 1) / CaseNoteControl::kTabCount;
        B::Anchor(tab.sprite.Get(), bar, {a, 4}, {0, 0}, {z, -4}, {1, 0});
        B::Clickable(tab.sprite.Get(), Callback::Of(c, clicks[i]));
        tab.label = p.Caption(tab.sprite.Get(), captions[i], 22);
    }
    Sprite* close = p.AddSprite("CloseButton", "button_close", {72, 72}, 3, f);
    B::Pin(close, f, true, -24, true, -20);
    B::Clickable(close, Callback::Of(c, &CaseNoteControl::OnClick_CloseButton));

    GameObject* clinical = p.Object("ClinicalPage", f);
    Widget* page = clinical->AddComponent<Widget>();
    B::Anchor(page, f, {0, 40}, {0, 30}, {1, -40}, {1, -110});
    c->clinicalObject = clinical;
    // Pointers to the control's handles, so the loop can store each new label in the field it
    // belongs to.
    engine::Handle<Label>* texts[] = {&c->scenarioLabel, &c->presentLabel, &c->pastLabel};
    const char* textNames[] = {"ScenarioLabel", "PresentLabel", "PastLabel"};
    const char* headings[] = {"The patient today", "Present illness", "Past history"};
    for (int i = 0; i < 3; ++i) {
        // A heading on each third, the text right under it (it grows downwards, not from the middle).
        float top = 1 - static_cast<float>(i) / 3;
        Label* h = p.AddLabel(std::string(textNames[i]) + "Heading", headings[i], 22, 2, clinical);
        h->SetFont("bold");
        h->SetColor(Color{0.12f, 0.45f, 0.52f, 1});
        h->SetSize(1040, 30);
        // The second section starts at two thirds of the page's height; its heading lies 6 to 36
        // below that line and its text begins at 40.
        B::Anchor(h, clinical, {0, 0}, {top, -36}, {1, 0}, {top, -6});
        Label* l = p.AddLabel(textNames[i], "", 22, 2, clinical);
        l->SetColor(kPaperInk);
        l->SetOverflow(Label::Overflow::ResizeHeight);
        l->SetPivot({0.5f, 1});
        l->SetSize(1040, 30);
        // The sides and the top are anchored but not the bottom, so the height stays free to
        // follow the text.
        l->SetLeftAnchor(clinical, 0, 0);
        l->SetRightAnchor(clinical, 1, 0);
        l->SetTopAnchor(clinical, top, -40);
        *texts[i] = l;
    }

    // The shared page: a clipped, scrolling region with one label that grows with its text.
    GameObject* other = p.Object("OtherTabPage", f);
    other->transform().SetLocalPosition({-20, -40, 0});
    // The page needs a panel of its own because clipping belongs to a panel: the folder and its
    // tabs must stay whole while the text is cut at the region's edge.
    auto* clip = other->AddComponent<engine::Panel>();
    clip->SetDepth(33);  // just above the folder
    clip->SetClipping(engine::Panel::Clipping::Clip);
    clip->SetClipRegion({0, 0}, {1000, 500});
    c->otherTabObject = other;
    c->scrollView = other->AddComponent<engine::ScrollView>();
    c->generalLabel = p.AddLabel("GeneralLabel", "", 24, 2, other);
    c->generalLabel->SetColor(kPaperInk);
    c->generalLabel->SetOverflow(Label::Overflow::ResizeHeight);
    c->generalLabel->SetPivot({0.5f, 1});
    c->generalLabel->SetSize(980, 40);
    // The clip region is 500 high around the middle, so its top is at 250; the label's top edge
    // starts 5 below that and the text grows down from there.
    c->generalLabel->transform().SetLocalPosition({0, 245, 0});
    // The bar is a child of the folder, not of the scrolling page, so it is neither clipped nor
    // moved with the text. It has the clip region's height of 500 and the page's vertical offset
    // of -40, which keeps their ends level.
    Sprite* track = p.AddSprite("ScrollBar", "scrollbar_track", {16, 500}, 2, f);
    track->transform().SetLocalPosition({510, -40, 0});
    auto* scroll = track->gameObject().AddComponent<engine::ScrollBar>();
    scroll->direction = engine::Slider::Direction::Vertical;
    scroll->foreground = p.AddSprite("Thumb", "scrollbar_thumb", {16, 500}, 3, &track->gameObject());
    c->scrollView->verticalScrollBar = scroll;
}

// A message window over a dimmed screen: the message above, the buttons along the bottom.
GameObject* MessageWindow(PanelBuilder& p, GameObject& root, engine::Handle<Label>& message) {
    GameObject* w = &p.Window(&root, {720, 400}, &root)->gameObject();
    message = p.AddLabel("MsgLabel", "", 30, 2, w, {0, 0}, {}, Label::Alignment::Center);
    message->SetColor(kPaperInk);
    // The message ends 130 above the window's bottom. The buttons start at 30 and are 80 high, so
    // 20 stays free between them.
    B::Anchor(message.Get(), w, {0, 40}, {0, 130}, {1, -40}, {1, -40});
    return w;
}

// A wide button on the window's bottom edge, `x` from its left (or right) edge; its caption.
Label* WindowButton(PanelBuilder& p, GameObject* w, const std::string& name, const std::string& caption, bool right,
                    float x, Callback onClick) {
    Sprite* button = p.AddSprite(name, "button_wide", {260, 80}, 2, w);
    // The offset is used as given, so a button measured from the right edge needs a negative one.
    B::Pin(button, w, right, x, false, 30);
    B::Clickable(button, std::move(onClick));
    return p.Caption(button, caption, 28);
}

void BuildPopMsg(GameObject& root) {
    auto p = Parts(root, 40);
    auto* c = root.AddComponent<PopMsgControl>();
    GameObject* w = MessageWindow(p, root, c->msglabel);
    // The window is 720 wide and the button 260, so 230 on the left leaves 230 on the right and
    // centres it. The caption's label is kept because the text can differ from one message to the
    // next.
    c->txtButton = WindowButton(p, w, "OKButton", "OK", false, 230, Callback::Of(c, &PopMsgControl::OnClick_OK));
}

void BuildConfirmation(GameObject& root) {
    auto p = Parts(root, 50);
    auto* c = root.AddComponent<ConfirmationController>();
    GameObject* w = MessageWindow(p, root, c->msglabel);
    // OK covers 70 to 330 and Cancel 390 to 650 of the window's 720, so the pair is symmetric with
    // 60 between them.
    WindowButton(p, w, "OKButton", "OK", false, 70, Callback::Of(c, &ConfirmationController::OnClickOK));
    WindowButton(p, w, "CancelButton", "Cancel", true, -70, Callback::Of(c, &ConfirmationController::OnClickCancel));
}

// Over the heads-up display and the case notes, under the dialog and the pop-ups.
void BuildPreBrief(GameObject& root) {
    PanelBuilder::MakePanel(root, 22);
    // Made directly instead of through Parts, because this panel needs the style for text on paper
    // with left alignment.
    PanelBuilder b(root, UIAtlas(root.engine()), nullptr, PanelStyle::OnPaper(Label::Alignment::Left));
    auto* c = root.AddComponent<PreBriefControl>();
    GameObject* frame = b.Object("Frame", &root);
    // Just a starting size: ScreenFrame takes the UI root's size when it is enabled and again on
    // every update.
    frame->AddComponent<ScreenFrame>()->SetSize(1280, 720);
    GameObject* w = &b.Window(&root, {1180, 670}, frame)->gameObject();
    c->titleLabel = b.AddLabel("Title", "", 34, 2, w, {0, 290}, {1000, 46}, Label::Alignment::Center);
    c->timeLabel = b.AddLabel("TimeLabel", "", 20, 2, w, {0, 252}, {600, 28}, Label::Alignment::Center);
    // Adds a caption centred at x, y and, under it, the text box that is returned for the control.
    // The box's top lies 18 below the caption's middle, 3 under its lower edge. Objectives, at 215
    // with a height of 250, gets its middle at 215 - 18 - 125 = 72 and reaches from 197 down to
    // -53.
    auto section = [&](const char* name, const char* caption, float x, float y, float width, float height) {
        b.AddLabel(std::string(name) + "Caption", caption, 22, 2, w, {x, y}, {width, 30});
        return b.AddLabel(name, "", 18, 2, w, {x, y - 18 - height / 2}, {width, height});
    };
    c->objectivesLabel = section("Objectives", "By the end you will be able to", -280, 215, 540, 250);
    c->backgroundLabel = section("Background", "Handover", 290, 215, 520, 170);
    // The handover box above ends at 215 - 18 - 170 = 27 and this caption's upper edge is at 15,
    // so a taller handover box would run into it.
    c->roleLabel = section("Role", "Your role", 290, 0, 520, 70);
    c->sourcesLabel = b.AddLabel("Sources", "", 15, 2, w, {0, -200}, {1080, 60});
    b.AddButton("StartButton", "Start", {260, 76}, 2, w, {0, -280}, Callback::Of(c, &PreBriefControl::OnClick_Start));
}

// In 20% of the fade, held, out in the last 20%.
float InHoldOut(float t) { return std::clamp(std::min(t, 1 - t) / 0.2f, 0.0f, 1.0f); }

void BuildTopMsg(GameObject& root) {
    auto p = Parts(root, 35);
    auto* c = root.AddComponent<TopMsgControl>();
    Sprite* back = p.AddSprite("Background", "panel_banner", {960, 100}, 0);
    B::Anchor(back, &root, {0, 160}, {1, -124}, {1, -160}, {1, -24});
    c->OnceMsgLabel = p.AddLabel("MsgLabel", "", 30, 1, &back->gameObject(), {0, 0}, {}, Label::Alignment::Center);
    B::Fill(c->OnceMsgLabel.Get(), &back->gameObject(), 12);
    auto fade = [](Widget* w, float to) {
        auto* t = w->gameObject().AddComponent<engine::TweenAlpha>();
        t->from = 0;
        t->to = to;
        t->duration = 3;
        t->curve = InHoldOut;
        // Stays off until SetTopMsg plays it, so building the banner neither starts a fade nor
        // reports the end of one.
        t->SetEnabled(false);
        return t;
    };
    c->backTweenAlpha = fade(back, 0.85f);
    c->labelTweenAlpha = fade(c->OnceMsgLabel.Get(), 1);
    // The background's fade has the same length but no listener, so a message sends ActionDone
    // once, not twice.
    c->labelTweenAlpha->AddOnFinished(Callback::Of(c, &TopMsgControl::OnFinished_TweenAlpha));
    root.SetActive(false);  // shown by SetTopMsg
}

// At 45 the dial covers the message window at 40 but stays under the confirmation at 50.
void BuildLoadingDial(GameObject& root) {
    auto p = Parts(root, 45);
    Sprite* dial = p.AddSprite("Dial", "loading_dial", {96, 96}, 1);
    dial->gameObject().AddComponent<LoadingDial>();
}

void BuildSplash(GameObject& root) {
    auto p = Parts(root, 60);
    auto* c = root.AddComponent<SplashScreenControl>();
    Sprite* back = p.AddSprite("Background", "panel_dim", {1280, 720}, 0);
    back->SetColor(Color{1, 1, 1, 1});
    B::Fill(back, &root, 0);
    Sprite* logo = p.AddSprite("Logo", "splash_logo", {480, 240}, 1);
    // Unlike the banner's fades this one is not switched off here and has no curve set; its end is
    // what sets isFinished on the control.
    auto* fade = logo->gameObject().AddComponent<engine::TweenAlpha>();
    fade->from = 0;
    fade->to = 1;
    fade->duration = 1.5f;
    fade->AddOnFinished(Callback::Of(c, &SplashScreenControl::OnFinished_TweenAlpha));
}

}  // namespace

// The path is copied into a key on a miss only. A null result stays in the map as well, so an
// atlas that failed to load is not tried again while this engine's cache lives.
std::shared_ptr<const engine::Atlas> SharedAtlas(engine::Engine& engine, std::string_view path) {
    auto& atlases = engine.Service<AtlasCache>().atlases;
    auto it = atlases.find(path);
    if (it == atlases.end())  // a failed load is kept too, so it is logged once
        it = atlases.emplace(std::string(path), engine::Atlas::Load(engine.resources(), path)).first;
    return it->second;
}

std::shared_ptr<const engine::Atlas> UIAtlas(engine::Engine& engine) { return SharedAtlas(engine, "art/UIAtlas"); }

void RegisterUIContent(engine::Engine& engine) {
    namespace RP = Constants::ResourcePath;
    auto& t = engine.templates();
    t.Register(std::string(RP::Dialog), BuildDialog);
    t.Register(std::string(RP::BaseUI), BuildBaseUI);
    t.Register(std::string(RP::CaseNote), BuildCaseNote);
    t.Register(std::string(RP::PopMsg), BuildPopMsg);
    t.Register(std::string(RP::Confirmation), BuildConfirmation);
    // Placed in scenes rather than made by the registry.
    t.Register("Prefabs/Panel_TopMsg", BuildTopMsg);
    t.Register("Prefabs/LoadingDial", BuildLoadingDial);
    t.Register("Prefabs/Panel_Splash", BuildSplash);
    // The same constant is used by the showPreBrief hook to ask for the panel, which keeps the two
    // names equal.
    t.Register(std::string(kPreBriefTemplate), BuildPreBrief);

    // Scene graphs reach the banner by these two strings, so a changed name here has to be changed
    // in the graphs too.
    engine.Service<engine::OperationRegistry>()
        .Type<TopMsgControl>("TopMsgControl")
        .Op("SetTopMsg", &TopMsgControl::SetTopMsg);
}

}  // namespace ward
