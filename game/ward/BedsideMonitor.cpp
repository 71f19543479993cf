/*
 * Shows a patient's readings over a 3D monitor screen. The first Show call switches the display on
 * through TurnOn, and each one fills and reveals its own widget. The face holding those widgets
 * appears only when Update finds, through Place, that the screen can be seen, and it is laid out
 * afresh on each such frame. Build must run first, because it makes the widgets and hands them to
 * the component that the other methods work on.
 */
#include "game/ward/BedsideMonitor.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/physics/Camera.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/UIRoot.h"
#include "game/ui/UIContent.h"

namespace ward {

namespace {

// An empty handle is skipped, so a display lacking one label still shows the others. A second
// reading replaces the first in the same label.
void Show(const engine::Handle<engine::Label>& l, const std::string& text) {
    if (!l) return;
    l->SetText(text);
    l->gameObject().SetActive(true);
}

}  // namespace

void BedsideMonitor::ShowBloodPressure(const std::string& reading) {
    TurnOn();
    Show(bpLabel, "BP " + reading);
}

void BedsideMonitor::ShowPulse(const std::string& reading) {
    TurnOn();
    Show(pulseLabel, "HR " + reading);
}

void BedsideMonitor::ShowSpO2(const std::string& reading) {
    TurnOn();
    Show(spo2Label, "SpO2 " + reading);
}

void BedsideMonitor::ShowEcg() {
    TurnOn();
    if (ecgTrace) ecgTrace->gameObject().SetActive(true);
}

// Reads the active flag that Update last set, so straight after the first reading this is still
// false until Update has run.
bool BedsideMonitor::isShowing() const { return on_ && display && display->gameObject().activeSelf(); }

void BedsideMonitor::TurnOn() {
    if (on_) return;
    // Set before the search so that a missing screen is logged once, not at each reading. Place
    // repeats the search while the handle is empty.
    on_ = true;
    if (!screen_) screen_ = engine().scenes().Find(screenPath);
    if (!screen_) {
        engine::Log::Warn("{}: no monitor screen at \"{}\"; the readings show without it", DebugName(), screenPath);
        return;
    }
    // A lit screen: the readings are drawn over it.
    if (auto* r = screen_->GetComponent<engine::MeshRenderer>()) r->materialInstance()->SetEmissionColor(engine::Color{0.02f, 0.08f, 0.05f, 1});
}

void BedsideMonitor::Update() {
    if (!display) return;
    // Place is not called until a reading has come. The flag is written only when it changes, and
    // it belongs to the face, not to this component's own object, so hiding the face leaves Update
    // running to show it again.
    bool shown = on_ && Place();
    if (display->gameObject().activeSelf() != shown) display->gameObject().SetActive(shown);
}

// Lays the display over the screen's picture; false when there is none to lay it on.
bool BedsideMonitor::Place() {
    if (!screen_) screen_ = engine().scenes().Find(screenPath);
    engine::Camera* cam = engine::Camera::Main(engine());
    engine::UIRoot* root = display->root();
    if (!screen_ || !cam || !root || !screen_->activeInHierarchy()) return false;
    const engine::Transform& t = screen_->transform();
    // Inverted bounds, so the first corner replaces both whatever its position.
    engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f}) {
            // The corners are those of the front face of a unit box in the screen's own space. The
            // screen's transform gives them their real size and tilt, and the upright rectangle
            // around the four projected points becomes the display.
            engine::Vec3 p = cam->WorldToScreenPoint(t.TransformPoint({x, y, 0.5f}));
            // A single corner level with or behind the camera is enough to give up, since its
            // projection would spoil the rectangle.
            if (p.z <= 0) return false;
            engine::Vec2 ui = root->ScreenToUI({p.x, p.y});
            lo = {std::min(lo.x, ui.x), std::min(lo.y, ui.y)};
            hi = {std::max(hi.x, ui.x), std::max(hi.y, ui.y)};
        }
    if (hi.y - lo.y < minHeight) return false;
    engine::Vec2 size = root->size();
    // UI coordinates have their origin at the centre of the root. A screen partly in the picture
    // keeps its display; only one wholly past an edge loses it.
    if (hi.x < -size.x / 2 || lo.x > size.x / 2 || hi.y < -size.y / 2 || lo.y > size.y / 2) return false;
    // Corners from (100, 50) to (300, 170) give a centre of (200, 110) and a size of 200 by 120.
    display->transform().SetLocalPosition({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0});
    display->SetSize(hi.x - lo.x, hi.y - lo.y);
    return true;
}

BedsideMonitor* BedsideMonitor::Build(engine::GameObject& uiRoot, int depth) {
    engine::Engine& e = uiRoot.engine();
    engine::GameObject* root = e.CreateObject("BedsideMonitorDisplay", &uiRoot);
    root->AddComponent<engine::Panel>()->SetDepth(depth);
    auto* m = root->AddComponent<BedsideMonitor>();
    auto atlas = UIAtlas(e);
    engine::GameObject* face = e.CreateObject("Display", root);
    auto* back = face->AddComponent<engine::Sprite>();
    back->SetAtlas(atlas);
    back->SetSpriteName("panel_dim");
    back->SetColor(engine::Color{0.02f, 0.05f, 0.04f, 0.95f});
    back->SetSize(200, 120);
    m->display = back;
    // The trace across the top half; below it the heart rate on the left, blood pressure and
    // saturation stacked on the right, each in its own colour as monitors draw them.
    engine::GameObject* traceObject = e.CreateObject("EcgTrace", face);
    auto* trace = traceObject->AddComponent<engine::Sprite>();
    trace->SetAtlas(atlas);
    trace->SetSpriteName("monitor_ecg_trace");
    trace->SetDepth(1);
    trace->SetLeftAnchor(face, 0, 4);
    trace->SetRightAnchor(face, 1, -4);
    trace->SetBottomAnchor(face, 0.5f, 0);
    trace->SetTopAnchor(face, 1, -4);
    traceObject->SetActive(false);
    m->ecgTrace = trace;
    struct Reading {
        const char* name;
        engine::Color color;
        float left, right, bottom, top;
        engine::Handle<engine::Label>* slot;
    } readings[] = {
        {"Pulse", {0.35f, 1, 0.45f, 1}, 0, 0.3f, 0, 0.5f, &m->pulseLabel},
        {"BP", {1, 1, 1, 1}, 0.3f, 1, 0.25f, 0.5f, &m->bpLabel},
        {"SpO2", {0.4f, 0.85f, 1, 1}, 0.3f, 1, 0, 0.25f, &m->spo2Label},
    };
    // Each label is held between fractions of the face, with a margin of 2, so it follows the size
    // Place sets. It stays hidden until its first reading.
    for (auto& r : readings) {
        engine::GameObject* o = e.CreateObject(r.name, face);
        auto* l = o->AddComponent<engine::Label>();
        l->SetFontSize(20);
        l->SetFont("bold");
        l->SetColor(r.color);
        l->SetDepth(2);
        l->SetAlignment(engine::Label::Alignment::Center);
        l->SetLeftAnchor(face, r.left, 2);
        l->SetRightAnchor(face, r.right, -2);
        l->SetBottomAnchor(face, r.bottom, 2);
        l->SetTopAnchor(face, r.top, -2);
        o->SetActive(false);
        *r.slot = l;
    }
    face->SetActive(false);
    return m;
}

}  // namespace ward
