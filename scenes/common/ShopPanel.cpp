/*
 * Builds the widget trees of the shop and of the shortage popup and stores the parts that change
 * later in the manager objects passed in. Text whose words depend on the language starts empty and
 * carries a LanguageDisplay with its key, while prices, counts and notices are plain text for
 * other code to fill. Product tiles are not made here: the list builder hands ShopManager a
 * function that makes one tile per call. Button listeners hold weak references to their manager or
 * tile, so a press after that object is gone does nothing.
 */
#include "scenes/common/ShopPanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "playerdata/WalletDisplay.h"
#include "scenes/common/Widgets.h"
#include "store/IAPItems.h"
#include "store/PopupNotEnoughItem.h"
#include "store/ShopManager.h"
#include "story/LanguageDisplay.h"

namespace scenes {

using namespace engine;
using DefinitionManager::ItemType;

namespace {

constexpr float kScreenW = 1080;
constexpr float kScreenH = 1920;
// Header and tabs are stacked above the list, so the list starts at 150 + 120 = 270 and gets the
// panel's height less 270. A change to either height moves the tabs and the list with it.
constexpr float kHeaderH = 150;
constexpr float kTabsH = 120;
constexpr float kTileW = 480;
constexpr float kTileH = 560;
constexpr float kGap = 30;
constexpr float kSectionHeaderH = 96;

// The LanguageDisplay goes on the text's own object, so the Text must already exist. Returning the
// text lets the call wrap an AddText or take the result of a Find.
Text* Localise(Text* text, std::string key) {
    text->Object().AddComponent<LanguageDisplay>()->queryKey = std::move(key);
    return text;
}

// A gem or key counter of the header: the icon in the pill's well, the count beside it.
Text* AddCounter(GameObject& header, std::string name, std::string_view icon, float x) {
    // A y of 35 centres the 80 tall pill in the 150 tall header. The sizes are those of
    // AddCurrencyPill in Widgets.cpp, so a change to one needs the same change in the other to
    // keep the pills alike.
    GameObject* pill = AddBox(header, std::move(name), x, 35, 250, 80);
    AddImage(*pill, "UI/currency_pill.png")->raycastTarget = false;
    GameObject* iconBox = AddBox(*pill, "Icon", 10, 8, 64, 64);
    Image* image = AddImage(*iconBox, icon);
    image->raycastTarget = false;
    image->preserveAspect = true;
    GameObject* count = AddBox(*pill, "Count", 88, 0, 250 - 88 - 24, 80);
    return AddText(*count, "0", {40, palette::kCream, TextAnchor::MiddleRight, FontStyle::Bold});
}

// The wallet and the close button are both optional. The pills cover x 380 to 630 and 650 to 900
// and the close button 950 to 1050, so each combination fits without moving the rest. The title
// ends at 370, just before the first pill.
void BuildHeader(GameObject& panel, ShopManager& shop, const ShopPanelLayout& layout) {
    GameObject* header = AddBox(panel, "Header", 0, 0, kScreenW, kHeaderH);
    AddImage(*header, "UI/top_bar.png")->raycastTarget = false;
    GameObject* title = AddBox(*header, "Title", 40, 25, 330, 100);
    Localise(AddText(*title, "",
                     {64, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Normal, "title"}),
             "Shop_Title");
    if (layout.wallet) {
        // WalletDisplay gets both count texts here; they read "0" until something else writes to
        // them.
        auto* wallet = header->AddComponent<WalletDisplay>();
        wallet->gemText = AddCounter(*header, "Gems", "UI/Icons/ruby.png", 380);
        wallet->keyText = AddCounter(*header, "Keys", "UI/Icons/key.png", 650);
    }
    // The close button must stay the last thing built here: whatever is added below this return is
    // missing from a shop without one.
    if (!layout.closeButton) return;
    Button* close = AddButton(*header, "Close", "UI/button_round.png", "", palette::kPlum,
                              kScreenW - 130, 25, 100, 100);
    GameObject* glyph = AddBox(close->Object(), "Glyph", 25, 22, 50, 50);
    AddImage(*glyph, "UI/Icons/close.png", palette::kRose)->raycastTarget = false;
    WeakRef<ShopManager> manager(&shop);
    close->onClick.AddListener([manager] {
        if (manager) manager->ButtonGameplayCloseShop();
    });
}

// Both tabs share one listener shape and differ only in the flag passed to ButtonShopSectionNav:
// true for gems, false for keys. Two buttons of 485 with a gap of 30 fill x 40 to 1040, leaving 40
// on each side.
void BuildTabs(GameObject& panel, ShopManager& shop) {
    GameObject* tabs = AddBox(panel, "Tabs", 0, kHeaderH, kScreenW, kTabsH);
    WeakRef<ShopManager> manager(&shop);
    struct Tab {
        const char* name;
        const char* key;
        const char* icon;
        bool isGem;
    };
    const Tab kTabs[] = {{"Gems", "Shop_Section_Rubies", "UI/Icons/ruby.png", true},
                         {"Keys", "Shop_Section_Keys", "UI/Icons/key.png", false}};
    float x = 40;
    for (const Tab& tab : kTabs) {
        Button* button = AddButton(*tabs, tab.name, "UI/button_secondary.png", "", palette::kCream,
                                   x, 10, 485, 100);
        GameObject* icon = AddBox(button->Object(), "Icon", 40, 20, 56, 56);
        AddImage(*icon, tab.icon)->raycastTarget = false;
        // AddButton names its text child "Label"; the lookup relies on that name and uses the
        // result without a null check.
        Localise(button->Object().Find("Label")->GetComponent<Text>(), tab.key);
        // Copied to a local so that the listener captures the value. The table is a local array
        // and is gone by the time a tab is pressed.
        const bool isGem = tab.isGem;
        button->onClick.AddListener([manager, isGem] {
            if (manager) manager->ButtonShopSectionNav(isGem);
        });
        x += 485 + 30;
    }
}

// A section header: the currency's icon and its name, in the list's layout.
RectTransform* AddSectionHeader(GameObject& content, std::string name, std::string_view icon,
                                std::string key) {
    GameObject* header = content.AddChild(std::move(name));
    EnsureRectTransform(*header);
    // The list's vertical layout controls the height of its children, so the header asks for its
    // 96 through a LayoutElement rather than through its own size. The icon and label inside are
    // placed by hand.
    header->AddComponent<LayoutElement>()->preferredHeight = kSectionHeaderH;
    GameObject* iconBox = AddBox(*header, "Icon", 45, 18, 60, 60);
    AddImage(*iconBox, icon)->raycastTarget = false;
    GameObject* label = AddBox(*header, "Text", 125, 0, 700, kSectionHeaderH);
    Localise(AddText(*label, "",
                     {52, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Normal, "title"}),
             std::move(key));
    // The manager keeps this rect as the section's position in the content, so it has to be the
    // header itself and not its icon or label.
    return RectOf(*header);
}

// Makes an empty grid; tiles added to it later are placed and sized by the layout, not by their
// own rects. Three tiles, for example, take two rows, 2 * 560 + 30 = 1150 tall.
GameObject* AddTileGrid(GameObject& content, std::string name) {
    GameObject* grid = content.AddChild(std::move(name));
    EnsureRectTransform(*grid);
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {kTileW, kTileH};
    layout->spacing = {kGap, kGap};
    // Centres the two columns: (1080 - 960 - 30) / 2 = 45 on each side, which is also where the
    // section header's icon starts.
    layout->padding.left = layout->padding.right = (kScreenW - 2 * kTileW - kGap) / 2;
    layout->constraint = GridConstraint::FixedColumnCount;
    layout->constraintCount = 2;
    return grid;
}

// A small badge in a tile's top corner.
Text* AddBadge(GameObject& tile, std::string name, float x, float w, Color color,
               GameObject*& object) {
    GameObject* badge = AddBox(tile, std::move(name), x, 18, w, 64);
    AddImage(*badge, "UI/button_primary.png", color)->raycastTarget = false;
    GameObject* text = AddFill(*badge, "Text", 8, 6, 8, 0);
    // The badge itself goes out through the reference and its text through the return value, so
    // the owner can show or hide the whole badge and set its words separately. It starts hidden,
    // so a tile without a limit shows nothing.
    object = badge;
    badge->SetActive(false);
    return AddText(*text, "", {30, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});
}

// What the product gives, as a row of icons and amounts (no words, so no language).
void AddAmountRow(GameObject& tile, const IAPManager::IAPContent& product) {
    struct Part {
        const char* icon;
        int32_t count;
    };
    std::vector<Part> parts;
    for (const DefinitionManager::Item& item : product.iapContents) {
        // Item types without a picture here are left out of the row, so a new kind of content
        // needs a case of its own to be seen on the tile. Parts keep the order of the product's
        // contents, and repeated types are not merged.
        switch (item.itemType) {
            case ItemType::Gem:
                parts.push_back({"UI/Icons/ruby.png", item.itemCount});
                break;
            case ItemType::Key:
                parts.push_back({"UI/Icons/key.png", item.itemCount});
                break;
            case ItemType::Coin:
                parts.push_back({"UI/Icons/lilac.png", item.itemCount});
                break;
            case ItemType::Membership:
                parts.push_back({"UI/Icons/crown.png", item.itemCount});
                break;
            default:
                break;
        }
    }
    constexpr float kPartW = 150;
    // The row is exactly as wide as its parts, which centres it: two parts take 300 and start at
    // (480 - 300) / 2 = 90. Up to three parts, 450 wide, fit within the tile. With no parts the
    // row is an empty box of zero width.
    GameObject* row =
        AddBox(tile, "Amount", (kTileW - kPartW * static_cast<float>(parts.size())) / 2, 370,
               kPartW * static_cast<float>(parts.size()), 56);
    float x = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        GameObject* icon = AddBox(*row, "Icon" + std::to_string(i), x + 4, 4, 48, 48);
        Image* image = AddImage(*icon, parts[i].icon);
        image->raycastTarget = false;
        image->preserveAspect = true;
        GameObject* count = AddBox(*row, "Count" + std::to_string(i), x + 58, 0, kPartW - 62, 56);
        AddText(*count, std::to_string(parts[i].count),
                {36, palette::kPlum, TextAnchor::MiddleLeft, FontStyle::Bold});
        x += kPartW;
    }
}

// Used as the manager's tile template. The tile is named after the product ID, and the same ID
// goes to IAPItems, which receives every part that can change: price, buy button and the two
// badges. The tile gets no position or size here, because the grid it is added to sets both.
void BuildProductTile(GameObject& parent, const IAPManager::IAPContent& product) {
    GameObject* tile = parent.AddChild(product.iapID);
    EnsureRectTransform(*tile);
    // The background takes no raycasts, so a drag that starts on it falls through to the list's
    // clear image.
    AddImage(*tile, "UI/panel_light.png")->raycastTarget = false;
    auto* item = tile->AddComponent<IAPItems>();
    item->productID = product.iapID;
    item->iapTransform = tile;

    GameObject* icon = AddBox(*tile, "Icon", (kTileW - 220) / 2, 70, 220, 220);
    Image* art = AddImage(*icon, product.icon);
    art->raycastTarget = false;
    art->preserveAspect = true;
    GameObject* title = AddBox(*tile, "Title", 36, 296, kTileW - 72, 70);
    Text* name = AddText(
        *title, "", {40, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    // A long name in some language shrinks to one line rather than run into the amounts.
    name->horizontalOverflow = HorizontalWrapMode::Overflow;
    // AddText sets this to Overflow; Truncate makes the box's 70 units a real limit for the fit
    // between sizes 40 and 24.
    name->verticalOverflow = VerticalWrapMode::Truncate;
    name->bestFit = true;
    name->resizeTextMinSize = 24;
    name->resizeTextMaxSize = 40;
    Localise(name, product.title);
    AddAmountRow(*tile, product);

    Button* buy = AddButton(*tile, "Buy", "UI/button_premium.png", "", palette::kGoldText, 50,
                            kTileH - 140, kTileW - 100, 112);
    GameObject* price = buy->Object().Find("Label");
    // Renamed after the lookup, so from here on the text is found as "Price" and no longer as
    // "Label".
    price->SetName("Price");
    // Until the store has told the price.
    item->priceText = price->GetComponent<Text>();
    item->priceText->text = "...";
    item->iapButton = buy;
    WeakRef<IAPItems> tileRef(item);
    buy->onClick.AddListener([tileRef] {
        if (tileRef) tileRef->ButtonShowPurchaseDelayTips();
    });

    // The badges are added last, after the art they partly cover. One starts 18 from the left edge
    // and the other ends 18 from the right: 480 - 18 - 130 = 332, plus its width of 130, is 462.
    item->timeLimitText = AddBadge(*tile, "TimeLimit", 18, 210, palette::kRose, item->timeLimitObj);
    item->purchaseLimitText = AddBadge(*tile, "PurchaseLimit", kTileW - 18 - 130, 130,
                                       Color::FromHex(0x7E57C2), item->purchaseLimitObj);
}

void BuildList(GameObject& panel, ShopManager& shop, float height) {
    GameObject* list = AddBox(panel, "List", 0, kHeaderH + kTabsH, kScreenW, height);
    // Catches drags between the tiles.
    AddImage(*list, "", Color::Clear());
    list->AddComponent<RectMask2D>();
    GameObject* content = list->AddChild("Content");
    RectTransform& rect = EnsureRectTransform(*content);
    // Anchored along the list's top edge with the pivot at the top, so the content is as wide as
    // the list and grows downwards. The height given here is only a start; the ContentSizeFitter
    // sets it from the children.
    rect.SetAnchors({0, 1}, {1, 1});
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {0, height};
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 16;
    layout->padding.top = 16;
    layout->padding.bottom = 80;
    layout->childControlWidth = true;
    layout->childControlHeight = true;
    // Without this, spare height would be shared out among the headers and grids and would pull
    // them apart.
    layout->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;

    // The order of these calls is the order on screen, since the vertical layout stacks children
    // as they were added.
    shop.gemSectionTransform =
        AddSectionHeader(*content, "GemHeader", "UI/Icons/ruby.png", "Shop_Section_Rubies");
    shop.gemTileParent = AddTileGrid(*content, "Gems");
    shop.keySectionTransform =
        AddSectionHeader(*content, "KeyHeader", "UI/Icons/key.png", "Shop_Section_Keys");
    shop.keyTileParent = AddTileGrid(*content, "Keys");
    // Room below the keys, so that a jump to them puts their header at the top.
    GameObject* footer = content->AddChild("Footer");
    EnsureRectTransform(*footer);
    // For a full 1920 shop the list is 1650 tall and the footer 1650 - 96 - 560 - 32 - 16 - 80 =
    // 866. With one row of keys, scrolling to the end then leaves the key header 16 below the top,
    // the same gap as the top padding. More rows only add room. Lists under 784 get a footer of
    // zero instead of a negative one.
    footer->AddComponent<LayoutElement>()->preferredHeight =
        std::max(0.0f, height - kSectionHeaderH - kTileH - 2 * layout->spacing -
                           layout->padding.top - layout->padding.bottom);
    GameObject* note = AddBox(*footer, "Note", 90, 60, kScreenW - 180, 120);
    Localise(AddText(*note, "", {30, palette::kMuted, TextAnchor::UpperCenter}), "Shop_Footer");
    shop.shopScrollContent = &rect;
    // The manager receives the function itself and calls it with a grid and a product.
    shop.productTileTemplate = BuildProductTile;

    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->content = &rect;
    scroll->horizontal = false;
    scroll->vertical = true;
    // Clamped stops the content at its ends, so the footer's height decides how far up the key
    // header can go.
    scroll->movementType = MovementType::Clamped;
    shop.shopScroll = scroll;
}

// A dark pill with one line, near the bottom of the shop.
GameObject* AddToast(GameObject& canvas, std::string name, float y, std::string key, Text*& text) {
    GameObject* toast = AddBox(canvas, std::move(name), 100, y, kScreenW - 200, 110);
    AddImage(*toast, "UI/panel_dark.png")->raycastTarget = false;
    text = AddLabel(*toast, "Text", "",
                    {36, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});
    // A toast without a key gets no LanguageDisplay, so words written by the manager are not
    // competing with a translation.
    if (!key.empty()) Localise(text, std::move(key));
    toast->SetActive(false);
    return toast;
}

}  // namespace

void BuildShopPanel(GameObject& parent, ShopManager& shop, const ShopPanelLayout& layout) {
    const float height = layout.height;
    GameObject* panel = AddBox(parent, "Shop", 0, layout.top, kScreenW, height);
    AddImage(*panel, "", palette::kBackground);
    // The list comes first, so the tabs and the header are later siblings and lie over it.
    BuildList(*panel, shop, height - kHeaderH - kTabsH);
    BuildTabs(*panel, shop);
    BuildHeader(*panel, shop, layout);
    shop.shopPanel = panel;
    panel->SetActive(false);

    Text* ignored = nullptr;
    // The toasts are children of the parent, not of the panel, so their y must include the shop's
    // top, and hiding the panel does not hide them. Each is 110 tall: at 170 and 300 above the
    // bottom, they leave 20 between them and both can show at once.
    const float bottomY = layout.top + height;
    shop.purchaseDelayToast =
        AddToast(parent, "PurchaseToast", bottomY - 170, "Shop_PurchaseDelay", ignored);
    shop.purchaseNotice =
        AddToast(parent, "PurchaseNotice", bottomY - 300, "", shop.purchaseNoticeText);
}

void BuildNotEnoughItemPopup(GameObject& canvas, PopupNotEnoughItem& popup) {
    GameObject* modal = AddFill(canvas, "NotEnoughItem");
    AddImage(*modal, "", Color::FromHex(0x120A1C, 0.72f));
    const float w = kScreenW - 140, h = 760;
    GameObject* card = AddBox(*modal, "Card", 70, (kScreenH - h) / 2, w, h);
    AddImage(*card, "UI/chapter_end_frame.png");

    struct Message {
        const char* name;
        const char* icon;
        const char* key;
    };
    const Message kMessages[] = {{"Gems", "UI/Icons/ruby.png", "Shop_NotEnoughRubies"},
                                 {"Keys", "UI/Icons/key.png", "Shop_NotEnoughKeys"}};
    for (const Message& m : kMessages) {
        // Both messages fill the same area of the card, so one of them has to be hidden whenever
        // the popup shows.
        GameObject* message = AddBox(*card, m.name, 0, 90, w, 360);
        GameObject* icon = AddBox(*message, "Icon", (w - 170) / 2, 20, 170, 170);
        Image* image = AddImage(*icon, m.icon);
        image->raycastTarget = false;
        image->preserveAspect = true;
        GameObject* text = AddBox(*message, "Text", 90, 210, w - 180, 140);
        Localise(
            AddText(*text, "", {44, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Bold}),
            m.key);
        (m.name == std::string("Gems") ? popup.notEnoughGemPanel : popup.notEnoughKeyPanel) =
            message;
    }

    WeakRef<PopupNotEnoughItem> manager(&popup);
    Button* shop = AddButton(*card, "Shop", "UI/button_premium.png", "", palette::kGoldText,
                             (w - 560) / 2, 470, 560, 124);
    Localise(shop->Object().Find("Label")->GetComponent<Text>(), "Shop_GoToShop");
    shop->onClick.AddListener([manager] {
        if (manager) manager->ButtonShop();
    });
    Button* close = AddButton(*card, "Close", "UI/button_secondary.png", "", palette::kCream,
                              (w - 400) / 2, 610, 400, 110);
    Localise(close->Object().Find("Label")->GetComponent<Text>(), "Common_Close");
    close->onClick.AddListener([manager] {
        if (manager) manager->ButtonClosePanel();
    });
    // The popup gets the full-screen dimmer, not the card, so switching this one object shows or
    // hides everything.
    popup.notEnoughItemPanel = modal;
}

}  // namespace scenes
