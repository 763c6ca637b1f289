/*
 * Edits one string through typed characters and keys, with the caret counted in code points and
 * converted to a byte offset for each edit. While focused, Update feeds the frame's typed text
 * through Insert, which applies the limit and the validation, and then hands key presses to
 * HandleKey. An edit changes value and caret first, refreshes the label next and fires
 * onValueChanged last, so handlers see the finished state. Set follows the same order for text
 * given by code, but applies just the limit, not the content rules.
 */
#include "engine/ui/InputField.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

// Gives 0 at the start of the text, which matches no character Validate compares against.
char32_t CharBefore(const std::string& text, int index) {
    if (index <= 0) return 0;
    return Utf8Decode(text, Utf8Offset(text, static_cast<size_t>(index - 1)));
}

char32_t CharAt(const std::string& text, int index) {
    size_t offset = Utf8Offset(text, static_cast<size_t>(index));
    return offset < text.size() ? Utf8Decode(text, offset) : 0;
}

}  // namespace

void InputField::Set(std::string text, bool notify) {
    // The limit counts code points while resize takes bytes, hence the conversion through
    // Utf8Offset.
    if (characterLimit > 0 && Utf8Count(text) > static_cast<size_t>(characterLimit))
        text.resize(Utf8Offset(text, static_cast<size_t>(characterLimit)));
    // Must be compared before the move below, which leaves text unspecified.
    bool changed = text != value;
    value = std::move(text);
    caret = static_cast<int>(Utf8Count(value));
    UpdateLabel();
    if (changed && notify) onValueChanged.Invoke(value);
}

void InputField::SetCaretPosition(int position) {
    caret = std::clamp(position, 0, static_cast<int>(Utf8Count(value)));
}

void InputField::ActivateInputField() {
    // A press on a field that is already focused stops here, so it does not move the caret to the
    // end.
    if (focused || !IsActiveAndEnabled() || !IsInteractable()) return;
    focused = true;
    caret = static_cast<int>(Utf8Count(value));
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared before the event, so a handler that calls DeactivateInputField again returns at once
    // instead of firing onEndEdit twice.
    focused = false;
    onEndEdit.Invoke(value);
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const Input* input = GetWorld().services.input;
    if (!input) return;
    const std::string& typed = input->TypedText();
    for (size_t i = 0; i < typed.size(); i += Utf8CharLength(typed, i))
        Insert(Utf8Decode(typed, i));
    // Enter makes HandleKey return false, and the frame's remaining keys are then dropped.
    for (const KeyInput& k : input->FrameKeys())
        if (k.phase == KeyPhase::Down && !HandleKey(k.key)) return;
}

IdleUpdate InputField::WhenIdle() const {
    return focused ? IdleUpdate::Act : Selectable::WhenIdle();
}

void InputField::Insert(char32_t c) {
    if (c < 0x20 || c == 0x7F) return;  // control characters come as keys
    // Checked before validation, so a full field does not call onValidateInput.
    if (characterLimit > 0 && Utf8Count(value) >= static_cast<size_t>(characterLimit)) return;
    // The result may differ from the typed character, as when Name changes its case; what comes
    // back is inserted without another check.
    c = onValidateInput ? onValidateInput(value, caret, c) : Validate(c);
    if (c == 0) return;
    std::string bytes;
    Utf8Append(bytes, c);
    value.insert(Utf8Offset(value, static_cast<size_t>(caret)), bytes);
    caret += 1;
    UpdateLabel();
    onValueChanged.Invoke(value);
}

bool InputField::HandleKey(Key key) {
    int length = static_cast<int>(Utf8Count(value));
    switch (key) {
        case Key::Backspace:
        case Key::Delete: {
            // Both keys erase the code point at this index. In "abc" with the caret at 2,
            // Backspace removes "b" and leaves the caret at 1, while Delete removes "c" and leaves
            // it at 2. Backspace at the start gives -1 and Delete at the end gives length, and
            // both do nothing.
            int at = key == Key::Backspace ? caret - 1 : caret;
            if (at < 0 || at >= length) return true;
            size_t begin = Utf8Offset(value, static_cast<size_t>(at));
            value.erase(begin, Utf8CharLength(value, begin));
            caret = at;
            UpdateLabel();
            onValueChanged.Invoke(value);
            return true;
        }
        case Key::Left:
            caret = std::max(0, caret - 1);
            return true;
        case Key::Right:
            caret = std::min(length, caret + 1);
            return true;
        case Key::Home:
            caret = 0;
            return true;
        case Key::End:
            caret = length;
            return true;
        case Key::Enter:
            DeactivateInputField();
            return false;
        default:
            return true;
    }
}

char32_t InputField::Validate(char32_t c) const {
    char32_t before = CharBefore(value, caret);
    switch (contentType) {
        case InputContentType::Standard:
            return c;
        case InputContentType::IntegerNumber:
        case InputContentType::DecimalNumber: {
            // With the caret in front of an existing minus a digit is refused, so "-5" cannot
            // become "3-5".
            if (IsDigit(c)) return (caret == 0 && value.starts_with('-')) ? 0 : c;
            bool hasMinus = value.find('-') != std::string::npos;
            if (c == '-') return (caret == 0 && !hasMinus) ? c : 0;
            bool decimal = contentType == InputContentType::DecimalNumber;
            if (decimal && c == '.' && value.find('.') == std::string::npos) return c;
            return 0;
        }
        case InputContentType::Alphanumeric:
            return (IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) ? c : 0;
        case InputContentType::Name: {
            char32_t after = CharAt(value, caret);
            auto cp = static_cast<UChar32>(c);
            if (u_isalpha(cp)) {
                // Letters are capitalised at a word start and lowered elsewhere, except right
                // after an apostrophe, where the typed case stays: "o'B" becomes "O'B".
                bool wordStart = caret == 0 || before == ' ';
                if (wordStart) return static_cast<char32_t>(u_toupper(cp));
                if (before != '\'') return static_cast<char32_t>(u_tolower(cp));
                return c;
            }
            if (c == '\'')
                return (caret > 0 && before != ' ' && before != '\'' && after != '\'' &&
                        value.find('\'') == std::string::npos)
                           ? c
                           : 0;
            // Both neighbours are checked because the caret may be inside the text, where a space
            // could otherwise double an existing one or touch the apostrophe.
            if (c == ' ')
                return (caret > 0 && before != ' ' && before != '\'' && after != ' ' &&
                        after != '\'')
                           ? c
                           : 0;
            return 0;
        }
    }
    return c;
}

// Either reference may be empty, and that part is then skipped.
void InputField::UpdateLabel() {
    if (Text* label = textComponent.Get()) label->text = value;
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(value.empty());
}

}  // namespace engine
