#pragma once
// Builds the parts of a panel template (or any UI tree): objects, sprites, labels, captions,
// buttons, text inputs, windows over a dimmed screen, and the anchors that tie them together.
// Every panel is made with it, so every sprite follows one slicing rule (`DrawnSliced`).
// Layout is for the 1280 x 720 design; a panel root carries a ScreenFrame that parts tied to a
// screen edge anchor to.
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/scene/Callback.h"
#include "engine/widgets/Atlas.h"
#include "engine/widgets/Label.h"

namespace engine {
class Button;
class Engine;
class GameObject;
class InputField;
class Sprite;
class Widget;
}  // namespace engine

namespace ward {

class ScreenFrame;

// The slicing rule: a sprite is drawn sliced when its atlas entry has a border on any side, so
// corners and end caps keep their size however large the sprite is drawn; pictures without
// borders, and sprites from no atlas, stretch whole.
bool DrawnSliced(const engine::Atlas::SpriteData* sprite);

// Dark ink for text on the light paper of windows, folders, rows and input fields.
inline constexpr engine::Color kPaperInk{0.09f, 0.2f, 0.25f, 1};

// How a panel's labels, captions and inputs look unless a call says otherwise.
struct PanelStyle {
    // Labels in dark ink (white captions stay white), as on the menu's and records' windows.
    static PanelStyle OnPaper(engine::Label::Alignment alignment = engine::Label::Alignment::Center) {
        PanelStyle style;
        style.textColor = kPaperInk;
        style.alignment = alignment;
        return style;
    }


    std::optional<engine::Color> textColor;  // unset: the label's own (white)
    engine::Label::Alignment alignment = engine::Label::Alignment::Left;
    std::optional<engine::Label::Overflow> overflow;  // unset: the label's own
    // Button captions: a label the button's size less `captionInset`.
    int captionFontSize = 28;
    engine::Label::Alignment captionAlignment = engine::Label::Alignment::Center;
    engine::Vec2 captionInset{16, 8};
    std::optional<engine::Color> captionColor = engine::Color::White();
    // Text inputs: the typed text, left aligned, the field's size less `inputInset`.
    int inputFontSize = 28;
    engine::Vec2 inputInset{28, 16};
    int inputCharacterLimit = 100;
};

class PanelBuilder {
public:
    using Style = PanelStyle;
    // Which of the builder's two atlases a sprite comes from: the panel's main one, or the
    // panel kind's own pictures.
    enum class Art { Main, Own };

    // Parts without a parent go under `root`.
    PanelBuilder(engine::GameObject& root, std::shared_ptr<const engine::Atlas> atlas,
                 std::shared_ptr<const engine::Atlas> own = nullptr, Style style = {});

    engine::Engine& engine() const;
    engine::GameObject& root() const { return root_; }
    const Style& style() const { return style_; }

    // Makes `object` a panel root: a clipping-free panel at `depth` with a ScreenFrame.
    static ScreenFrame* MakePanel(engine::GameObject& object, int depth);
    // A new object made a panel root.
    engine::GameObject* Page(const std::string& name, engine::GameObject* parent, int depth);

    engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr, engine::Vec2 at = {0, 0});
    // A sprite on a new object; an empty sprite name leaves the picture unset.
    engine::Sprite* AddSprite(const std::string& name, const std::string& sprite, engine::Vec2 size, int depth,
                              engine::GameObject* parent = nullptr, engine::Vec2 at = {0, 0}, Art art = Art::Main);
    // A sprite on an existing object (the root of a row template, say).
    engine::Sprite* SpriteOn(engine::GameObject& object, const std::string& sprite, engine::Vec2 size, int depth,
                             Art art = Art::Main);
    // A sprite with no atlas, for a picture set later (from the scene atlas).
    engine::Sprite* Picture(const std::string& name, engine::Vec2 size, int depth, engine::GameObject* parent,
                            engine::Vec2 at = {0, 0});
    // A label in the panel's style; `alignment` when given replaces the style's, and a zero
    // `size` keeps the label's own (for a label anchored afterwards).
    engine::Label* AddLabel(const std::string& name, const std::string& text, int fontSize, int depth,
                            engine::GameObject* parent, engine::Vec2 at = {0, 0}, engine::Vec2 size = {0, 0},
                            std::optional<engine::Label::Alignment> alignment = {});
    // A label named "Label" anchored to fill `widget` less `margin`, one depth above it.
    engine::Label* Caption(engine::Widget* widget, const std::string& text, int fontSize, float margin = 8,
                           engine::Label::Alignment alignment = engine::Label::Alignment::Center);
    // Makes `widget` a button; an empty callback adds no action.
    static engine::Button* Clickable(engine::Widget* widget, engine::Callback onClick);
    // A sprite button with the style's caption (none when `caption` is empty).
    engine::Button* AddButton(const std::string& name, const std::string& caption, engine::Vec2 size, int depth,
                              engine::GameObject* parent, engine::Vec2 at, engine::Callback onClick,
                              const std::string& sprite = "button_wide", Art art = Art::Main);
    // A text field on the sprite "input_field", with `hint` shown while it is empty.
    engine::InputField* AddInput(const std::string& name, const std::string& hint, engine::Vec2 size, int depth,
                                 engine::GameObject* parent, engine::Vec2 at, Art art = Art::Own);
    // A dimmed screen that takes the taps meant for what lies under it; anchored to fill
    // `frame` when one is given.
    engine::Sprite* Blocker(engine::GameObject* parent, engine::GameObject* frame, float alpha = 0.55f, int depth = 0,
                            const std::string& name = "Blocker");
    // A centred window that takes taps, over a blocker filling `dimFrame` when one is given.
    engine::Sprite* Window(engine::GameObject* parent, engine::Vec2 size, engine::GameObject* dimFrame);

    // Edges as (relative, absolute) pairs on a target, the way anchors are written.
    struct Edge {
        float relative, absolute;
    };
    static void Anchor(engine::Widget* widget, engine::GameObject* target, Edge left, Edge bottom, Edge right, Edge top);
    static void Fill(engine::Widget* widget, engine::GameObject* target, float margin);
    // Fixed size, one horizontal and one vertical edge pinned.
    static void Pin(engine::Widget* widget, engine::GameObject* target, bool right, float x, bool top, float y);

private:
    const std::shared_ptr<const engine::Atlas>& AtlasFor(Art art) const { return art == Art::Own ? own_ : atlas_; }

    engine::GameObject& root_;
    std::shared_ptr<const engine::Atlas> atlas_, own_;
    Style style_;
};

}  // namespace ward
