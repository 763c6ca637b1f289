/*
 * Builds the name prompt and connects it to a PlayerNameManager, which receives the input field,
 * its placeholder and the panel to show. The fixed texts are created empty with a LanguageDisplay
 * beside them that carries the key of the wording. The two buttons call the manager through a weak
 * reference, so a tap after the manager is gone does nothing. The panel is left hidden.
 */
#include "scenes/gameplay/NamePrompt.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "scenes/common/Widgets.h"
#include "story/LanguageDisplay.h"
#include "story/PlayerNameManager.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;
constexpr float kScreenH = 1920;
constexpr float kCardW = kScreenW - 120;
constexpr float kCardH = 760;
constexpr float kPad = 80;

void Localise(Text* text, std::string key) {
    text->Object().AddComponent<LanguageDisplay>()->queryKey = std::move(key);
}

InputField* BuildField(GameObject& card, PlayerNameManager& names) {
    // The field is 960 - 2 * 80 = 800 wide, in line with the title above and the button row below.
    GameObject* o = AddBox(card, "Field", kPad, 300, kCardW - 2 * kPad, 120);
    Image* back = AddImage(*o, "UI/input_field.png");
    GameObject* textObject = AddFill(*o, "Text", 40, 10, 40, 6);
    Text* text =
        AddText(*textObject, "", {46, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Bold});
    // A name too long for the field stays on one line instead of wrapping out of the 120-unit box.
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    // Has the same insets as the typed text, so the hint stands exactly where the name will
    // appear.
    GameObject* placeholderObject = AddFill(*o, "Placeholder", 40, 10, 40, 6);
    Text* placeholder = AddText(*placeholderObject, "",
                                {40, palette::kMuted, TextAnchor::MiddleCenter, FontStyle::Italic});
    auto* field = o->AddComponent<InputField>();
    field->targetGraphic = back;
    field->textComponent = text;
    field->placeholder = placeholder;
    // Names are taken as typed (no forced capitals), so "JoAnne" stays "JoAnne".
    field->contentType = InputContentType::Standard;
    names.playerNameInputField = field;
    names.playerNameInputFieldPlaceHolder = placeholder;
    return field;
}

}  // namespace

void BuildNamePrompt(GameObject& canvas, PlayerNameManager& names) {
    GameObject* modal = AddFill(canvas, "NamePrompt");
    // The dimming image covers the screen and takes raycasts, so nothing beneath the prompt can be
    // tapped while it is open.
    AddImage(*modal, "", Color::FromHex(0x120A1C, 0.72f));
    GameObject* card = AddBox(*modal, "Card", 60, (kScreenH - kCardH) / 2 - 120, kCardW, kCardH);
    AddImage(*card, "UI/chapter_end_frame.png");

    GameObject* heart = AddBox(*card, "Heart", (kCardW - 96) / 2, 70, 96, 96);
    AddImage(*heart, "UI/Icons/heart.png", palette::kRose)->raycastTarget = false;
    GameObject* title = AddBox(*card, "Title", kPad, 170, kCardW - 2 * kPad, 100);
    Localise(AddText(*title, "",
                     {60, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Normal, "title"}),
             "Gameplay_EnterName_Title");

    BuildField(*card, names);

    WeakRef<PlayerNameManager> manager(&names);
    const float buttonY = 480;
    const float gap = 30;
    const float randomW = 300;
    Button* random = AddButton(*card, "Random", "UI/button_secondary.png", "", palette::kCream,
                               kPad, buttonY, randomW, 124);
    // AddButton has to supply a child called "Label" with a Text on it; the result is used without
    // a check.
    Localise(random->Object().Find("Label")->GetComponent<Text>(), "Gameplay_EnterName_Random");
    random->onClick.AddListener([manager] {
        if (manager) manager->ButtonRandomizeName();
    });
    // Confirm takes what Random leaves of the row: it starts at 80 + 300 + 30 = 410 and is 470
    // wide, ending at 880, the card's right padding.
    Button* confirm =
        AddButton(*card, "Confirm", "UI/button_primary.png", "", palette::kCream,
                  kPad + randomW + gap, buttonY, kCardW - 2 * kPad - randomW - gap, 124);
    Localise(confirm->Object().Find("Label")->GetComponent<Text>(), "Common_Confirm");
    confirm->onClick.AddListener([manager] {
        if (manager) manager->ButtonConfirmName();
    });

    names.enterNamePanel = modal;
    modal->SetActive(false);
}

}  // namespace scenes
