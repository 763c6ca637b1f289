/*
 * Builds the debug controller and a canvas holding a small badge and a larger console. The badge
 * shows a line number and toggles the console; the console is a grid of buttons, each calling one
 * controller method. The builders hand the controller the widgets it needs through its fields, and
 * everything visible starts hidden.
 */
#include "scenes/common/DebugPanel.h"

#include <functional>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "scenes/common/Widgets.h"
#include "services/DebugController.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;
constexpr float kConsoleX = 40, kConsoleY = 250, kConsoleW = kScreenW - 80;
// Three columns share what the padding and gaps leave: (1000 - 72 - 36) / 3, about 297.3 each. The
// columns start at about 36, 351.3 and 666.7, and the last ends at 964, one padding short of the
// edge.
constexpr float kPad = 36, kButtonH = 96, kGap = 18;
constexpr int kColumns = 3;
constexpr float kButtonW = (kConsoleW - 2 * kPad - (kColumns - 1) * kGap) / kColumns;

// A console button in the grid (row, column from 0), its label in English: the
// console is for the studio, not for players.
Button* AddConsoleButton(GameObject& console, DebugController& debug, const char* name,
                         const char* label, int row, int column,
                         std::function<void(DebugController&)> press) {
    // Rows are 96 + 18 = 114 apart below a 110 title area, so row 5 starts at 680 and ends at 776,
    // inside the console's height of 850.
    Button* b = AddButton(console, name, "UI/button_secondary.png", label, palette::kCream,
                          kPad + static_cast<float>(column) * (kButtonW + kGap),
                          110 + static_cast<float>(row) * (kButtonH + kGap), kButtonW, kButtonH);
    b->Object().Find("Label")->GetComponent<Text>()->fontSize = 30;
    // The wrapper owns the moved callback, so it stays valid for as long as the button keeps its
    // click handler.
    OnClick(b, debug, [press = std::move(press)](DebugController& d) { press(d); });
    return b;
}

// Takes the place of the button in column 0 of the given row, using the same x, y and size formula
// as AddConsoleButton; a change to the grid has to be made in both.
InputField* AddRowField(GameObject& console, int row) {
    GameObject* o = AddBox(console, "Row", kPad, 110 + static_cast<float>(row) * (kButtonH + kGap),
                           kButtonW, kButtonH);
    Image* back = AddImage(*o, "UI/input_field.png");
    GameObject* textObject = AddFill(*o, "Text", 30, 8, 30, 4);
    Text* text =
        AddText(*textObject, "", {36, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Bold});
    // A long number runs on in one line instead of wrapping inside the box.
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    // Has the same insets as the text, so the hint sits exactly where the typed number will
    // appear.
    GameObject* placeholderObject = AddFill(*o, "Placeholder", 30, 8, 30, 4);
    Text* placeholder = AddText(*placeholderObject, "row",
                                {32, palette::kMuted, TextAnchor::MiddleCenter, FontStyle::Italic});
    auto* field = o->AddComponent<InputField>();
    field->targetGraphic = back;
    field->textComponent = text;
    field->placeholder = placeholder;
    field->contentType = InputContentType::IntegerNumber;
    return field;
}

// The button's own label is empty, because two boxes side by side replace it: the fixed tag from
// 14 to 104 and the line number from 110 to 236, within a width of 250. The badge ends at y 214,
// above the console's top at 250, so it stays reachable while the console is open.
void BuildBadge(GameObject& canvas, DebugController& debug) {
    Button* badge =
        AddButton(canvas, "Badge", "UI/rose_badge.png", "", palette::kCream, 20, 150, 250, 64);
    GameObject* tag = AddBox(badge->Object(), "Tag", 14, 0, 90, 64);
    AddText(*tag, "DEBUG", {24, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Bold});
    GameObject* line = AddBox(badge->Object(), "Line", 110, 0, 126, 64);
    debug.currentLineNumberText =
        AddText(*line, "-", {26, palette::kCream, TextAnchor::MiddleRight, FontStyle::Bold});
    OnClick(badge, debug, [](DebugController& d) { d.ToggleConsole(); });
    // The badge is registered in this list, while the console is handed over separately as
    // consolePanel, so the two can be shown independently.
    debug.debugPanel.push_back(&badge->Object());
}

// Children are drawn in the order they are added, so the backing and the frame must come before
// the title and the buttons.
void BuildConsole(GameObject& canvas, DebugController& debug) {
    GameObject* console = AddBox(canvas, "Console", kConsoleX, kConsoleY, kConsoleW, 850);
    // Opaque under the dark frame: the screen behind must not show through the buttons.
    GameObject* back = AddFill(*console, "Back", 24, 24, 24, 24);
    AddImage(*back, "", palette::kBackground);
    GameObject* frame = AddFill(*console, "Frame");
    // The frame is decoration and takes no taps.
    AddImage(*frame, "UI/panel_dark.png")->raycastTarget = false;
    AddPanelEntrance(*console);
    GameObject* title = AddBox(*console, "Title", kPad, 24, kConsoleW - 2 * kPad, 70);
    AddText(*title, "Debug console",
            {44, palette::kPink, TextAnchor::MiddleLeft, FontStyle::Normal, "title"});

    // The amount stands in both the label and the callback, here and in the next two buttons;
    // change them together.
    AddConsoleButton(*console, debug, "Gems", "+100 rubies", 0, 0,
                     [](DebugController& d) { d.ButtonAddGem(100); });
    AddConsoleButton(*console, debug, "Keys", "+10 keys", 0, 1,
                     [](DebugController& d) { d.ButtonAddKey(10); });
    AddConsoleButton(*console, debug, "Coins", "+100 lilacs", 0, 2,
                     [](DebugController& d) { d.ButtonAddCoin(100); });

    // Stored so that the controller can read the row typed here when "Go to row" is pressed.
    debug.debugInputField = AddRowField(*console, 1);
    AddConsoleButton(*console, debug, "GoToRow", "Go to row", 1, 1,
                     [](DebugController& d) { d.ButtonChangeToCommand(); });
    AddConsoleButton(*console, debug, "LastCharacter", "Last figure row", 1, 2,
                     [](DebugController& d) { d.ButtonJumpToLast(); });

    AddConsoleButton(*console, debug, "Reminder", "Push reminder", 2, 0,
                     [](DebugController& d) { d.ButtonPushNotification(); });
    AddConsoleButton(*console, debug, "AllMail", "Show all mail", 2, 1,
                     [](DebugController& d) { d.ButtonShowAllMail(); });
    AddConsoleButton(*console, debug, "TouchEffects", "Reset effects", 2, 2,
                     [](DebugController& d) { d.ButtonResetTouchEffect(); });
    AddConsoleButton(*console, debug, "Purchases", "Clear purchases", 3, 0,
                     [](DebugController& d) { d.ButtonClearIAPPurchase(); });
    AddConsoleButton(*console, debug, "Missions", "Reset missions", 3, 1,
                     [](DebugController& d) { d.ButtonClearDailyMission(); });
    AddConsoleButton(*console, debug, "Membership", "Reset member", 3, 2,
                     [](DebugController& d) { d.ButtonResetMembership(); });
    AddConsoleButton(*console, debug, "AdInspector", "Ad inspector", 4, 0,
                     [](DebugController& d) { d.ButtonAdInspector(); });
    // Shown when the auto-dialogue button is asked for too.
    GameObject* automatic = AddBox(*console, "Auto", 0, 0, kConsoleW, 850);
    // The group starts at 0, 0 and is as large as the console, so the grid positions work
    // unchanged inside it. Switching the group on or off takes both buttons with it.
    AddConsoleButton(*automatic, debug, "On", "Auto read on", 4, 1,
                     [](DebugController& d) { d.ButtonAutoDIalogue(true); });
    AddConsoleButton(*automatic, debug, "Off", "Auto read off", 4, 2,
                     [](DebugController& d) { d.ButtonAutoDIalogue(false); });
    debug.autoStoryButton = automatic;
    // Calls the same toggle as the badge. Its name is in kBackButtonNames, so the Escape key can
    // press it too; renaming it would end that.
    AddConsoleButton(*console, debug, "Close", "Close", 5, 2,
                     [](DebugController& d) { d.ToggleConsole(); });
    debug.consolePanel = console;
    console->SetActive(false);
}

}  // namespace

// The controller and the canvas are siblings under root, so hiding the widgets does not deactivate
// the controller's object. The hiding loop has to follow BuildBadge, which fills the list it goes
// through; BuildConsole hides the console itself.
void BuildDebugPanel(GameObject& root) {
    auto* debug = root.AddChild("DebugController")->AddComponent<DebugController>();
    GameObject* canvas = root.AddChild("DebugCanvas");
    canvas->AddComponent<Canvas>()->sortingOrder = kDebugCanvasSortingOrder;
    EnsureRectTransform(*canvas).Stretch();
    BuildBadge(*canvas, *debug);
    BuildConsole(*canvas, *debug);
    // Hidden until the controller starts and knows the mode.
    for (GameObject* o : debug->debugPanel) o->SetActive(false);
}

}  // namespace scenes
