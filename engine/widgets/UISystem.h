#pragma once
// The UI of one engine (engine.Service<UISystem>()): its roots, the input handler that routes
// taps, drags and keys to widgets, the font metrics, keyboard focus, toggle groups and the
// back-key listeners. Lays out every root once a frame (after tweens), and again before it
// resolves a press or a release, so taps always meet the current layout.
//
// Input routing: the handler sits at priority 10, before the 3D tap handler (100). A press on
// a tap target is consumed together with its moves and release; a press that hits no widget
// falls through to the 3D colliders.
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/FontMetrics.h"
#include "engine/widgets/UIRoot.h"

namespace engine {

class InputField;
class Toggle;
struct InputEvent;

class UISystem : public Ticker {
public:
    static constexpr int kInputPriority = 10;

    explicit UISystem(Engine& engine);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    Engine& engine() const { return engine_; }

    void AddRoot(UIRoot* root);
    void RemoveRoot(UIRoot* root);
    const std::vector<UIRoot*>& roots() const { return roots_; }
    // The first active root, or null.
    UIRoot* mainRoot() const { return roots_.empty() ? nullptr : roots_.front(); }

    const FontMetrics& fontMetrics() const { return *metrics_; }
    void SetFontMetrics(std::shared_ptr<const FontMetrics> metrics);

    void Layout();
    // The top-most tap target under a screen point across all roots (later roots on top).
    struct Hit {
        UIRoot* root = nullptr;
        const UIRoot::Entry* entry = nullptr;
        explicit operator bool() const { return entry != nullptr; }
        GameObject* object() const { return entry ? entry->object : nullptr; }
    };
    Hit Raycast(Vec2 screen, const GameObject* exclude = nullptr);

    // Keyboard focus: typed text and editing keys go to this field.
    InputField* focus() const { return focus_.Get(); }
    void SetFocus(InputField* field);

    // Raised when the back key (Escape) is released. Game code may also poll
    // engine.input().GetKeyUp(Key::Escape).
    Event<> backKey;

    // Where a 3D point appears on screen (pixels), for widgets anchored to scene objects.
    // Set by the camera owner; unset, such anchors are not applied.
    std::function<std::optional<Vec2>(Vec3)> worldToScreen;

    // Pixels a pointer must move before a press becomes a drag.
    float dragThreshold = 5.0f;

    // The smallest text, in screen pixels, on any screen: a label's font size is raised to it
    // where its root is scaled down (a portrait phone), and only a label that shrinks to fit
    // goes below it, so text is never cut. 0: fonts keep their design sizes (headless).
    float minTextPixels = 0;

    // The object the last press hit (null when it fell through) and the last pointer position.
    GameObject* lastPressed() const { return lastPressed_.Get(); }
    Vec2 pointerPosition() const { return pointer_; }

    // Toggles register themselves; a group's members switch each other off.
    void AddToggle(Toggle* t);
    void RemoveToggle(Toggle* t);
    std::vector<Toggle*> TogglesInGroup(int group) const;

    unsigned NextAnchorPass() { return ++anchorPass_; }

    // What a component type is to layout, found once per type (dynamic casts are slow).
    struct Roles {
        bool widget = false, panel = false;
    };
    const Roles& RolesOf(const Component& c);

    void Advance(const Clock& clock) override;

private:
    struct Pointer {
        int id = 0;
        bool down = false;
        bool dragging = false;
        Vec2 pressAt, last;
        Handle<GameObject> pressed, dragTarget, hover;
        UIRoot* root = nullptr;
    };
    bool OnInput(const InputEvent& e);
    bool OnPointerDown(const InputEvent& e);
    bool OnPointerMove(const InputEvent& e);
    bool OnPointerUp(const InputEvent& e);
    bool OnKey(const InputEvent& e);
    bool OnScroll(const InputEvent& e);
    // Offers a wheel turn to the handlers under a screen point and then to their parents.
    bool ScrollUnder(Vec2 screen, Vec2 notches);
    void FocusNextField(InputField& from);
    Pointer& PointerFor(int id);
    void UpdateHover(Pointer& p, const InputEvent& e);

    Engine& engine_;
    int handlerId_ = 0;
    std::vector<UIRoot*> roots_;
    std::shared_ptr<const FontMetrics> metrics_;
    Handle<InputField> focus_;
    std::vector<Pointer> pointers_;
    std::vector<Toggle*> toggles_;
    Handle<GameObject> lastPressed_;
    Vec2 pointer_;
    unsigned anchorPass_ = 0;
    std::vector<std::pair<const std::type_info*, Roles>> roles_;
    long layoutFrame_ = -1;
    bool rootsChanged_ = true;
    // Lays out unless this frame's input already sees a current layout.
    void EnsureLayout();
};

}  // namespace engine
