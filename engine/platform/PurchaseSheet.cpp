/*
 * Draws the desktop store's payment sheet and turns a tap on Buy or Cancel into one yes or no for
 * the caller. Build lays out the widgets and leaves them hidden; Ask fills in the texts, keeps the
 * callback in pending and shows the sheet; both buttons lead to Answer, which hides it and passes
 * on the choice. The open question is recorded in pending alone, so IsAsking reads that and not
 * the sheet's visibility. Ask and Answer use the widget pointers without a check, so the behaviour
 * has to come from Build.
 */
#include "engine/platform/PurchaseSheet.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr float kScreenW = 1080;
constexpr float kCardH = 660;

// The store's look, not the game's: white, grey and the store's blue.
const Color kInk = Color::FromHex(0x202124);
const Color kGrey = Color::FromHex(0x5F6368);
const Color kBlue = Color::FromHex(0x1A73E8);

// A child placed by its bottom-left corner, x and y up from the parent's bottom-left.
GameObject* Place(GameObject& parent, std::string name, float x, float y, float w, float h) {
    GameObject* o = parent.AddChild(std::move(name));
    RectTransform& r = EnsureRectTransform(*o);
    // With anchors and pivot all at the bottom-left, anchoredPosition is the offset between the
    // two corners and sizeDelta is the plain size.
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0, 0};
    r.anchoredPosition = {x, y};
    r.sizeDelta = {w, h};
    return o;
}

Image* Flat(GameObject& o, Color color) {
    auto* image = o.AddComponent<Image>();
    image->color = color;
    return image;
}

Text* Label(GameObject& o, std::string text, int32_t size, Color color, FontStyle style,
            TextAnchor alignment = TextAnchor::MiddleLeft) {
    auto* label = o.AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->color = color;
    label->fontStyle = style;
    label->alignment = alignment;
    // Text takes no touch, so a tap on a button's caption reaches the image behind it.
    label->raycastTarget = false;
    label->verticalOverflow = VerticalWrapMode::Overflow;
    return label;
}

Button* AddButton(GameObject& parent, std::string name, std::string label, float y, Color back,
                  Color ink) {
    GameObject* o = Place(parent, name, 60, y, kScreenW - 120, 124);
    Flat(*o, back);
    auto* button = o->AddComponent<Button>();
    GameObject* text = o->AddChild("Label");
    EnsureRectTransform(*text).Stretch();
    Label(*text, std::move(label), 44, ink, FontStyle::Bold, TextAnchor::MiddleCenter);
    return button;
}

}  // namespace

PurchaseSheet* PurchaseSheet::Build(World& world) {
    GameObject* root = world.PersistentRoot().AddChild("PaymentSheet");
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    EnsureRectTransform(*root).Stretch();

    GameObject* sheet = root->AddChild("Sheet");
    EnsureRectTransform(*sheet).Stretch();
    // The game behind stays visible but takes no touch while the store asks.
    Flat(*sheet, Color::FromHex(0x000000, 0.55f));
    GameObject* card = Place(*sheet, "Card", 0, 0, kScreenW, kCardH);
    Flat(*card, Color::White());
    Flat(*Place(*sheet, "Handle", (kScreenW - 120) / 2, kCardH - 36, 120, 10),
         Color::FromHex(0xDADCE0));
    Label(*Place(*sheet, "Store", 60, kCardH - 110, kScreenW - 120, 50), "Store", 32, kGrey,
          FontStyle::Bold);
    auto* sheetBehaviour = root->AddComponent<PurchaseSheet>();
    sheetBehaviour->productText =
        Label(*Place(*sheet, "Product", 60, kCardH - 200, 720, 80), "", 46, kInk, FontStyle::Bold);
    // Price starts where Product ends, at 60 + 720 = 780, and is 1080 - 840 = 240 wide. It ends at
    // 1020, which leaves the same margin of 60 as on the left.
    sheetBehaviour->priceText =
        Label(*Place(*sheet, "Price", 780, kCardH - 200, kScreenW - 840, 80), "", 46, kInk,
              FontStyle::Bold, TextAnchor::MiddleRight);
    Flat(*Place(*sheet, "Divider", 60, kCardH - 240, kScreenW - 120, 3), Color::FromHex(0xE8EAED));
    Label(*Place(*sheet, "Note", 60, kCardH - 320, kScreenW - 120, 60),
          "Test purchase: no money is charged.", 30, kGrey, FontStyle::Normal);

    sheetBehaviour->sheet = sheet;
    sheetBehaviour->buyButton = AddButton(*sheet, "Buy", "Buy", 200, kBlue, Color::White());
    sheetBehaviour->cancelButton = AddButton(*sheet, "Cancel", "Cancel", 50, Color::White(), kBlue);
    // The listeners hold a weak reference, so a click that comes after the behaviour is gone does
    // nothing.
    WeakRef<PurchaseSheet> self(sheetBehaviour);
    sheetBehaviour->buyButton->onClick.AddListener([self] {
        if (self) self->Answer(true);
    });
    sheetBehaviour->cancelButton->onClick.AddListener([self] {
        if (self) self->Answer(false);
    });
    sheet->SetActive(false);
    return sheetBehaviour;
}

void PurchaseSheet::Ask(const Product& product, std::function<void(bool)> answer) {
    // The earlier caller hears false before the new texts and callback go in; otherwise its
    // callback would be overwritten and never run. The new answer must hold a callable, since an
    // empty one counts as no open question.
    if (pending) Answer(false);
    productText->text = product.title;
    priceText->text = product.localizedPriceString;
    pending = std::move(answer);
    sheet->SetActive(true);
}

bool PurchaseSheet::IsAsking() const {
    return static_cast<bool>(pending);
}

void PurchaseSheet::Answer(bool buy) {
    sheet->SetActive(false);
    // Taken out first: the answer may open the next sheet.
    auto answer = std::move(pending);
    // A moved-from std::function has no specified content, so it is emptied explicitly to make
    // IsAsking false while the answer runs.
    pending = nullptr;
    if (answer) answer(buy);
}

}  // namespace engine
