#pragma once
// A one-line text entry. A press focuses it; while focused it takes the typed text
// of each frame (then the keys: Backspace, Delete, Left, Right, Home, End), and
// Enter, a press elsewhere or disabling it ends editing (onEndEdit). The caret is
// a code-point index into the text.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/WeakRef.h"
#include "engine/ui/Event.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

enum class InputContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name };

class InputField : public Selectable {
  public:
    WeakRef<Text> textComponent;   // shows the text
    WeakRef<Graphic> placeholder;  // enabled while the text is empty
    int32_t characterLimit = 0;    // code points; 0: no limit
    // Standard takes everything printable; IntegerNumber digits and a leading '-';
    // DecimalNumber also one '.'; Alphanumeric ASCII letters and digits; Name letters
    // with capitalised words, single spaces and one apostrophe.
    InputContentType contentType = InputContentType::Standard;
    // Replaces the content-type check when set: gets the text, the caret index and
    // the typed code point; returns the code point to insert, or 0 to refuse it.
    std::function<char32_t(const std::string& text, int charIndex, char32_t addedChar)>
        onValidateInput;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return value; }
    // Sets the text (cut to characterLimit), moves the caret to its end, and calls
    // onValueChanged when it changed.
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    bool isFocused() const { return focused; }
    int caretPosition() const { return caret; }
    void SetCaretPosition(int position);

    void ActivateInputField();
    // Ends editing; calls onEndEdit when it was focused.
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDeselect() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // While it is being typed in, every frame (it ends editing when it stops being
    // interactable); otherwise as any selectable.
    IdleUpdate WhenIdle() const override;

  private:
    void Set(std::string text, bool notify);
    void Insert(char32_t c);
    // False when the key ended editing.
    bool HandleKey(Key key);
    char32_t Validate(char32_t c) const;
    void UpdateLabel();
    std::string value;
    int caret = 0;
    bool focused = false;
};

}  // namespace engine
