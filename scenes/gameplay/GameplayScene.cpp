/*
 * Assembles the scene that plays a chapter: one canvas for the widgets, a separate object for the
 * managers, and the wiring between them. Builders write pointers to their widgets into a manager's
 * public fields, and taps travel back through button listeners that call the manager.
 * BuildGameplayScene creates each manager and passes it to the builder that fills it. Canvas
 * children added later lie over earlier ones, so the order of the build calls is the stacking
 * order and decides which widget gets a tap.
 */
#include "scenes/gameplay/GameplayScene.h"

#include "assets/AudioInGameManager.h"
#include "characters/CharacterManager.h"
#include "characters/PlayerChooseOutfitManager.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/common/CoreManagers.h"
#include "scenes/common/DebugPanel.h"
#include "scenes/common/RateUsPopup.h"
#include "scenes/common/SettingsPanel.h"
#include "scenes/common/ShopPanel.h"
#include "scenes/common/Widgets.h"
#include "scenes/gameplay/AffectionGauge.h"
#include "scenes/gameplay/Backdrop.h"
#include "scenes/gameplay/ButtonKeys.h"
#include "scenes/gameplay/ChoicePanel.h"
#include "scenes/gameplay/Effects.h"
#include "scenes/gameplay/HistoryPanel.h"
#include "scenes/gameplay/Messenger.h"
#include "scenes/gameplay/NamePrompt.h"
#include "scenes/gameplay/OutfitChooser.h"
#include "scenes/gameplay/PhoneCall.h"
#include "scenes/gameplay/Stage.h"
#include "scenes/gameplay/Tips.h"
#include "scenes/gameplay/TopBar.h"
#include "services/SettingsManager.h"
#include "store/PopupNotEnoughItem.h"
#include "store/ShopManager.h"
#include "story/AffectionManager.h"
#include "story/BackgroundManager.h"
#include "story/ChapterHistoryManager.h"
#include "story/ChoiceManager.h"
#include "story/DialogueManager.h"
#include "story/GameplaySystemCanvasManager.h"
#include "story/LanguageDisplay.h"
#include "story/MessengerManager.h"
#include "story/ParticleVFXManager.h"
#include "story/PhoneCallManager.h"
#include "story/PlayerNameManager.h"
#include "story/ProgressionManager.h"
#include "story/ReadSkipManager.h"
#include "story/StoryCommandManager.h"
#include "story/TipsManager.h"
#include "story/VfxManager.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;
constexpr float kScreenH = 1920;

// Coordinates are relative to the parent, counted from its top left. The area starts at y 1400 and
// the box 60 below that, so the box covers y 1460 to 1880 and leaves 40 units under it.
void BuildDialogue(GameObject& canvas, DialogueManager& dialogue) {
    // The layout group around the box is re-enabled for every row, so the box and
    // the choice area above it are placed anew.
    GameObject* area = AddBox(canvas, "Dialogue", 24, 1400, kScreenW - 48, 480);
    dialogue.dialogueChoiceLayoutGrp = nullptr;

    GameObject* box = AddBox(*area, "Box", 0, 60, kScreenW - 48, 420);
    AddImage(*box, "UI/dialogue_box.png");
    // The manager gets the box, not the area around it, so hiding the panel leaves the area object
    // in place.
    dialogue.dialoguePanel = box;

    // The pill sits over the notch at the box's top-left corner.
    GameObject* nameTag = AddBox(*box, "NameTag", 58, 20, 300, 84);
    // The tag's first tint is read from the manager's own field, so the manager must exist, with
    // its colours set, before this runs.
    dialogue.characterNameObj =
        AddImage(*nameTag, "UI/name_tag.png", dialogue.characterNameNPCColor);
    dialogue.characterNameText = AddLabel(
        *nameTag, "Name", "", {38, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});

    GameObject* text = AddBox(*box, "Text", 64, 132, kScreenW - 48 - 128, 250);
    dialogue.dialogueText = AddText(*text, "", {40, palette::kPlum, TextAnchor::UpperLeft});
    dialogue.dialogueText->lineSpacing = 1.15f;

    GameObject* think = AddBox(*box, "Think", kScreenW - 48 - 150, 10, 110, 70);
    AddImage(*think, "UI/Icons/chat.png", palette::kLavender)->raycastTarget = false;
    dialogue.thinkIndicator = think;
}

void BuildTutorBox(GameObject& canvas, DialogueManager& dialogue) {
    GameObject* box = AddBox(canvas, "TutorBox", 40, 1260, kScreenW - 80, 560);
    AddImage(*box, "UI/tutor_box.png");
    GameObject* title = AddBox(*box, "Title", 170, 40, kScreenW - 80 - 220, 80);
    dialogue.tutorBoxTitle =
        AddText(*title, "", {44, palette::kPlum, TextAnchor::MiddleLeft, FontStyle::Bold, "title"});
    GameObject* content = AddBox(*box, "Content", 70, 150, kScreenW - 80 - 140, 360);
    dialogue.tutorBoxContent = AddText(*content, "", {38, palette::kPlum, TextAnchor::UpperLeft});
    dialogue.tutorBoxContent->lineSpacing = 1.15f;
    dialogue.tutorBoxPanel = box;
    // Starts hidden, after its texts and panel are stored in the manager.
    box->SetActive(false);
}

void BuildCinematic(GameObject& canvas, DialogueManager& dialogue) {
    GameObject* text = AddBox(canvas, "Cinematic", 90, 560, kScreenW - 180, 800);
    dialogue.cinematicDialogueContent = AddText(
        *text, "", {56, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    dialogue.cinematicDialogueContent->lineSpacing = 1.3f;
    // The manager holds just the text component, and this switches off the object that carries it.
    // Showing the line therefore means switching that object on as well as setting the text.
    text->SetActive(false);
}

void BuildNextButton(GameObject& canvas, DialogueManager& dialogue) {
    // Full screen and invisible: a tap anywhere advances once the line is written.
    GameObject* next = AddFill(canvas, "NextButton");
    // Clear but left as a tap target, unlike the arrow below: this image is what gives the button
    // its full-screen area.
    AddImage(*next, "", Color::Clear());
    auto* button = next->AddComponent<Button>();
    button->colors.pressedColor = Color::White();
    // The listener keeps a weak reference and tests it on each tap, so a button that outlives the
    // manager does nothing instead of calling into a destroyed object.
    WeakRef<DialogueManager> manager(&dialogue);
    button->onClick.AddListener([manager] {
        if (manager) manager->ButtonNextCommand();
    });
    // On the desktop, Space and Enter do what a tap does.
    next->AddComponent<ButtonKeys>()->keys = {Key::Space, Key::Enter};
    // A child of the button, so it shows and hides together with it, in the bottom right corner.
    GameObject* arrow = AddBox(*next, "Arrow", kScreenW - 140, kScreenH - 120, 64, 64);
    AddImage(*arrow, "UI/tap_arrow.png")->raycastTarget = false;
    dialogue.nextCommandButton = next;
    next->SetActive(false);
}

// Needs AddModal to make a child named Panel, as the result of Find is used unchecked. The sums
// below treat that panel as 940 wide, so a button of 560 is centred at (940 - 560) / 2 = 190.
void BuildChapterEnd(GameObject& canvas, StoryCommandManager& story) {
    GameObject* modal = AddModal(canvas, "ChapterEnd", 900);
    GameObject* panel = modal->Find("Panel");
    const float w = kScreenW - 140;
    GameObject* title = AddBox(*panel, "Title", 60, 120, w - 120, 110);
    story.completeBookTitle = AddText(
        *title, "", {62, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    GameObject* content = AddBox(*panel, "Content", 90, 250, w - 180, 220);
    story.completeBookContent =
        AddText(*content, "", {38, palette::kMuted, TextAnchor::UpperCenter});

    GameObject* bonus = AddBox(*panel, "Bonus", 0, 500, w, 130);
    Button* watch = AddButton(*bonus, "Watch", "UI/button_premium.png", "", palette::kGoldText,
                              (w - 560) / 2, 0, 560, 124);
    AddLocalisedLabel(*watch->Object().Find("Label"), "Text", "Common_WatchAd",
                      {40, palette::kGoldText, TextAnchor::MiddleCenter, FontStyle::Bold});
    WeakRef<StoryCommandManager> manager(&story);
    watch->onClick.AddListener([manager] {
        if (manager) manager->ButtonBonusRewardAD();
    });
    // The reward strip is kept apart from the panel so it can be switched alone. The no-video hint
    // is a sibling, not a child, so hiding the strip does not hide the hint.
    story.completeBookRewardObj = bonus;
    GameObject* noAd = AddBox(*panel, "NoAd", 60, 628, w - 120, 48);
    AddLocalisedLabel(*noAd, "Text", "Ad_NoVideo",
                      {30, palette::kRose, TextAnchor::MiddleCenter, FontStyle::Bold});
    noAd->SetActive(false);
    story.completeBookNoAdObj = noAd;

    // Covers y 520 to 610, inside the 500 to 630 of the bonus strip. The two share one place, so
    // just one of them should be active at a time.
    GameObject* collected = AddBox(*panel, "Collected", 0, 520, w, 90);
    GameObject* ruby = AddBox(*collected, "Ruby", w / 2 - 45, 0, 90, 90);
    AddImage(*ruby, "UI/Icons/ruby.png")->raycastTarget = false;
    story.completeBookNormalObj = collected;

    Button* next = AddButton(*panel, "Continue", "UI/button_primary.png", "", palette::kCream,
                             (w - 560) / 2, 680, 560, 124);
    AddLocalisedLabel(*next->Object().Find("Label"), "Text", "Common_Continue",
                      {42, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});
    next->onClick.AddListener([manager] {
        if (manager) manager->ButtonCloseCompleteBookPanel();
    });
    story.completeBookPanel = modal;
}

void BuildChapterError(GameObject& canvas, StoryCommandManager& story) {
    GameObject* modal = AddModal(canvas, "ChapterError", 620);
    GameObject* panel = modal->Find("Panel");
    const float w = kScreenW - 140;
    GameObject* message = AddBox(*panel, "Message", 90, 130, w - 180, 240);
    story.chapterErrorText = AddText(*message, "", {40, palette::kPlum, TextAnchor::MiddleCenter});
    Button* back = AddButton(*panel, "Back", "UI/button_secondary.png", "", palette::kCream,
                             (w - 480) / 2, 410, 480, 120);
    AddLocalisedLabel(*back->Object().Find("Label"), "Text", "Common_Back",
                      {40, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});
    WeakRef<StoryCommandManager> manager(&story);
    // Leaves through the same call as the Continue button of the chapter-end panel, so a change to
    // that method affects both ways out.
    back->onClick.AddListener([manager] {
        if (manager) manager->ButtonCloseCompleteBookPanel();
    });
    story.chapterErrorPanel = modal;
}

}  // namespace

void BuildGameplayScene(GameObject& root) {
    AddMissingCoreManagers(root);

    GameObject* canvasObject = root.AddChild("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* background = AddFill(*canvasObject, "Background");
    AddImage(*background, "", palette::kBackground)->raycastTarget = false;
    // The stage and effects layers are made before any builder runs, which fixes their depth
    // whatever order the builders fill them in.
    GameObject* stage = AddFill(*canvasObject, "Stage");
    // Over the characters, under the dialogue: cinematic bars, overlays, particles.
    GameObject* effects = AddFill(*canvasObject, "Effects");

    // Managers live beside the canvas, not on it, so switching widgets off does not touch them.
    GameObject* managers = root.AddChild("Gameplay");
    // These two are kept in variables because several builders further down fill their fields; the
    // other managers go straight to one builder.
    auto* story = managers->AddComponent<StoryCommandManager>();
    auto* dialogue = managers->AddComponent<DialogueManager>();
    managers->AddComponent<AudioInGameManager>();
    BuildStage(*stage, *managers->AddComponent<CharacterManager>());
    // Takes two layers because it draws on both sides of the characters. It runs before
    // BuildEffects, so what it adds to the effects layer lies under the overlays and particles.
    BuildBackdrop(*background, *effects, *managers->AddComponent<BackgroundManager>());
    BuildEffects(*effects, *managers->AddComponent<VfxManager>(),
                 *managers->AddComponent<ParticleVFXManager>());

    BuildPhoneCall(*canvasObject, *managers->AddComponent<PhoneCallManager>());
    BuildMessenger(*canvasObject, *managers->AddComponent<MessengerManager>());
    BuildCinematic(*canvasObject, *dialogue);
    BuildDialogue(*canvasObject, *dialogue);
    BuildTutorBox(*canvasObject, *dialogue);
    BuildChoicePanel(*canvasObject, *managers->AddComponent<ChoiceManager>());
    BuildTips(*canvasObject, *managers->AddComponent<TipsManager>());
    // Comes after the choice panel and covers the whole screen, so while active it lies over the
    // option slots. It has to be inactive whenever an option is to be tapped.
    BuildNextButton(*canvasObject, *dialogue);
    // Over the next button, so the shop button takes its own taps.
    BuildTopBar(*canvasObject, *managers->AddComponent<GameplaySystemCanvasManager>(),
                *managers->AddComponent<ReadSkipManager>());
    BuildAffectionGauge(*canvasObject, *managers->AddComponent<AffectionManager>());
    BuildNamePrompt(*canvasObject, *managers->AddComponent<PlayerNameManager>());
    BuildOutfitChooser(*canvasObject, *managers->AddComponent<PlayerChooseOutfitManager>());
    // Over the chapter, from the top bar's history button.
    BuildHistoryPanel(*canvasObject, *managers->AddComponent<ChapterHistoryManager>());
    // Has no widgets to fill, so it is just added.
    managers->AddComponent<ProgressionManager>();
    BuildChapterEnd(*canvasObject, *story);
    BuildChapterError(*canvasObject, *story);
    // Over the chapter and its top bar, which opens it.
    BuildSettingsPanel(*canvasObject, *canvasObject, *managers->AddComponent<SettingsManager>(),
                       SettingsPlace::Chapter);
    // Over the chapter-end panel, which it follows after chapter 1.
    BuildRateUsPopup(*canvasObject);
    // Over everything of the chapter: the popup leads to the shop, the shop covers all.
    BuildNotEnoughItemPopup(*canvasObject, *managers->AddComponent<PopupNotEnoughItem>());
    BuildShopPanel(*canvasObject, *managers->AddComponent<ShopManager>(), {});
    // Gets the root rather than the canvas, so it is not part of the chapter's own stacking order.
    BuildDebugPanel(root);
}

}  // namespace scenes
