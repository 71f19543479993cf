/*
 * Builds a scene in code, with no asset files, and records what a player does to it in global
 * variables that a test can read. BuildDemo declares the globals first, then makes the camera and
 * the bed, then the widgets under one UIRoot. The handlers look the globals up by name and use the
 * result unchecked, so each name must be declared before an event can arrive. The widget paths,
 * positions and texts serve as fixed values in the script tests, and a change here must be matched
 * there.
 */
#pragma once
// A small screen to play scripts against: a dialog with a typed line and a next button, a
// name field, a drag item with a drop area, a swab pad that counts strokes and a bed (a 3D
// collider) in front of the camera. Globals "dialogState", "playerName" and "drops" and
// "taps" show what happened.
#include <string>

#include "engine/Engine.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Camera.h"
#include "engine/physics/TapDispatcher.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/DropSurface.h"
#include "engine/widgets/EventListener.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/UIRoot.h"

namespace drivertest {

using namespace engine;

// Types its line one character every 0.02 s, then shows the next button.
struct Dialog : Component {
    // Both pointers are set by BuildDemo after the component is added, and Type uses them without
    // a check, so they must be in place before the routine first runs.
    Label* text = nullptr;
    GameObject* next = nullptr;
    std::string line = "Good morning, nurse.";
    void OnEnable() override { StartRoutine(Type()); }
    // Starts again whenever the dialog is enabled, and hides the button first so that it cannot be
    // pressed while the line is being typed.
    Routine Type() {
        next->SetActive(false);
        // Counts from 1 because i is the length shown. The 20 characters take 20 waits of 0.02 s,
        // at least 0.4 s, and the last wait falls between the full line and the button.
        for (std::size_t i = 1; i <= line.size(); ++i) {
            text->SetText(line.substr(0, i));
            co_await WaitSeconds{0.02f};
        }
        next->SetActive(true);
    }
    void OnClick_Next() {
        gameObject().SetActive(false);
        engine().Service<GlobalVariables>().Find("dialogState")->Set(Value(-1));
    }
};

struct Area : DropSurface {
    void OnDrop(GameObject* item) override {
        // Appends the item's name instead of counting, so the order of drops shows too: dropping
        // "0" twice leaves "00".
        auto v = engine().Service<GlobalVariables>().Find("drops");
        v->Set(Value(v->value().AsString() + item->name()));
    }
};

struct Bed : Component {
    void OnTap() override {
        auto v = engine().Service<GlobalVariables>().Find("taps");
        v->Set(Value(v->value().AsInt() + 1));
    }
};

// The position is relative to the parent and always at z 0, so this suits widgets; the bed needs
// depth and is placed by hand.
inline GameObject* Add(Engine& e, const std::string& name, GameObject* parent, Vec2 pos) {
    GameObject* g = e.CreateObject(name, parent);
    g->transform().SetLocalPosition({pos.x, pos.y, 0});
    return g;
}

// W must be a widget with SetSize and SetDepth. Depth orders widgets within a panel, and a higher
// one is drawn in front.
template <class W>
W* AddWidget(Engine& e, const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, int depth = 0) {
    W* w = Add(e, name, parent, pos)->AddComponent<W>();
    w->SetSize(size.x, size.y);
    w->SetDepth(depth);
    return w;
}

inline void BuildDemo(Scene& scene) {
    Engine& e = scene.engine();
    auto& globals = e.Service<GlobalVariables>();
    globals.Declare("dialogState", Value(2));
    globals.Declare("playerName", Value(""));
    globals.Declare("drops", Value(""));
    globals.Declare("taps", Value(0));
    globals.Declare("strokes", Value(0));

    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* bed = e.CreateObject("Bed");
    bed->transform().SetLocalPosition({3, 0, 10});
    bed->AddComponent<BoxCollider>();
    bed->AddComponent<Bed>();
    TapDispatcher::Install(e);

    GameObject* root = e.CreateObject("UIRoot");
    root->AddComponent<UIRoot>();

    GameObject* dialogObject = Add(e, "Panel_Dialog", root, {0, -250});
    dialogObject->AddComponent<Panel>()->SetDepth(10);
    // The background takes taps, so the dialog's text cannot be tapped, while the button at depth
    // 2 stays reachable in front of it.
    AddWidget<Sprite>(e, "Background", dialogObject, {0, 0}, {1000, 180})->raycastTarget = true;
    Label* text = AddWidget<Label>(e, "Text", dialogObject, {0, 20}, {800, 100}, 1);
    Sprite* next = AddWidget<Sprite>(e, "NextButton", dialogObject, {420, -50}, {120, 50}, 2);
    AddWidget<Label>(e, "Label", &next->gameObject(), {0, 0}, {100, 40}, 3)->SetText("Next");
    auto* dialog = dialogObject->AddComponent<Dialog>();
    dialog->text = text;
    // The button's object is handed over here, and the click is bound on the next line to this
    // same dialog object.
    dialog->next = &next->gameObject();
    next->gameObject().AddComponent<Button>()->AddOnClick(Callback::Of(dialog, &Dialog::OnClick_Next));

    Sprite* nameBox = AddWidget<Sprite>(e, "NameInput", root, {-300, 200}, {300, 40});
    AddWidget<Label>(e, "Text", &nameBox->gameObject(), {0, 0}, {300, 40}, 1);
    auto* field = nameBox->gameObject().AddComponent<InputField>();
    field->characterLimit = 12;
    field->SetDefaultText("Your name");
    // The lambda holds a reference to the globals, so that service must outlive the input field.
    field->submitted.Subscribe([&globals](const std::string& v) { globals.Find("playerName")->Set(Value(v)); });

    AddWidget<Sprite>(e, "0", root, {-500, 0}, {80, 80})->gameObject().AddComponent<DragDropItem>();
    AddWidget<Sprite>(e, "DropArea", root, {-200, 0}, {160, 160})->gameObject().AddComponent<Area>();

    Sprite* pad = AddWidget<Sprite>(e, "SwabPad", root, {300, 150}, {300, 200});
    // Counts when a drag ends, not on each movement, so one stroke of many points adds 1.
    EventListener::Get(pad->gameObject())->onDragEnd.Subscribe([&globals](GameObject*, const PointerEvent&) {
        auto v = globals.Find("strokes");
        v->Set(Value(v->value().AsInt() + 1));
    });
}

}  // namespace drivertest
