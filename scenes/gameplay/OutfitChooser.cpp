#include "scenes/gameplay/OutfitChooser.h"

#include "characters/PlayerChooseOutfitManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/common/Widgets.h"
#include "story/LanguageDisplay.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;
constexpr float kScreenH = 1920;
constexpr float kCardH = 420;
constexpr float kCardY = kScreenH - kCardH - 40;
// The preview stands on the card's top edge and fills the screen above it up to the
// heading: 1500-unit figures at 0.8 are 1200 tall.
constexpr float kPreviewScale = 0.8f;
constexpr float kArrow = 150;

Button* AddArrow(GameObject& panel, std::string name, std::string label, float x,
                 WeakRef<PlayerChooseOutfitManager> manager, bool next) {
    Button* arrow = AddButton(panel, std::move(name), "UI/button_round.png", std::move(label),
                              palette::kRose, x, kCardY - 700, kArrow, kArrow);
    if (Text* text = arrow->Object().Find("Label")->GetComponent<Text>()) text->fontSize = 72;
    arrow->onClick.AddListener([manager, next] {
        if (manager) manager->ButtonChangeOutfit(next);
    });
    return arrow;
}

void BuildCard(GameObject& panel, PlayerChooseOutfitManager& chooser) {
    const float w = kScreenW - 120;
    GameObject* card = AddBox(panel, "Card", 60, kCardY, w, kCardH);
    AddImage(*card, "UI/chapter_end_frame.png");

    GameObject* hanger = AddBox(*card, "Hanger", 70, 60, 80, 80);
    AddImage(*hanger, "UI/Icons/hanger.png", palette::kRose)->raycastTarget = false;
    GameObject* name = AddBox(*card, "Name", 170, 50, w - 470, 100);
    chooser.optionNameText = AddText(
        *name, "", {54, palette::kPlum, TextAnchor::MiddleLeft, FontStyle::Normal, "title"});
    GameObject* index = AddBox(*card, "Index", 170, 140, 300, 60);
    chooser.outfitIndexText = AddText(*index, "", {36, palette::kMuted, TextAnchor::MiddleLeft});

    // The price badge: a gold pill with the ruby and the price to pay now.
    GameObject* price = AddBox(*card, "Price", w - 290, 60, 220, 100);
    AddImage(*price, "UI/button_premium.png");
    GameObject* ruby = AddBox(*price, "Ruby", 24, 20, 60, 60);
    AddImage(*ruby, "UI/Icons/ruby.png")->raycastTarget = false;
    GameObject* cost = AddBox(*price, "Text", 90, 0, 110, 100);
    chooser.costText =
        AddText(*cost, "", {46, palette::kGoldText, TextAnchor::MiddleCenter, FontStyle::Bold});
    chooser.costLabelObj = price;
    price->SetActive(false);

    WeakRef<PlayerChooseOutfitManager> manager(&chooser);
    Button* confirm = AddButton(*card, "Confirm", "UI/button_primary.png", "", palette::kCream,
                                (w - 560) / 2, 240, 560, 124);
    Text* label = confirm->Object().Find("Label")->GetComponent<Text>();
    label->Object().AddComponent<LanguageDisplay>()->queryKey = "Common_Confirm";
    confirm->onClick.AddListener([manager] {
        if (manager) manager->ButtonConfirmOutfit();
    });
}

}  // namespace

void BuildOutfitChooser(GameObject& canvas, PlayerChooseOutfitManager& chooser) {
    // Full screen and taking every tap: nothing under it is pressed while choosing.
    GameObject* panel = AddFill(canvas, "OutfitChooser");
    AddImage(*panel, "", Color::FromHex(0x120A1C, 0.55f));

    // A point just above the card's top edge, in the middle (y counts up from the bottom); the
    // figure hangs from its feet.
    GameObject* preview = panel->AddChild("Preview");
    RectTransform& anchor = EnsureRectTransform(*preview);
    anchor.Place({0.5f, 0}, {0, kScreenH - kCardY + 20}, {0, 0});
    anchor.pivot = {0.5f, 0};
    anchor.localScale = {kPreviewScale, kPreviewScale};
    chooser.playerSpineSpawnLoc = &anchor;

    // Below the top bar, and drawn over the figure's head.
    GameObject* heading = AddBox(*panel, "Heading", 60, 150, kScreenW - 120, 110);
    chooser.chooseModeText = AddText(
        *heading, "", {64, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});

    WeakRef<PlayerChooseOutfitManager> manager(&chooser);
    AddArrow(*panel, "Previous", "<", 30, manager, false);
    AddArrow(*panel, "Next", ">", kScreenW - 30 - kArrow, manager, true);
    BuildCard(*panel, chooser);

    chooser.chooseOutfitPanel = panel;
    panel->SetActive(false);
}

}  // namespace scenes
