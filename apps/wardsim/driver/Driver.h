#pragma once
// Plays the game through its real input path, for tests and scripts: finds widgets by path or
// by visible text, taps them at their centre (the tap must land on them, not on what covers
// them), types, drags items onto surfaces, taps 3D objects through the main camera, draws
// gestures, presses back and advances time. Every action ticks the engine with a fixed frame
// time, so the same calls give the same state on every run.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/platform/Input.h"

namespace engine {
class Engine;
class GameObject;
class Widget;
class Value;
}  // namespace engine

namespace wardsim {

class Driver {
public:
    // What an action did: ok, or why not.
    struct Result {
        bool ok = true;
        std::string error;
        explicit operator bool() const { return ok; }
        static Result Fail(std::string why) { return {false, std::move(why)}; }
    };
    // One point of a gesture: screen pixels (origin top left, y down) at a time in seconds
    // from the gesture's start.
    struct GesturePoint {
        engine::Vec2 screen;
        float time = 0;
    };

    explicit Driver(engine::Engine& engine, float dt = 1.0f / 60.0f);
    engine::Engine& engine() const { return engine_; }
    float dt() const { return dt_; }

    // A target is a path ("UIRoot/Panel_Dialog/NextButton", active or not; a single name finds
    // the first object of that name) or, with byText, the text of a visible label.
    engine::GameObject* FindPath(std::string_view path) const;
    engine::GameObject* FindText(std::string_view text) const;
    engine::GameObject* Find(std::string_view target, bool byText) const;
    bool IsVisible(const engine::GameObject* object) const;

    Result Tap(std::string_view target, bool byText = false);
    Result TapAt(engine::Vec2 screen);
    // Taps the field (it takes the focus), then types `text` in one frame.
    Result Type(std::string_view target, bool byText, std::string_view text);
    Result Key(engine::Key key);
    // Types `text` into the field that has the keyboard focus (none: a failure).
    Result TypeFocused(std::string_view text);
    // Turns the mouse wheel over the target by `notches` (positive: away from the user).
    Result Scroll(std::string_view target, bool byText, float notches);
    // Presses on the item, moves to the surface's centre over `frames` frames and releases.
    Result Drag(std::string_view item, bool itemByText, std::string_view surface, bool surfaceByText, int frames = 10);
    Result Tap3D(std::string_view objectName);
    Result Gesture(const std::vector<GesturePoint>& points);
    void Back();

    // How long a wait may take: a number of frames, or (seconds > 0) that much real time, each
    // frame then lasting at least its frame time on the clock. Real time is for what another
    // device does: a partner's line comes when the partner's app gets there, not after a
    // number of frames here.
    struct Limit {
        Limit(int f = 600) : frames(f) {}  // NOLINT: a count of frames reads as a limit
        static Limit RealSeconds(double s) {
            Limit l(0);
            l.seconds = s;
            return l;
        }
        int frames;
        double seconds = 0;
        std::string Describe() const;
    };

    void Frames(int n);
    void Seconds(float s);
    Result WaitVisible(std::string_view target, bool byText, Limit limit, bool visible = true);
    Result WaitText(std::string_view target, bool byText, std::string_view text, Limit limit);
    // A label's text (the object's own label, else the first under it).
    std::optional<std::string> ReadLabel(std::string_view target, bool byText) const;
    // A global state-machine variable, or "Object/Path:name" for a state machine's own.
    std::optional<engine::Value> Variable(std::string_view name) const;
    // Calls an operation as a graph would: OBJECT is a global object variable ("flowManager")
    // or a scene object's name or path; the operation is looked up in the operation registry.
    Result Call(std::string_view object, std::string_view op, const std::vector<engine::Value>& args);

private:
    // The widget to aim at and the screen point of its visible centre.
    Result Aim(std::string_view target, bool byText, engine::GameObject*& object, engine::Vec2& screen);
    Result CheckHit(engine::GameObject* object, engine::Vec2 screen);
    void Pointer(engine::InputEvent::Type type, engine::Vec2 screen);
    std::string Describe(std::string_view target, bool byText) const;
    // Runs frames until `done` or the limit; false when the limit came first.
    bool WaitFor(const std::function<bool()>& done, Limit limit);

    engine::Engine& engine_;
    float dt_;
};

}  // namespace wardsim
