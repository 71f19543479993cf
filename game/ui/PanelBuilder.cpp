/*
 * Assembles UI trees in code from a few basic steps. Object makes and places each new node,
 * SpriteOn applies the atlas choice and the slicing rule, and AddLabel applies the style; buttons,
 * inputs and windows are combinations of these. Labels on a sprite sit one depth above it, so they
 * draw over it. The builder keeps only its root, atlases and style, while the anchor helpers are
 * static and work on whatever widget they are given.
 */
#include "game/ui/PanelBuilder.h"

#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Sprite.h"
#include "game/ui/ScreenFrame.h"

namespace ward {

using engine::GameObject;
using engine::Vec2;

bool DrawnSliced(const engine::Atlas::SpriteData* sprite) {
    return sprite && (sprite->borderLeft > 0 || sprite->borderBottom > 0 || sprite->borderRight > 0 || sprite->borderTop > 0);
}

// The root is held by reference and must outlive the builder; the atlases are shared.
PanelBuilder::PanelBuilder(GameObject& root, std::shared_ptr<const engine::Atlas> atlas,
                           std::shared_ptr<const engine::Atlas> own, Style style)
    : root_(root), atlas_(std::move(atlas)), own_(std::move(own)), style_(style) {}

engine::Engine& PanelBuilder::engine() const { return root_.engine(); }

ScreenFrame* PanelBuilder::MakePanel(GameObject& object, int depth) {
    object.AddComponent<engine::Panel>()->SetDepth(depth);
    auto* frame = object.AddComponent<ScreenFrame>();
    frame->SetSize(1280, 720);
    return frame;
}

GameObject* PanelBuilder::Page(const std::string& name, GameObject* parent, int depth) {
    GameObject* o = Object(name, parent);
    MakePanel(*o, depth);
    return o;
}

// The position is local to the parent, so parts move along with it.
GameObject* PanelBuilder::Object(const std::string& name, GameObject* parent, Vec2 at) {
    GameObject* o = engine().CreateObject(name, parent ? parent : &root_);
    o->transform().SetLocalPosition({at.x, at.y, 0});
    return o;
}

engine::Sprite* PanelBuilder::SpriteOn(GameObject& object, const std::string& sprite, Vec2 size, int depth, Art art) {
    auto* s = object.AddComponent<engine::Sprite>();
    s->SetAtlas(AtlasFor(art));
    if (!sprite.empty()) s->SetSpriteName(sprite);
    s->SetSize(size.x, size.y);
    s->SetDepth(depth);
    // Must follow the atlas and the name, which decide the sprite data being tested.
    if (DrawnSliced(s->spriteData())) s->SetType(engine::Sprite::Type::Sliced);
    return s;
}

engine::Sprite* PanelBuilder::AddSprite(const std::string& name, const std::string& sprite, Vec2 size, int depth,
                                        GameObject* parent, Vec2 at, Art art) {
    return SpriteOn(*Object(name, parent, at), sprite, size, depth, art);
}

// Does not go through SpriteOn, so no slicing rule is applied: there is no atlas entry to judge
// yet.
engine::Sprite* PanelBuilder::Picture(const std::string& name, Vec2 size, int depth, GameObject* parent, Vec2 at) {
    auto* s = Object(name, parent, at)->AddComponent<engine::Sprite>();
    s->SetSize(size.x, size.y);
    s->SetDepth(depth);
    return s;
}

engine::Label* PanelBuilder::AddLabel(const std::string& name, const std::string& text, int fontSize, int depth,
                                      GameObject* parent, Vec2 at, Vec2 size,
                                      std::optional<engine::Label::Alignment> alignment) {
    auto* l = Object(name, parent, at)->AddComponent<engine::Label>();
    // Only a size of zero both ways counts as not given; 200 by 0 would still be set.
    if (size.x != 0 || size.y != 0) l->SetSize(size.x, size.y);
    l->SetFontSize(fontSize);
    l->SetText(text);
    l->SetDepth(depth);
    l->SetAlignment(alignment.value_or(style_.alignment));
    if (style_.textColor) l->SetColor(*style_.textColor);
    if (style_.overflow) l->SetOverflow(*style_.overflow);
    return l;
}

// The text colour is the style's textColor, not captionColor: under OnPaper a Caption is dark
// while an AddButton caption is white. No size is passed because the anchors set it.
engine::Label* PanelBuilder::Caption(engine::Widget* widget, const std::string& text, int fontSize, float margin,
                                     engine::Label::Alignment alignment) {
    engine::Label* l = AddLabel("Label", text, fontSize, widget->depth() + 1, &widget->gameObject(), {0, 0}, {}, alignment);
    Fill(l, &widget->gameObject(), margin);
    return l;
}

engine::Button* PanelBuilder::Clickable(engine::Widget* widget, engine::Callback onClick) {
    auto* b = widget->gameObject().AddComponent<engine::Button>();
    if (onClick) b->AddOnClick(std::move(onClick));
    return b;
}

engine::Button* PanelBuilder::AddButton(const std::string& name, const std::string& caption, Vec2 size, int depth,
                                        GameObject* parent, Vec2 at, engine::Callback onClick, const std::string& sprite,
                                        Art art) {
    engine::Sprite* s = AddSprite(name, sprite, size, depth, parent, at, art);
    engine::Button* b = Clickable(s, std::move(onClick));
    if (!caption.empty()) {
        // With the default inset of 16 by 8, a 300 by 80 button gets a 284 by 72 caption.
        Vec2 inner{size.x - style_.captionInset.x, size.y - style_.captionInset.y};
        engine::Label* l = AddLabel("Label", caption, style_.captionFontSize, depth + 1, &s->gameObject(), {0, 0}, inner,
                                    style_.captionAlignment);
        // Has to come after AddLabel, which has already applied the style's textColor.
        if (style_.captionColor) l->SetColor(*style_.captionColor);
    }
    return b;
}

engine::InputField* PanelBuilder::AddInput(const std::string& name, const std::string& hint, Vec2 size, int depth,
                                           GameObject* parent, Vec2 at, Art art) {
    engine::Sprite* back = AddSprite(name, "input_field", size, depth, parent, at, art);
    // With the default inset of 28 by 16, a 400 by 60 field leaves 372 by 44 for the typed text.
    Vec2 inner{size.x - style_.inputInset.x, size.y - style_.inputInset.y};
    engine::Label* text = AddLabel("Text", "", style_.inputFontSize, depth + 1, &back->gameObject(), {0, 0}, inner,
                                   engine::Label::Alignment::Left);
    auto* input = back->gameObject().AddComponent<engine::InputField>();
    input->label = text;
    input->characterLimit = style_.inputCharacterLimit;
    input->SetDefaultText(hint);
    return input;
}

engine::Sprite* PanelBuilder::Blocker(GameObject* parent, GameObject* frame, float alpha, int depth, const std::string& name) {
    engine::Sprite* s = AddSprite(name, "panel_dim", {1280, 720}, depth, parent);
    s->SetColor(engine::Color{0, 0, 0, alpha});
    s->raycastTarget = true;
    // Zero offsets tie all four edges to the frame, so the dimming follows its size; without a
    // frame it stays at 1280 by 720.
    if (frame) s->SetAnchor(frame, 0, 0, 0, 0);
    return s;
}

// The blocker is made at its default depth 0 and the window at 1, so the window's contents belong
// at 2 or higher.
engine::Sprite* PanelBuilder::Window(GameObject* parent, Vec2 size, GameObject* dimFrame) {
    if (dimFrame) Blocker(parent, dimFrame);
    engine::Sprite* w = AddSprite("Window", "panel_popup", size, 1, parent);
    // Taps on bare parts of the window stop here and do not reach what lies below.
    w->raycastTarget = true;
    return w;
}

// A relative value of 0 is the target's left or bottom and 1 its right or top; the absolute part
// is added to it. Left {0, 10} and right {1, -10} leave 10 units free on both sides.
void PanelBuilder::Anchor(engine::Widget* widget, GameObject* target, Edge left, Edge bottom, Edge right, Edge top) {
    widget->SetLeftAnchor(target, left.relative, left.absolute);
    widget->SetBottomAnchor(target, bottom.relative, bottom.absolute);
    widget->SetRightAnchor(target, right.relative, right.absolute);
    widget->SetTopAnchor(target, top.relative, top.absolute);
}

// Right and top are negated because offsets count rightwards and upwards. A margin of 8 in a 300
// by 100 target gives 284 by 84.
void PanelBuilder::Fill(engine::Widget* widget, GameObject* target, float margin) {
    widget->SetAnchor(target, margin, margin, -margin, -margin);
}

// The opposite edges are left alone, which is what keeps the size. Offsets are signed: with
// `right` set, an x of -20 puts the edge 20 inside the target, while 20 would put it outside.
void PanelBuilder::Pin(engine::Widget* widget, GameObject* target, bool right, float x, bool top, float y) {
    if (right) widget->SetRightAnchor(target, 1, x);
    else widget->SetLeftAnchor(target, 0, x);
    if (top) widget->SetTopAnchor(target, 1, y);
    else widget->SetBottomAnchor(target, 0, y);
}

}  // namespace ward
