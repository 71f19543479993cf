/*
 * Edits a line of UTF-8 text and mirrors it in a label. Typed text enters through Insert and
 * code-set text through SetValue; both use InsertText, which filters by validation and length, and
 * HandleKey handles deletion and caret moves. Changed refreshes the label and then notifies
 * listeners. caret_ counts characters, not bytes, so it is converted with utf8::Offset before
 * value_ is touched. Selection follows the UI system's focus.
 */
#include "engine/widgets/InputField.h"

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/UISystem.h"
#include "engine/widgets/Utf8.h"

namespace engine {

void InputField::Awake() {
    if (!label) label = gameObject().GetComponentInChildren<Label>(true);
    UpdateLabel();
}

void InputField::OnDisable() {
    if (selected_) Select(false);
}

// Judges c against value_ as it stands, including characters just inserted from the same text:
// under Decimal, "1.2.3" becomes "1.23". Control characters are refused in every mode, so line
// breaks and tabs are dropped.
bool InputField::Allowed(char32_t c, std::size_t at) const {
    if (c < 0x20 || c == 0x7F) return false;
    switch (validation) {
        case Validation::None: return true;
        case Validation::Integer: return (c >= '0' && c <= '9') || (c == '-' && at == 0 && value_.find('-') == std::string::npos);
        case Validation::Alphanumeric: return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        case Validation::Decimal: return (c >= '0' && c <= '9') || (c == '.' && value_.find('.') == std::string::npos);
    }
    return false;
}

void InputField::SetValue(std::string v, bool notify) {
    std::string old = std::move(value_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly. The new text is
    // then filtered as if typed into an empty field.
    value_.clear();
    caret_ = 0;
    allSelected_ = false;
    InsertText(v);
    if (value_ != old) Changed(notify);
    else UpdateLabel();
}

void InputField::SetCaret(int c) {
    int n = static_cast<int>(utf8::Count(value_));
    caret_ = c < 0 ? 0 : (c > n ? n : c);
}

void InputField::Select(bool on) {
    UISystem& ui = engine().Service<UISystem>();
    if (on) ui.SetFocus(this);
    else if (ui.focus() == this) ui.SetFocus(nullptr);
    else OnFocusChanged(false);
}

void InputField::OnFocusChanged(bool focused) {
    selected_ = focused;
    allSelected_ = false;
    // The caret goes to the end of the text on gaining focus. The label is refreshed because the
    // hint depends on selected_.
    if (focused) caret_ = static_cast<int>(utf8::Count(value_));
    UpdateLabel();
}

void InputField::Insert(std::string_view text) {
    if (allSelected_) {
        allSelected_ = false;
        std::string old = std::move(value_);
        value_.clear();
        caret_ = 0;
        InsertText(text);
        // Replacing the selection with identical text is not reported as a change.
        if (value_ != old) Changed(true);
        return;
    }
    if (InsertText(text)) Changed(true);
}

// Inserts at the caret and returns whether anything was accepted; notifying is left to the caller.
// For "añb" with the caret at 2, the byte offset is 3, since ñ takes two bytes. Refused characters
// are skipped, while reaching characterLimit ends the loop.
bool InputField::InsertText(std::string_view text) {
    std::size_t count = utf8::Count(value_);
    std::size_t at = utf8::Offset(value_, static_cast<std::size_t>(caret_));
    bool any = false;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = utf8::CharLength(text, i);
        char32_t c = utf8::Decode(text, i, n);
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        if (Allowed(c, static_cast<std::size_t>(caret_))) {
            value_.insert(at, text.substr(i, n));
            at += n;
            ++caret_;
            ++count;
            any = true;
        }
        i += n;
    }
    return any;
}

void InputField::HandleKey(Key k) {
    int n = static_cast<int>(utf8::Count(value_));
    if (k == Key::SelectAll) {
        allSelected_ = n > 0;
        caret_ = n;
        return;
    }
    // Another key only drops the selection and is then handled as usual from the end of the text,
    // so Left puts the caret before the last character.
    if (allSelected_) {
        allSelected_ = false;
        if (k == Key::Backspace || k == Key::Delete) {
            value_.clear();
            caret_ = 0;
            Changed(true);
            return;
        }
    }
    switch (k) {
        case Key::Backspace:
            if (caret_ > 0) {
                // a and b bound one whole character: in "añ" with the caret at 2 they are 1 and 3,
                // so both bytes of ñ go.
                std::size_t a = utf8::Offset(value_, static_cast<std::size_t>(caret_ - 1));
                std::size_t b = utf8::Offset(value_, static_cast<std::size_t>(caret_));
                value_.erase(a, b - a);
                --caret_;
                Changed(true);
            }
            break;
        case Key::Delete:
            if (caret_ < n) {
                std::size_t a = utf8::Offset(value_, static_cast<std::size_t>(caret_));
                std::size_t b = utf8::Offset(value_, static_cast<std::size_t>(caret_ + 1));
                value_.erase(a, b - a);
                Changed(true);
            }
            break;
        case Key::Left: SetCaret(caret_ - 1); break;
        case Key::Right: SetCaret(caret_ + 1); break;
        case Key::Home: SetCaret(0); break;
        case Key::End: SetCaret(n); break;
        case Key::Enter: Submit(); break;
        default: break;
    }
}

void InputField::Submit() {
    // The list is copied because a callback may change it. The focus is given up only after the
    // listeners have run.
    auto calls = onSubmit;
    for (const Callback& c : calls) c();
    submitted.Raise(value_);
    Select(false);
}

std::string InputField::displayText() const {
    if (value_.empty() && !selected_) return defaultText_;
    if (inputType != Type::Password) return value_;
    std::string out;
    // One mask per character rather than per byte, so accented letters do not lengthen the
    // display.
    for (std::size_t i = utf8::Count(value_); i > 0; --i) out += passwordMask;
    return out;
}

void InputField::Changed(bool notify) {
    // The label is refreshed first, so callbacks find it already showing the new text; without
    // notify this is all that happens.
    UpdateLabel();
    if (!notify) return;
    auto calls = onChange;
    for (const Callback& c : calls) c();
    changed.Raise(value_);
}

void InputField::UpdateLabel() {
    Label* l = label.Get();
    if (!l) return;
    l->SetText(displayText());
    // A negative value means the label's alpha has not been read yet. It is read once, before any
    // dimming: at 0.8 with a defaultTextAlpha of 0.5 the hint shows at 0.4, and reading that back
    // would dim the next one to 0.2.
    if (textAlpha_ < 0) textAlpha_ = l->alpha();
    bool hint = value_.empty() && !selected_ && !defaultText_.empty();
    l->SetAlpha(hint ? textAlpha_ * defaultTextAlpha : textAlpha_);
}

}  // namespace engine
