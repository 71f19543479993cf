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
#include "game/ui/PopMsgControl.h"
#include "game/ui/ScreenFrame.h"
#include "game/ui/SplashScreenControl.h"
#include "game/ui/TopMsgControl.h"

namespace ward {

using engine::Button;
using engine::Callback;
using engine::Color;
using engine::GameObject;
using engine::Label;
using engine::Sprite;
using engine::Widget;

namespace {

// Ink for text on the light paper of pop-ups and folders, as the menu and quizzes use.
const Color kInk{0.09f, 0.2f, 0.25f, 1};

struct AtlasCache {
    std::map<std::string, std::shared_ptr<const engine::Atlas>, std::less<>> atlases;
};

// Edges as (relative, absolute) pairs on a target, the way anchors are written.
struct Edge {
    float relative, absolute;
};

// Builds a panel's parts on a template root. Layout is for the 1280 x 720 design: parts that
// belong to a screen edge anchor to the root's ScreenFrame, windows sit centred at a fixed
// size (a root fitting width and height keeps the whole design on a portrait screen, and the
// edge-anchored parts take the extra height).
class Parts {
public:
    Parts(GameObject& root, int panelDepth) : root_(root), atlas_(UIAtlas(root.engine())) {
        root.AddComponent<engine::Panel>()->SetDepth(panelDepth);
        frame = root.AddComponent<ScreenFrame>();
        frame->SetSize(1280, 720);
    }

    ScreenFrame* frame;

    GameObject* Object(const std::string& name, GameObject* parent = nullptr) {
        return root_.engine().CreateObject(name, parent ? parent : &root_);
    }
    Sprite* AddSprite(const std::string& name, const std::string& sprite, float w, float h, int depth,
                      GameObject* parent = nullptr, bool sliced = false) {
        Sprite* s = Object(name, parent)->AddComponent<Sprite>();
        s->SetAtlas(atlas_);
        s->SetSpriteName(sprite);
        s->SetSize(w, h);
        s->SetDepth(depth);
        if (sliced) s->SetType(Sprite::Type::Sliced);
        return s;
    }
    Label* AddLabel(const std::string& name, const std::string& text, int fontSize, int depth, GameObject* parent,
                    Label::Alignment align = Label::Alignment::Left) {
        Label* l = Object(name, parent)->AddComponent<Label>();
        l->SetFontSize(fontSize);
        l->SetText(text);
        l->SetDepth(depth);
        l->SetAlignment(align);
        return l;
    }
    // A caption filling its button, less a margin.
    Label* Caption(Widget* button, const std::string& text, int fontSize) {
        Label* l = AddLabel("Label", text, fontSize, button->depth() + 1, &button->gameObject(), Label::Alignment::Center);
        Fill(l, &button->gameObject(), 8);
        return l;
    }
    static Button* Clickable(Widget* w, Callback onClick) {
        Button* b = w->gameObject().AddComponent<Button>();
        b->AddOnClick(std::move(onClick));
        return b;
    }
    // A dimmed screen behind a window that takes the taps meant for what lies under it.
    Sprite* Blocker() {
        Sprite* s = AddSprite("Blocker", "panel_dim", 1280, 720, 0);
        s->SetColor(Color{0, 0, 0, 0.55f});
        s->raycastTarget = true;
        Fill(s, &root_, 0);
        return s;
    }

    static void Anchor(Widget* w, GameObject* target, Edge l, Edge b, Edge r, Edge t) {
        w->SetLeftAnchor(target, l.relative, l.absolute);
        w->SetBottomAnchor(target, b.relative, b.absolute);
        w->SetRightAnchor(target, r.relative, r.absolute);
        w->SetTopAnchor(target, t.relative, t.absolute);
    }
    static void Fill(Widget* w, GameObject* target, float margin) {
        Anchor(w, target, {0, margin}, {0, margin}, {1, -margin}, {1, -margin});
    }
    // Fixed size, one horizontal and one vertical edge pinned.
    static void Pin(Widget* w, GameObject* target, bool right, float x, bool top, float y) {
        if (right) w->SetRightAnchor(target, 1, x);
        else w->SetLeftAnchor(target, 0, x);
        if (top) w->SetTopAnchor(target, 1, y);
        else w->SetBottomAnchor(target, 0, y);
    }

private:
    GameObject& root_;
    std::shared_ptr<const engine::Atlas> atlas_;
};

void BuildDialog(GameObject& root) {
    Parts p(root, 30);
    auto* d = root.AddComponent<DialogControl>();
    Sprite* box = p.AddSprite("Box", "panel_dialog", 1240, 210, 0, nullptr, true);
    box->raycastTarget = true;
    Parts::Anchor(box, &root, {0, 20}, {0, 20}, {1, -20}, {0, 230});
    GameObject* b = &box->gameObject();
    d->portraitSprite = p.AddSprite("Portrait", "portrait_nurse", 180, 180, 1, b);
    Parts::Pin(d->portraitSprite.Get(), b, false, 20, false, 15);
    // The speaker's name heads the text; a click on the box finishes or goes on with the line.
    d->nameLabel = p.AddLabel("Name", "", 24, 1, b);
    d->nameLabel->SetOverflow(Label::Overflow::ClampContent);
    d->nameLabel->SetFont("bold");
    Parts::Anchor(d->nameLabel.Get(), b, {0, DialogControl::kTextLeft}, {1, -48}, {1, -170}, {1, -16});
    engine::EventListener::Get(*b)->onClick.Subscribe([d](GameObject*) { d->OnClick_Box(); }, d);
    d->textLabel = p.AddLabel("Text", "", 28, 1, b);
    d->textLabel->SetOverflow(Label::Overflow::ClampContent);
    d->textLabel->SetPivot({0, 1});  // from the top, under the name
    Parts::Anchor(d->textLabel.Get(), b, {0, DialogControl::kTextLeft}, {0, 20}, {1, -170}, {1, -52});
    d->backButtonSprite = p.AddSprite("BackButton", "button_back", 130, 70, 2, b);
    Parts::Pin(d->backButtonSprite.Get(), b, true, -20, true, -20);
    Parts::Clickable(d->backButtonSprite.Get(), Callback::Of(d, &DialogControl::OnClick_BackButton));
    d->nextButtonSprite = p.AddSprite("NextButton", "button_next", 130, 70, 2, b);
    Parts::Pin(d->nextButtonSprite.Get(), b, true, -20, false, 20);
    Parts::Clickable(d->nextButtonSprite.Get(), Callback::Of(d, &DialogControl::OnClick_NextButton));
    GameObject* next = &d->nextButtonSprite->gameObject();
    d->nextIconSprite = p.AddSprite("NextIcon", "icon_next", 48, 48, 3, next);
    d->tickIconSprite = p.AddSprite("TickIcon", "icon_tick", 48, 48, 3, next);
}

void BuildBaseUI(GameObject& root) {
    Parts p(root, 0);
    auto* hud = root.AddComponent<BaseUIControl>();
    Sprite* box = p.AddSprite("ScoreBox", "panel_score", 240, 72, 0, nullptr, true);
    Parts::Pin(box, &root, false, 20, true, -20);
    hud->scoreLabel = p.AddLabel("ScoreLabel", "0", 36, 1, &box->gameObject(), Label::Alignment::Center);
    Parts::Fill(hud->scoreLabel.Get(), &box->gameObject(), 8);
    Sprite* notes = p.AddSprite("CaseNoteButton", "button_casenote", 96, 96, 0);
    Parts::Pin(notes, &root, true, -20, true, -20);
    Parts::Clickable(notes, Callback::Of(hud, &BaseUIControl::OnClick_CaseNoteButton));
    hud->caseNoteNotificationSprite = p.AddSprite("CaseNoteNotification", "marker_attention", 32, 32, 2, &notes->gameObject());
    hud->caseNoteNotificationSprite->transform().SetLocalPosition({40, 40, 0});
    hud->caseNoteNotificationSprite->gameObject().SetActive(false);
    hud->generalNotificationSprite = p.AddSprite("NotificationButton", "button_notification", 96, 96, 0);
    Parts::Pin(hud->generalNotificationSprite.Get(), &root, true, -136, true, -20);
    Parts::Clickable(hud->generalNotificationSprite.Get(), Callback::Of(hud, &BaseUIControl::OnClicnk_NotificationButton));
    hud->generalNotificationSprite->gameObject().SetActive(false);
    root.SetActive(false);  // shown by the flow (ShowBaseUI, StartBasicUI)
}

void BuildCaseNote(GameObject& root) {
    Parts p(root, 32);  // over the dialog: the HUD button opens the notes while a line is showing
    auto* c = root.AddComponent<CaseNoteControl>();
    // The chosen tab is white paper, the others grey-blue: dark ink on the one, grey on the rest.
    c->selectedColor = kInk;
    c->deselectColor = Color{0.3f, 0.36f, 0.4f, 1};
    p.Blocker();
    Sprite* folder = p.AddSprite("Folder", "panel_folder", 1120, 640, 1, nullptr, true);
    Parts::Anchor(folder, &root, {0, 80}, {0, 40}, {1, -80}, {1, -40});
    GameObject* f = &folder->gameObject();

    GameObject* bar = p.Object("TabBar", f);
    Widget* barArea = bar->AddComponent<Widget>();
    Parts::Anchor(barArea, f, {0, 20}, {1, -90}, {1, -120}, {1, -20});
    const char* names[] = {"Tab_Clinical", "Tab_Labs", "Tab_Diagnosis", "Tab_ProgressNote", "Tab_IMR"};
    const char* captions[] = {"Clinical", "Labs", "Diagnosis", "Progress Note", "IMR"};
    void (CaseNoteControl::*clicks[])() = {&CaseNoteControl::OnClick_Clinical, &CaseNoteControl::OnClick_Labs,
                                           &CaseNoteControl::OnClick_Diagnosis, &CaseNoteControl::OnClick_Progress_Note,
                                           &CaseNoteControl::OnClick_IMR};
    for (int i = 0; i < CaseNoteControl::kTabCount; ++i) {
        auto& tab = c->tabs[static_cast<std::size_t>(i)];
        tab.sprite = p.AddSprite(names[i], "tab", 190, 70, 2, bar, true);
        float a = static_cast<float>(i) / CaseNoteControl::kTabCount, z = static_cast<float>(i + 1) / CaseNoteControl::kTabCount;
        Parts::Anchor(tab.sprite.Get(), bar, {a, 4}, {0, 0}, {z, -4}, {1, 0});
        Parts::Clickable(tab.sprite.Get(), Callback::Of(c, clicks[i]));
        tab.label = p.Caption(tab.sprite.Get(), captions[i], 22);
    }
    Sprite* close = p.AddSprite("CloseButton", "button_close", 72, 72, 3, f);
    Parts::Pin(close, f, true, -24, true, -20);
    Parts::Clickable(close, Callback::Of(c, &CaseNoteControl::OnClick_CloseButton));

    GameObject* clinical = p.Object("ClinicalPage", f);
    Widget* page = clinical->AddComponent<Widget>();
    Parts::Anchor(page, f, {0, 40}, {0, 30}, {1, -40}, {1, -110});
    c->clinicalObject = clinical;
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
        Parts::Anchor(h, clinical, {0, 0}, {top, -36}, {1, 0}, {top, -6});
        Label* l = p.AddLabel(textNames[i], "", 22, 2, clinical);
        l->SetColor(kInk);
        l->SetOverflow(Label::Overflow::ResizeHeight);
        l->SetPivot({0.5f, 1});
        l->SetSize(1040, 30);
        l->SetLeftAnchor(clinical, 0, 0);
        l->SetRightAnchor(clinical, 1, 0);
        l->SetTopAnchor(clinical, top, -40);
        *texts[i] = l;
    }

    // The shared page: a clipped, scrolling region with one label that grows with its text.
    GameObject* other = p.Object("OtherTabPage", f);
    other->transform().SetLocalPosition({-20, -40, 0});
    auto* clip = other->AddComponent<engine::Panel>();
    clip->SetDepth(33);  // just above the folder
    clip->SetClipping(engine::Panel::Clipping::Clip);
    clip->SetClipRegion({0, 0}, {1000, 500});
    c->otherTabObject = other;
    c->scrollView = other->AddComponent<engine::ScrollView>();
    c->generalLabel = p.AddLabel("GeneralLabel", "", 24, 2, other);
    c->generalLabel->SetColor(kInk);
    c->generalLabel->SetOverflow(Label::Overflow::ResizeHeight);
    c->generalLabel->SetPivot({0.5f, 1});
    c->generalLabel->SetSize(980, 40);
    c->generalLabel->transform().SetLocalPosition({0, 245, 0});
    Sprite* track = p.AddSprite("ScrollBar", "scrollbar_track", 16, 500, 2, f);
    track->transform().SetLocalPosition({510, -40, 0});
    auto* scroll = track->gameObject().AddComponent<engine::ScrollBar>();
    scroll->direction = engine::Slider::Direction::Vertical;
    scroll->foreground = p.AddSprite("Thumb", "scrollbar_thumb", 16, 500, 3, &track->gameObject());
    c->scrollView->verticalScrollBar = scroll;
}

Sprite* Window(Parts& p, GameObject& root, float w, float h) {
    p.Blocker();
    Sprite* win = p.AddSprite("Window", "panel_popup", w, h, 1, &root, true);
    return win;
}

void BuildPopMsg(GameObject& root) {
    Parts p(root, 40);
    auto* c = root.AddComponent<PopMsgControl>();
    Sprite* win = Window(p, root, 720, 400);
    GameObject* w = &win->gameObject();
    c->msglabel = p.AddLabel("MsgLabel", "", 30, 2, w, Label::Alignment::Center);
    c->msglabel->SetColor(kInk);
    Parts::Anchor(c->msglabel.Get(), w, {0, 40}, {0, 130}, {1, -40}, {1, -40});
    Sprite* ok = p.AddSprite("OKButton", "button_wide", 260, 80, 2, w, true);
    Parts::Pin(ok, w, false, 230, false, 30);
    Parts::Clickable(ok, Callback::Of(c, &PopMsgControl::OnClick_OK));
    c->txtButton = p.Caption(ok, "OK", 28);
}

void BuildConfirmation(GameObject& root) {
    Parts p(root, 50);
    auto* c = root.AddComponent<ConfirmationController>();
    Sprite* win = Window(p, root, 720, 400);
    GameObject* w = &win->gameObject();
    c->msglabel = p.AddLabel("MsgLabel", "", 30, 2, w, Label::Alignment::Center);
    c->msglabel->SetColor(kInk);
    Parts::Anchor(c->msglabel.Get(), w, {0, 40}, {0, 130}, {1, -40}, {1, -40});
    Sprite* ok = p.AddSprite("OKButton", "button_wide", 260, 80, 2, w, true);
    Parts::Pin(ok, w, false, 70, false, 30);
    Parts::Clickable(ok, Callback::Of(c, &ConfirmationController::OnClickOK));
    p.Caption(ok, "OK", 28);
    Sprite* cancel = p.AddSprite("CancelButton", "button_wide", 260, 80, 2, w, true);
    Parts::Pin(cancel, w, true, -70, false, 30);
    Parts::Clickable(cancel, Callback::Of(c, &ConfirmationController::OnClickCancel));
    p.Caption(cancel, "Cancel", 28);
}

// In 20% of the fade, held, out in the last 20%.
float InHoldOut(float t) { return std::clamp(std::min(t, 1 - t) / 0.2f, 0.0f, 1.0f); }

void BuildTopMsg(GameObject& root) {
    Parts p(root, 35);
    auto* c = root.AddComponent<TopMsgControl>();
    Sprite* back = p.AddSprite("Background", "panel_banner", 960, 100, 0, nullptr, true);
    Parts::Anchor(back, &root, {0, 160}, {1, -124}, {1, -160}, {1, -24});
    c->OnceMsgLabel = p.AddLabel("MsgLabel", "", 30, 1, &back->gameObject(), Label::Alignment::Center);
    Parts::Fill(c->OnceMsgLabel.Get(), &back->gameObject(), 12);
    auto fade = [](Widget* w, float to) {
        auto* t = w->gameObject().AddComponent<engine::TweenAlpha>();
        t->from = 0;
        t->to = to;
        t->duration = 3;
        t->curve = InHoldOut;
        t->SetEnabled(false);
        return t;
    };
    c->backTweenAlpha = fade(back, 0.85f);
    c->labelTweenAlpha = fade(c->OnceMsgLabel.Get(), 1);
    c->labelTweenAlpha->AddOnFinished(Callback::Of(c, &TopMsgControl::OnFinished_TweenAlpha));
    root.SetActive(false);  // shown by SetTopMsg
}

void BuildLoadingDial(GameObject& root) {
    Parts p(root, 45);
    Sprite* dial = p.AddSprite("Dial", "loading_dial", 96, 96, 1);
    dial->gameObject().AddComponent<LoadingDial>();
}

void BuildSplash(GameObject& root) {
    Parts p(root, 60);
    auto* c = root.AddComponent<SplashScreenControl>();
    Sprite* back = p.AddSprite("Background", "panel_dim", 1280, 720, 0);
    back->SetColor(Color{1, 1, 1, 1});
    Parts::Fill(back, &root, 0);
    Sprite* logo = p.AddSprite("Logo", "splash_logo", 480, 240, 1);
    auto* fade = logo->gameObject().AddComponent<engine::TweenAlpha>();
    fade->from = 0;
    fade->to = 1;
    fade->duration = 1.5f;
    fade->AddOnFinished(Callback::Of(c, &SplashScreenControl::OnFinished_TweenAlpha));
}

}  // namespace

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

    engine.Service<engine::OperationRegistry>()
        .Type<TopMsgControl>("TopMsgControl")
        .Op("SetTopMsg", &TopMsgControl::SetTopMsg);
}

}  // namespace ward
