/*
 * Types into an input field the way a player would and checks its text, focus and caret and the
 * two events it raises. The fixture wires a field to a label and a placeholder and records each
 * value from onValueChanged and onEndEdit, so tests can check what was reported as well as what is
 * shown. Typing needs focus, which a tap gives and which Enter or a tap elsewhere takes away.
 */
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using namespace uitest;

class UiInputFieldTest : public ::testing::Test {
  protected:
    UiInputFieldTest() {
        canvas = MakeCanvas(w.world());
        Image* box = MakeImage(canvas, "Name", {540, 960}, {600, 100});
        field = box->Object().AddComponent<InputField>();
        label = MakeRect(&box->Object(), "Text", {300, 50}, {580, 80})->AddComponent<Text>();
        label->raycastTarget = false;
        hint = MakeRect(&box->Object(), "Placeholder", {300, 50}, {580, 80})->AddComponent<Text>();
        hint->text = "Enter a name...";
        field->textComponent = label;
        field->placeholder = hint;
        field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        // A second widget well away from the field, used to take the focus by tapping something
        // that reacts itself.
        MakeButton(canvas, "Elsewhere", {540, 300}, {200, 100}, &elsewhereClicks);
        w.Step();
    }
    HeadlessWorld w;
    GameObject* canvas = nullptr;
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changes, ended;
    int elsewhereClicks = 0;
};

TEST_F(UiInputFieldTest, TapFocusesTypingFillsTheLabelEnterEnds) {
    w.TypeText("ignored");  // not focused yet
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(hint->enabled());
    ASSERT_TRUE(w.Tap("Canvas/Name"));
    EXPECT_TRUE(field->isFocused());
    w.TypeText("Hi ");
    w.TypeText("Привет");
    EXPECT_EQ(field->text(), "Hi Привет");
    EXPECT_EQ(label->text, "Hi Привет");
    EXPECT_FALSE(hint->enabled());
    // The caret counts code points, not bytes: 3 for "Hi " and 6 for the Cyrillic word, whose
    // letters take two bytes each in UTF-8.
    EXPECT_EQ(field->caretPosition(), 9);
    w.PressKey(Key::Backspace);  // one whole code point
    EXPECT_EQ(field->text(), "Hi Приве");
    // Home puts the caret at 0, Delete removes the H, Right steps over the i, and the typed "!"
    // lands between the i and the space.
    w.PressKey(Key::Home);
    w.PressKey(Key::Delete);
    w.PressKey(Key::Right);
    w.TypeText("!");
    EXPECT_EQ(field->text(), "i! Приве");
    // 3 and 6 typed characters, then Backspace, Delete and "!" make 12. Home and Right only move
    // the caret and report nothing.
    EXPECT_EQ(changes.size(), 3u + 6u + 1u + 1u + 1u);  // per typed character and per key
    w.PressKey(Key::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"i! Приве"}));
    w.TypeText("more");
    EXPECT_EQ(field->text(), "i! Приве");
}

TEST_F(UiInputFieldTest, TappingElsewhereEndsEditing) {
    ASSERT_TRUE(w.Tap("Canvas/Name"));
    w.TypeText("Ann");
    ASSERT_TRUE(w.Tap("Canvas/Elsewhere"));
    // The tap that ends the editing is not used up by it: the button under it still clicks.
    EXPECT_EQ(elsewhereClicks, 1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Ann"}));
    ASSERT_TRUE(w.Tap("Canvas/Name"));  // focus again
    EXPECT_TRUE(field->isFocused());
    EXPECT_FALSE(w.TapPoint({10, 10}));  // empty space also takes the focus away
    // The second session typed nothing, yet its end is reported like the first.
    EXPECT_EQ(ended.size(), 2u);
    field->interactable = false;
    // The tap still reaches the field, but a field that is not interactable does not take the
    // focus.
    ASSERT_TRUE(w.Tap("Canvas/Name"));
    EXPECT_FALSE(field->isFocused());
}

// Types each string through the real input path with one rule set per row. A limit of 0 means no
// limit. The integer row keeps a minus only at the start, the decimal row keeps the first dot, and
// the name row drops the leading and doubled spaces, the second apostrophe and the digit, and
// capitalises each word.
TEST_F(UiInputFieldTest, ContentTypesLimitsAndTheValidationHook) {
    struct Case {
        const char* name;
        InputContentType type;
        int32_t limit;
        bool hook;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"standard", InputContentType::Standard, 0, false, "a-1 é", "a-1 é"},
        {"integer", InputContentType::IntegerNumber, 0, false, "-12a-3.4", "-1234"},
        {"decimal", InputContentType::DecimalNumber, 0, false, "1.5.2", "1.52"},
        {"alphanumeric", InputContentType::Alphanumeric, 0, false, "ab_1 é", "ab1"},
        {"name", InputContentType::Name, 0, false, " анна  o'ne'il7", "Анна O'neil"},
        {"limit", InputContentType::Standard, 4, false, "Привет", "Прив"},
        {"hook", InputContentType::IntegerNumber, 0, true, "ab1c", "ABC"},
    };
    for (const Case& c : cases) {
        field->SetTextWithoutNotify("");
        field->contentType = c.type;
        field->characterLimit = c.limit;
        // The same field serves all rows, so a hook left over from an earlier row has to be
        // removed first.
        field->onValidateInput = nullptr;
        if (c.hook)  // replaces the content type: upper-cases letters, refuses digits
            field->onValidateInput = [](const std::string&, int, char32_t ch) -> char32_t {
                // Returning 0 refuses the character; another value is inserted in place of the
                // typed one. So "ab1c" becomes "ABC" even though the row's content type is
                // IntegerNumber.
                if (ch >= '0' && ch <= '9') return 0;
                return (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : ch;
            };
        ASSERT_TRUE(w.Tap("Canvas/Name"));
        w.TypeText(c.typed);
        EXPECT_EQ(field->text(), c.expected) << c.name;
        // Ends the editing, so the next row starts by focusing the field afresh.
        w.PressKey(Key::Enter);
    }
    // Text set from code is cut to the limit too.
    field->characterLimit = 3;
    // The last row's hook is still installed, yet the letters stay lower case: text set from code
    // is cut to the limit but does not go through the hook.
    field->SetText("abcdef");
    EXPECT_EQ(field->text(), "abc");
}

}  // namespace
