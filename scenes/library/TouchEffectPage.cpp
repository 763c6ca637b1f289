/*
 * Builds the touch effect page, the builder for its list entries and the purchase confirmation,
 * and stores the widgets in the display manager and in each entry's slot. Taps go from the buttons
 * to methods of those two components, which hold the behaviour; the code here only wires them. The
 * page and the confirmation are both left inactive, so the manager has to activate them.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playerdata/WalletDisplay.h"
#include "profile/TouchEffectDisplayManager.h"
#include "profile/TouchEffectSlot.h"
#include "scenes/library/ProfilePageParts.h"

namespace scenes::profilepage {

using namespace engine;

namespace {

constexpr float kEntryW = kScreenW - 80, kEntryH = 200;

// Builds one list entry on the given root. Texts and the glyph start empty; the slot component
// receives pointers to them, so it can fill them in once it knows its effect.
void BuildEntry(GameObject& root) {
    EnsureRectTransform(root).sizeDelta = {kEntryW, kEntryH};
    auto* slot = root.AddComponent<TouchEffectSlot>();
    AddImage(root, "UI/panel_dark.png")->raycastTarget = false;
    GameObject* well = AddBox(root, "Icon", 36, 36, 128, 128);
    AddImage(*well, "UI/button_round.png", palette::kPlum)->raycastTarget = false;
    GameObject* glyph = AddBox(*well, "Glyph", 20, 20, 88, 88);
    slot->touchEffectIcon = AddImage(*glyph, "");
    slot->touchEffectIcon->raycastTarget = false;
    slot->touchEffectIcon->preserveAspect = true;
    GameObject* name = AddBox(root, "Name", 196, 34, 400, 70);
    slot->touchEffectName = AddText(
        *name, "", {42, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Normal, "title"});
    slot->touchEffectCost = AddGemAmount(root, "Cost", 196, 114, 200, 50, palette::kPink);
    // Keeps the parent of the cost text, so that the whole price group can be switched as one, not
    // just its number.
    slot->costObj = slot->touchEffectCost->Object().Parent();

    WeakRef<TouchEffectSlot> self(slot);
    // Ties a button to a slot method through a member pointer. The weak reference is checked at
    // each click, so a click after the slot is destroyed does nothing.
    auto on = [self](Button* button, void (TouchEffectSlot::*action)()) {
        button->onClick.AddListener([self, action] {
            if (self) (self.Get()->*action)();
        });
    };
    Button* preview = AddLocalisedButton(root, "Preview", "UI/button_secondary.png",
                                         "TouchEffect_Preview", palette::kCream, 560, 46, 180, 108);
    on(preview, &TouchEffectSlot::ButtonPreview);
    slot->previewButton = preview;
    Button* buy = AddLocalisedButton(root, "Buy", "UI/button_primary.png", "TouchEffect_Buy",
                                     palette::kCream, 756, 46, 180, 108);
    on(buy, &TouchEffectSlot::ButtonPurchase);
    slot->purchaseButton = buy;
    // Apply spans x 616 to 936 and so overlaps both Preview (560 to 740) and Buy (756 to 936). It
    // cannot be shown along with them without covering them, which is why the slot keeps a pointer
    // to each button.
    Button* apply =
        AddButton(root, "Apply", "UI/button_primary.png", "", palette::kCream, 616, 46, 320, 108);
    on(apply, &TouchEffectSlot::ButtonApply);
    slot->applyButton = apply;
    // This button is built without a text key, and the slot gets its label to write to. The lookup
    // depends on the child being named "Label".
    slot->applyButtonText = apply->Object().Find("Label")->GetComponent<Text>();
}

// Builds the purchase dialog on the canvas rather than in the page, and leaves the content text
// for the manager to write before showing it.
void BuildConfirmation(GameObject& canvas, TouchEffectDisplayManager& display) {
    GameObject* modal = AddModal(canvas, "TouchEffectConfirm", 640);
    GameObject* panel = modal->Find("Panel");
    const float w = kScreenW - 140;
    GameObject* title = AddBox(*panel, "Title", 60, 80, w - 120, 100);
    AddLocalisedLabel(*title, "Text", "TouchEffect_Confirm_Title",
                      {54, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    GameObject* text = AddBox(*panel, "Text", 80, 220, w - 160, 150);
    display.touchEffectConfirmPurchaseContentText =
        AddText(*text, "", {40, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Bold});
    // Two equal buttons share the width left by margins of 80 and a gap of 40. On a screen 1080
    // wide, w is 940, each button is 370, and Buy runs from 490 to 860, which leaves 80 on the
    // right.
    const float buttonW = (w - 160 - 40) / 2;
    Button* cancel = AddLocalisedButton(*panel, "Cancel", "UI/button_secondary.png",
                                        "Common_Cancel", palette::kCream, 80, 430, buttonW, 124);
    OnClick(cancel, display, [](TouchEffectDisplayManager& d) { d.ButtonCancelPurchase(); });
    Button* buy = AddLocalisedButton(*panel, "Buy", "UI/button_primary.png", "TouchEffect_Buy",
                                     palette::kCream, 80 + buttonW + 40, 430, buttonW, 124);
    OnClick(buy, display, [](TouchEffectDisplayManager& d) { d.ButtonConfirmPurchase(); });
    display.touchEffectConfirmPurchasePanel = modal;
    modal->SetActive(false);
}

}  // namespace

void BuildTouchEffectPage(GameObject& pages, GameObject& canvas,
                          TouchEffectDisplayManager& display) {
    GameObject* page = AddCoverPage(pages, "TouchEffects", "TouchEffect_Title");
    OnClick(page->Find("Back")->GetComponent<Button>(), display,
            [](TouchEffectDisplayManager& d) { d.ButtonCloseTouchEffectPanel(); });
    GameObject* hint = AddBox(*page, "Hint", 60, kHeaderH + 10, kScreenW - 120, 90);
    AddLocalisedLabel(*hint, "Text", "TouchEffect_Hint",
                      {32, palette::kLavender, TextAnchor::MiddleLeft, FontStyle::Italic});
    display.touchEffectSlotSpawnLoc = AddVerticalList(*page, kHeaderH + 110, 24);
    // The prefab is the builder function itself, so each entry is built from scratch and not
    // cloned from an object.
    display.touchEffectSlotPrefab = BuildEntry;
    display.touchEffectDisplayPanel = page;
    // The buy buttons follow the wallet: a purchase elsewhere, or gems won, changes them.
    auto* wallet = page->AddComponent<WalletDisplay>();
    // The wallet component lives on the page and the manager elsewhere, so the refresh checks that
    // the manager still exists.
    WeakRef<TouchEffectDisplayManager> ref(&display);
    wallet->onRefresh = [ref] {
        if (ref) ref->RefreshPanel();
    };
    BuildConfirmation(canvas, display);
    page->SetActive(false);
}

}  // namespace scenes::profilepage
