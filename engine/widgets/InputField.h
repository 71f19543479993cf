#pragma once
// A one-line text entry. A press on it takes the keyboard focus; typed text is inserted at the
// caret up to the character limit; Backspace, Delete, Left, Right, Home and End edit; Enter
// submits and gives the focus up; Select All marks the whole text, which the next typed text,
// Backspace or Delete replaces. Its label shows the text (masked for passwords), or the
// default text while it is empty and not focused. Lengths count characters, not bytes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/PointerHandler.h"

namespace engine {

class Label;

class InputField : public Component, public PointerHandler {
public:
    enum class Type { Standard, Password };
    // Decimal: digits and at most one point (a dose, a volume).
    enum class Validation { None, Integer, Alphanumeric, Decimal };

    Handle<Label> label;  // found among the children when not set
    Type inputType = Type::Standard;
    Validation validation = Validation::None;
    int characterLimit = 0;  // 0: none
    std::string passwordMask = "*";
    // The default text shows at this share of the label's alpha, so a hint never reads as typed text.
    float defaultTextAlpha = 0.5f;

    std::vector<Callback> onSubmit, onChange;
    Event<const std::string&> submitted, changed;

    // Shown while the field is empty and not focused.
    const std::string& defaultText() const { return defaultText_; }
    void SetDefaultText(std::string t) {
        defaultText_ = std::move(t);
        UpdateLabel();
    }

    const std::string& value() const { return value_; }
    // Validated and cut to the limit; moves the caret to the end.
    void SetValue(std::string v, bool notify = true);
    int caret() const { return caret_; }
    void SetCaret(int c);

    bool isSelected() const { return selected_; }
    // The whole text is marked (Select All) and not yet replaced or unmarked.
    bool allSelected() const { return allSelected_; }
    void Select(bool on);
    void Insert(std::string_view text);
    void HandleKey(Key k);
    void Submit();
    // What the label shows now.
    std::string displayText() const;

    // From the UI system when the keyboard focus comes or goes.
    void OnFocusChanged(bool focused);

    int HandlerOrder() const override { return -10; }

protected:
    void Awake() override;
    void Start() override { UpdateLabel(); }
    void OnDisable() override;

private:
    bool Allowed(char32_t c, std::size_t at) const;
    bool InsertText(std::string_view text);
    void Changed(bool notify);
    void UpdateLabel();

    std::string defaultText_;
    std::string value_;
    float textAlpha_ = -1;  // the label's own alpha, taken the first time it is shown
    int caret_ = 0;
    bool selected_ = false;
    bool allSelected_ = false;
};

}  // namespace engine
