/*
 * Drives a running engine as a player would, by queuing input events and ticking frames so that
 * the engine handles them. A targeted widget action resolves a path or label text to an object,
 * lays out the UI and works out the screen point of its visible centre; taps and drags also check
 * that a raycast there reaches the object. A failure at one of these stages comes back as a Result
 * before input is queued. Waits test a condition between frames, while reads and operation calls
 * go to the objects directly.
 */
#include "apps/wardsim/driver/Driver.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/fsm/StateMachine.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Camera.h"
#include "engine/physics/TapDispatcher.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISystem.h"
#include "engine/widgets/Widget.h"

namespace wardsim {

using engine::GameObject;
using engine::InputEvent;
using engine::Vec2;

namespace {

// Counts an object as its own ancestor, since the walk starts at `of` itself; a null `of` gives
// false.
bool IsAncestor(const GameObject* a, const GameObject* of) {
    for (const GameObject* o = of; o; o = o->parent())
        if (o == a) return true;
    return false;
}

}  // namespace

Driver::Driver(engine::Engine& engine, float dt) : engine_(engine), dt_(dt) {}

// Splits at the first slash: "UIRoot/Panel/Next" looks for a root named UIRoot and then for
// Panel/Next beneath it. When two roots share the name, a failed search under one goes on to the
// next. A single name is tried with the scene lookup, then among the roots, then among all objects
// of the loaded scenes.
GameObject* Driver::FindPath(std::string_view path) const {
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    // Active objects first, then hidden ones (a wait may be for a panel to appear).
    if (rest.empty())
        if (GameObject* g = engine_.scenes().Find(path)) return g;
    for (engine::Scene* s : engine_.scenes().LoadedScenes())
        for (GameObject* r : s->Roots())
            if (r->name() == first && !r->IsDestroyed()) {
                if (rest.empty()) return r;
                if (GameObject* g = r->Find(rest)) return g;
            }
    if (rest.empty())
        for (engine::Scene* s : engine_.scenes().LoadedScenes())
            for (auto& o : s->Objects())
                if (o->name() == path && !o->IsDestroyed()) return o.get();
    return nullptr;
}

GameObject* Driver::FindText(std::string_view text) const {
    auto& ui = engine_.Service<engine::UISystem>();
    ui.Layout();
    // The top-most visible label showing it: what the eye finds first.
    const engine::UIRoot::Entry* best = nullptr;
    engine::UIRoot* bestRoot = nullptr;
    for (engine::UIRoot* r : ui.roots())
        for (const auto& e : r->entries()) {
            auto* l = dynamic_cast<engine::Label*>(e.widget);
            if (!l || l->text() != text || !e.Visible() || !l->IsVisible()) continue;
            // Above compares entries of one root, so a match in a later root replaces the best so
            // far without being compared; later roots thus count as lying in front.
            if (!best || r != bestRoot || r->Above(e, *best)) {
                best = &e;
                bestRoot = r;
            }
        }
    return best ? best->object : nullptr;
}

GameObject* Driver::Find(std::string_view target, bool byText) const { return byText ? FindText(target) : FindPath(target); }

// Null counts as not visible, so a lookup's result can be passed straight in. An object without a
// widget needs only to be active in the hierarchy.
bool Driver::IsVisible(const GameObject* object) const {
    if (!object || !object->activeInHierarchy()) return false;
    const auto* w = object->GetComponent<engine::Widget>();
    return w ? w->IsVisible() : true;
}

std::string Driver::Describe(std::string_view target, bool byText) const {
    return byText ? "\"" + std::string(target) + "\"" : std::string(target);
}

void Driver::Pointer(InputEvent::Type type, Vec2 screen) {
    InputEvent e;
    e.type = type;
    e.position = screen;
    engine_.input().Queue(e);
}

// Sets `screen` only on success, while `object` may be set on failure too. What lies on top is not
// tested here; that is CheckHit's part.
Driver::Result Driver::Aim(std::string_view target, bool byText, GameObject*& object, Vec2& screen) {
    object = Find(target, byText);
    if (!object) return Result::Fail("no " + std::string(byText ? "visible label shows " : "object ") + Describe(target, byText));
    auto* w = object->GetComponent<engine::Widget>();
    if (!w) return Result::Fail(Describe(target, byText) + " is no widget");
    auto& ui = engine_.Service<engine::UISystem>();
    // FindPath does no layout, so the widget's rectangle is brought up to date before it is
    // measured.
    ui.Layout();
    if (!IsVisible(object)) return Result::Fail(Describe(target, byText) + " is not visible");
    engine::UIRoot* root = w->root();
    if (!root) return Result::Fail(Describe(target, byText) + " is under no UI root");
    engine::Rect r = w->worldRect();
    // Clipping moves the aim to the part that shows: a row spanning y 0 to 100 under a clip of 0
    // to 40 is aimed at y 20 instead of 50.
    for (const auto& e : root->entries())
        if (e.widget == w) r = r.Intersect(e.clip);
    screen = root->UIToScreen(r.center());
    return {};
}

Driver::Result Driver::CheckHit(GameObject* object, Vec2 screen) {
    auto& ui = engine_.Service<engine::UISystem>();
    GameObject* hit = ui.Raycast(screen).object();
    if (!hit) return Result::Fail(object->Path() + " takes no taps");
    // A label inside a button taps the button; an icon inside a button is the button too.
    if (hit != object && !IsAncestor(hit, object) && !IsAncestor(object, hit))
        return Result::Fail(object->Path() + " is covered by " + hit->Path());
    return {};
}

Driver::Result Driver::Tap(std::string_view target, bool byText) {
    GameObject* object = nullptr;
    Vec2 at;
    if (Result r = Aim(target, byText, object, at); !r) return r;
    if (Result r = CheckHit(object, at); !r) return r;
    return TapAt(at);
}

// Does not check what is at the point, so it succeeds over empty screen too. The frame lets the
// engine handle the tap before the caller looks at the state.
Driver::Result Driver::TapAt(Vec2 screen) {
    engine_.Service<engine::UISystem>().Layout();
    engine_.input().QueueTap(screen);
    Frames(1);
    return {};
}

Driver::Result Driver::Type(std::string_view target, bool byText, std::string_view text) {
    if (Result r = Tap(target, byText); !r) return r;
    // Focus can be judged only now, after the tap's frame has run. On failure the tap has already
    // happened and its effects stay.
    if (!engine_.Service<engine::UISystem>().focus())
        return Result::Fail(Describe(target, byText) + " took no keyboard focus (no input field)");
    return TypeFocused(text);
}

Driver::Result Driver::TypeFocused(std::string_view text) {
    if (!engine_.Service<engine::UISystem>().focus()) return Result::Fail("no input field has the keyboard focus");
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = std::string(text);
    engine_.input().Queue(e);
    Frames(1);
    return {};
}

// Goes without CheckHit, so a target that takes no taps itself can still be scrolled; the event is
// sent to the screen point, not to the object.
Driver::Result Driver::Scroll(std::string_view target, bool byText, float notches) {
    GameObject* object = nullptr;
    Vec2 at;
    if (Result r = Aim(target, byText, object, at); !r) return r;
    engine_.Service<engine::UISystem>().Layout();
    InputEvent e;
    e.type = InputEvent::Type::Scroll;
    e.position = at;
    e.scroll = {0, notches};
    engine_.input().Queue(e);
    Frames(1);
    return {};
}

Driver::Result Driver::Key(engine::Key key) {
    engine_.input().QueueKeyPress(key);
    Frames(1);
    return {};
}

Driver::Result Driver::Drag(std::string_view item, bool itemByText, std::string_view surface, bool surfaceByText, int frames) {
    GameObject* from = nullptr;
    GameObject* to = nullptr;
    Vec2 a, b;
    if (Result r = Aim(item, itemByText, from, a); !r) return r;
    if (Result r = CheckHit(from, a); !r) return r;
    // Both ends are resolved before the press, so a missing surface leaves the item untouched. The
    // surface is not hit-checked, and a widget lying over it does not stop the drag.
    if (Result r = Aim(surface, surfaceByText, to, b); !r) return r;
    // Keeps the division below from dividing by zero; a count of 0 or less becomes a single move.
    frames = std::max(frames, 1);
    Pointer(InputEvent::Type::PointerDown, a);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
        // Moves along a straight line: with 4 frames the steps land at 25, 50, 75 and 100 percent.
        // Press and release take a frame each, which makes 6 in all.
        Pointer(InputEvent::Type::PointerMove, a + (b - a) * (static_cast<float>(i) / static_cast<float>(frames)));
        Frames(1);
    }
    Pointer(InputEvent::Type::PointerUp, b);
    Frames(1);
    return {};
}

// Aims at the transform's position, so the collider has to lie under that point. The tap goes
// ahead if no widget is in the way and the pick gives the object, one of its ancestors or a
// descendant.
Driver::Result Driver::Tap3D(std::string_view objectName) {
    GameObject* object = FindPath(objectName);
    if (!object || !object->activeInHierarchy()) return Result::Fail("no active object " + std::string(objectName));
    engine::Camera* cam = engine::Camera::Main(engine_);
    if (!cam) return Result::Fail("no camera to tap " + std::string(objectName) + " through");
    engine::Vec3 p = cam->WorldToScreenPoint(object->transform().position());
    auto& app = engine_.application();
    Vec2 at{p.x, p.y};
    // A point behind the camera still projects to some x and y; a z of 0 or less is what tells it
    // apart.
    if (p.z <= 0 || at.x < 0 || at.y < 0 || at.x > static_cast<float>(app.screenWidth()) || at.y > static_cast<float>(app.screenHeight()))
        return Result::Fail(object->Path() + " is not on screen");
    auto& ui = engine_.Service<engine::UISystem>();
    ui.Layout();
    if (GameObject* over = ui.Raycast(at).object()) return Result::Fail(object->Path() + " is behind the widget " + over->Path());
    GameObject* picked = engine::TapDispatcher::Install(engine_).Pick(at);
    if (!picked) return Result::Fail(object->Path() + " has no collider under its centre");
    if (!IsAncestor(object, picked) && !IsAncestor(picked, object))
        return Result::Fail(object->Path() + " is behind " + picked->Path());
    return TapAt(at);
}

Driver::Result Driver::Gesture(const std::vector<GesturePoint>& points) {
    if (points.size() < 2) return Result::Fail("a gesture needs at least two points");
    std::vector<GesturePoint> sorted = points;
    // A stable sort keeps points with equal times in the order they were given.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& x, auto& y) { return x.time < y.time; });
    engine_.Service<engine::UISystem>().Layout();
    double start = engine_.clock().time();
    Pointer(InputEvent::Type::PointerDown, sorted.front().screen);
    Frames(1);
    // The small tolerance keeps rounding in the clock from costing an extra frame when a point
    // falls right on one. Each move takes its own frame, so at 60 frames a second the times 0,
    // 0.001 and 0.002 are spread over three frames.
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        // Each point is delivered in the first frame at or after its time.
        while (engine_.clock().time() - start < sorted[i].time - 1e-6) Frames(1);
        Pointer(InputEvent::Type::PointerMove, sorted[i].screen);
        Frames(1);
    }
    Pointer(InputEvent::Type::PointerUp, sorted.back().screen);
    Frames(1);
    return {};
}

void Driver::Back() {
    engine_.input().QueueKeyPress(engine::Key::Escape);
    Frames(1);
}

// The network wait takes real time but adds nothing to the time passed to the engine, which stays
// dt_ for each tick.
void Driver::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        engine_.Tick(dt_);
        // A real server answers in real time: while a request is in flight each frame also
        // waits a little for the network, so the frame counts of a script hold on any machine.
        if (auto* http = engine_.FindService<engine::HttpClient>(); http && http->Active()) http->Wait(5);
    }
}

void Driver::Seconds(float s) { engine_.RunFor(s, dt_); }

std::string Driver::Limit::Describe() const {
    if (seconds > 0) {
        std::string s = std::to_string(seconds);
        // to_string writes six decimals, so 20 arrives as "20.000000": the zeros go first and then
        // the bare point, leaving "20", while 2.5 stays "2.5".
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s + " s";
    }
    return std::to_string(frames) + " frames";
}

// With a frame limit the condition is tested before each frame and once after the last: a limit of
// 0 tests once without advancing, and a limit of 3 tests up to four times around three frames.
bool Driver::WaitFor(const std::function<bool()>& done, Limit limit) {
    using Clock = std::chrono::steady_clock;
    if (limit.seconds <= 0) {
        for (int i = 0;; ++i) {
            if (done()) return true;
            if (i >= limit.frames) return false;
            Frames(1);
        }
    }
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit.seconds));
    auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt_));
    for (;;) {
        if (done()) return true;
        // The deadline is looked at after the condition, so a change made by the last frame still
        // counts.
        auto start = Clock::now();
        if (start >= deadline) return false;
        Frames(1);
        std::this_thread::sleep_until(start + frame);
    }
}

// A missing object counts as not visible, so waiting for hidden succeeds once the target is
// destroyed, and at once if it was not there to begin with.
Driver::Result Driver::WaitVisible(std::string_view target, bool byText, Limit limit, bool visible) {
    bool ok = WaitFor(
        [&] {
            engine_.Service<engine::UISystem>().Layout();
            GameObject* g = Find(target, byText);
            return (g && IsVisible(g)) == visible;
        },
        limit);
    if (ok) return {};
    return Result::Fail(Describe(target, byText) + (visible ? " not visible" : " still visible") + " after " + limit.Describe());
}

Driver::Result Driver::WaitText(std::string_view target, bool byText, std::string_view text, Limit limit) {
    // Kept outside the lambda so that the failure message can quote what the last check read.
    std::optional<std::string> last;
    bool ok = WaitFor(
        [&] {
            last = ReadLabel(target, byText);
            return last && *last == text;
        },
        limit);
    if (ok) return {};
    return Result::Fail(Describe(target, byText) + " shows " + (last ? "\"" + *last + "\"" : std::string("no label")) + ", not \"" +
                        std::string(text) + "\", after " + limit.Describe());
}

std::optional<std::string> Driver::ReadLabel(std::string_view target, bool byText) const {
    GameObject* g = Find(target, byText);
    if (!g) return std::nullopt;
    if (auto* l = g->GetComponent<engine::Label>()) return l->text();
    // Asked before the children, since a label under the field would otherwise answer in place of
    // its value.
    if (auto* f = g->GetComponent<engine::InputField>()) return f->value();
    if (auto* l = g->GetComponentInChildren<engine::Label>(true)) return l->text();
    return std::nullopt;
}

// Splits at the last colon, so the object path may itself contain colons: "A/B:count" reads count
// on A/B. Without a colon the name is a global.
std::optional<engine::Value> Driver::Variable(std::string_view name) const {
    std::size_t colon = name.rfind(':');
    if (colon == std::string_view::npos) {
        auto v = engine_.Service<engine::GlobalVariables>().Find(name);
        if (!v) return std::nullopt;
        return v->value();
    }
    GameObject* g = FindPath(name.substr(0, colon));
    if (!g) return std::nullopt;
    std::string_view var = name.substr(colon + 1);
    // The first state machine that has the name under one of the listed types wins, with Bool
    // tried before Int and so on.
    for (auto* fsm : g->GetComponents<engine::StateMachine>())
        for (auto type : {engine::ValueType::Bool, engine::ValueType::Int, engine::ValueType::Float, engine::ValueType::String,
                          engine::ValueType::Object})
            if (auto v = fsm->FindVariable(var, type)) return v->value();
    return std::nullopt;
}

Driver::Result Driver::Call(std::string_view object, std::string_view op, const std::vector<engine::Value>& args) {
    GameObject* target = nullptr;
    // A global of object type takes precedence over a scene object of the same name, and if it
    // holds null the call fails instead of falling back. A global of another type is passed over
    // and the name is looked up in the scenes.
    if (auto v = engine_.Service<engine::GlobalVariables>().Find(object); v && v->value().type() == engine::ValueType::Object) {
        target = v->value().AsObject();
        if (!target) return Result::Fail(std::string(object) + " holds no object yet");
    } else {
        target = FindPath(object);
        if (!target) return Result::Fail("no object or object variable named " + std::string(object));
    }
    // A standard exception from the operation becomes a failed Result, so a script can report it
    // with its line; no frame runs then.
    try {
        engine::CallOperation(*target, op, args);
    } catch (const std::exception& e) {
        return Result::Fail(e.what());
    }
    Frames(1);
    return Result{};
}

}  // namespace wardsim
