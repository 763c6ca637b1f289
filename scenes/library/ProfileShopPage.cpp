/*
 * Builds the cosmetics shop: a covering page with a preview, three tabs and three scrolling grids,
 * plus a purchase dialog on the canvas. BuildProfileShop creates the objects and stores them in
 * ProfileShopManager, whose methods the buttons then call. No tiles are made here; the manager
 * receives one builder function per kind, together with the catalogue lists and the grid contents
 * to spawn into. The table kShopPages ties each kind to its names, cell size and column count, and
 * its order is relied on throughout. Both the page and the dialog end up inactive.
 */
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "profile/ProfileShopManager.h"
#include "scenes/library/ProfilePageParts.h"

namespace scenes::profilepage {

using namespace engine;

namespace {

// The bands down the page: preview 150 to 580, tabs 610 to 710, grid from 730 to the page's end at
// 1598. The gaps are only 20 to 30, so moving one band means checking its neighbours.
constexpr float kPreviewY = 150, kPreviewH = 430;
constexpr float kTabsY = 610;
constexpr float kGridY = 730;

// One row of the table below. The name is used for both the tab and the grid object, which can
// share it because they have different parents; kind becomes the number the tab passes on.
struct ShopPage {
    ProfileShopKind kind;
    const char* name;
    const char* tabKey;
    Vec2 cell;
    int columns;
};

// The order is fixed: BuildProfileShop assigns indicators, grids and slot types by position, 0 for
// avatars, 1 for frames, 2 for banners. The tile builders refer to these entries after that
// function has returned, so the table needs static storage.
const ShopPage kShopPages[] = {
    {ProfileShopKind::Avatar, "Avatars", "ProfileShop_Avatars", {290, 330}, 3},
    {ProfileShopKind::Frame, "Frames", "ProfileShop_Frames", {290, 330}, 3},
    {ProfileShopKind::Banner, "Banners", "ProfileShop_Banners", {465, 250}, 2},
};

// A tile of the page: the item on a card, its price or lock, and a check on the
// equipped one.
template <typename Slot>
void BuildShopTile(GameObject& root, const ShopPage& page) {
    const Vec2 cell = page.cell;
    EnsureRectTransform(root).sizeDelta = cell;
    Image* back = AddImage(root, "UI/chapter_slot.png");
    auto* slot = root.AddComponent<Slot>();
    auto* button = MakeButton(root);
    button->targetGraphic = back;
    // A disabled button is normally tinted; white keeps the card at its usual colours when the
    // slot turns its button off.
    button->colors.disabledColor = Color::White();
    slot->itemButton = button;
    const bool banner = page.kind == ProfileShopKind::Banner;
    // A banner keeps its 512 by 192 shape with a margin of 20 each side: a 465 wide cell gives 425
    // by about 159. Avatars and frames get a 210 square, which starts at x 40 in a 290 wide cell.
    const Vec2 pictureSize = banner ? Vec2{cell.x - 40, (cell.x - 40) * 192 / 512} : Vec2{210, 210};
    GameObject* picture =
        AddBox(root, "Picture", (cell.x - pictureSize.x) / 2, 22, pictureSize.x, pictureSize.y);
    slot->itemImage = AddImage(*picture, "");
    slot->itemImage->preserveAspect = true;
    slot->itemImage->raycastTarget = false;
    slot->missingSprite = SpriteOf("Database/Collection/missing.png");

    // The price and the lock share this strip, 70 above the lower edge: y 260 in a 330 high cell,
    // 180 in a 250 high one. They overlap, so they are meant to be shown one at a time.
    const float bottom = cell.y - 70;
    Text* price = AddGemAmount(root, "Price", (cell.x - 130) / 2, bottom, 130, 50, palette::kCream);
    slot->priceTagText = price;
    // AddGemAmount returns the text on "Count", so the ruby is a sibling, reached through the
    // parent row. Hiding the count's object alone leaves the ruby visible; each needs its own
    // switch.
    slot->statusGemIcon = price->Object().Parent()->Find("Icon");
    // The price tag's own object is the count, which the tile shows and hides; its
    // ruby is the gem icon.
    GameObject* lock = AddBox(root, "Lock", (cell.x - 56) / 2, bottom - 4, 56, 56);
    AddImage(*lock, "UI/Icons/lock.png", palette::kLavender)->raycastTarget = false;
    slot->statusLockIcon = lock;
    GameObject* equipped = AddBox(root, "Equipped", cell.x - 78, 14, 64, 64);
    AddImage(*equipped, "UI/check_mark.png")->raycastTarget = false;
    slot->statusEquippedIcon = equipped;

    // The handler holds a weak reference, so a click after the slot is destroyed does nothing. The
    // method is picked at compile time, and a slot type that is neither avatar nor frame must
    // offer ButtonBanner.
    WeakRef<Slot> self(slot);
    button->onClick.AddListener([self] {
        if (!self) return;
        if constexpr (std::is_same_v<Slot, ProfileShopAvatarSlot>)
            self->ButtonAvatar();
        else if constexpr (std::is_same_v<Slot, ProfileShopFrameSlot>)
            self->ButtonFrame();
        else
            self->ButtonBanner();
    });
}

// A scrolling grid of tiles under the tabs; returns its content.
GameObject* BuildGrid(GameObject& shop, const ShopPage& page) {
    GameObject* view = AddBox(shop, page.name, 0, kGridY, kScreenW, kPageH - kGridY);
    AddImage(*view, "", Color::Clear());
    GameObject* viewport = AddFill(*view, "Viewport");
    viewport->AddComponent<RectMask2D>();
    GameObject* content = AddBox(*viewport, "Content", 0, 0, kScreenW, kPageH - kGridY);
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = page.cell;
    grid->spacing = {30, 30};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = page.columns;
    // Width of one full row, used to centre the columns; the 30 must match grid->spacing. Three
    // cells of 290 make 930 and a left padding of 75; two of 465 make 960 and a padding of 60.
    const float used =
        static_cast<float>(page.columns) * page.cell.x + static_cast<float>(page.columns - 1) * 30;
    grid->padding.left = static_cast<int>((kScreenW - used) / 2);
    grid->padding.top = 10;
    grid->padding.bottom = 60;
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    SetUpScroll(*view->AddComponent<ScrollRect>(), *viewport, *content, false);
    return content;
}

GameObject* BuildTab(GameObject& tabs, ProfileShopManager& shop, const ShopPage& page, float x,
                     float w) {
    GameObject* tab = AddBox(tabs, page.name, x, 0, w, 100);
    Image* off = AddImage(*tab, "UI/tab_off.png");
    AddLocalisedLabel(*tab, "Text", page.tabKey,
                      {34, palette::kLavender, TextAnchor::MiddleCenter, FontStyle::Bold});
    auto* button = MakeButton(*tab);
    button->targetGraphic = off;
    // The enum's numeric value is what ButtonProfileShopNav receives, so renumbering
    // ProfileShopKind changes what each tab asks for.
    OnClick(button, shop, [mode = static_cast<int32_t>(page.kind)](ProfileShopManager& s) {
        s.ButtonProfileShopNav(mode);
    });
    // The selected look is a full cover with its own label, laid over the plain tab. Its image
    // ignores touches, so the tab's button below still gets them. It is returned active, and
    // selecting a tab is a matter of switching these covers.
    GameObject* on = AddFill(*tab, "On");
    AddImage(*on, "UI/tab_on.png")->raycastTarget = false;
    AddLocalisedLabel(*on, "Text", page.tabKey,
                      {34, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Bold});
    return on;
}

void BuildConfirmation(GameObject& canvas, ProfileShopManager& shop) {
    GameObject* modal = AddModal(canvas, "ProfileShopConfirm", 900);
    GameObject* panel = modal->Find("Panel");
    // The layout counts on a panel 940 wide. The two buttons are then 370 each, Cancel at 80 and
    // Buy at 490, ending at 860 to leave the same margin of 80 on the right.
    const float w = kScreenW - 140;
    GameObject* title = AddBox(*panel, "Title", 60, 80, w - 120, 100);
    AddLocalisedLabel(*title, "Text", "ProfileShop_Confirm_Title",
                      {54, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    // Frames show half as large again: the box leaves them room above the text.
    GameObject* picture = AddBox(*panel, "Picture", (w - 440) / 2, 240, 440, 200);
    // The box spans y 240 to 440. Enlarged by half about its centre it would span 190 to 490,
    // still between the title's end at 180 and the text at 560.
    shop.profileShopPurchaseConfirmationImage = AddImage(*picture, "");
    shop.profileShopPurchaseConfirmationImage->preserveAspect = true;
    shop.profileShopPurchaseConfirmationImage->raycastTarget = false;
    GameObject* text = AddBox(*panel, "Text", 80, 560, w - 160, 110);
    shop.profileShopPurchaseConfirmationText =
        AddText(*text, "", {40, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Bold});
    const float buttonW = (w - 160 - 40) / 2;
    Button* cancel = AddLocalisedButton(*panel, "Cancel", "UI/button_secondary.png",
                                        "Common_Cancel", palette::kCream, 80, 700, buttonW, 124);
    OnClick(cancel, shop, [](ProfileShopManager& s) { s.ButtonCloseProfileShopConfirmPage(); });
    Button* buy = AddLocalisedButton(*panel, "Buy", "UI/button_primary.png", "ProfileShop_Buy",
                                     palette::kCream, 80 + buttonW + 40, 700, buttonW, 124);
    OnClick(buy, shop, [](ProfileShopManager& s) { s.ButtonConfirmPurchase(); });
    shop.profileShopPurchaseConfirmationPanel = modal;
    modal->SetActive(false);
}

}  // namespace

void BuildProfileShop(GameObject& pages, GameObject& canvas, ProfileShopManager& shop,
                      const ProfileShopCatalogue& catalogue) {
    GameObject* page = AddCoverPage(pages, "ProfileShop", "ProfileShop_Title");
    OnClick(page->Find("Back")->GetComponent<Button>(), shop,
            [](ProfileShopManager& s) { s.ButtonCloseProfileShopPage(); });
    shop.profileShopPanel = page;

    GameObject* preview = AddBox(*page, "Preview", 60, kPreviewY, kScreenW - 120, kPreviewH);
    AddImage(*preview, "UI/panel_dark.png")->raycastTarget = false;
    GameObject* item = preview->AddChild("Item");
    EnsureRectTransform(*item).Place({0.5f, 0.5f}, {0, 0}, {820, 280});
    shop.previewItemImage = AddImage(*item, "");
    shop.previewItemImage->preserveAspect = true;
    shop.previewItemImage->raycastTarget = false;

    GameObject* tabs = AddBox(*page, "Tabs", 60, kTabsY, kScreenW - 120, 100);
    // Three tabs and two gaps of 20 fill the 960 wide strip: each tab is about 306.7 wide and the
    // next starts about 326.7 further on.
    const float tabW = (kScreenW - 120 - 2 * 20) / 3;
    GameObject* indicators[3] = {};
    GameObject* grids[3] = {};
    for (int i = 0; i < 3; ++i) {
        indicators[i] =
            BuildTab(*tabs, shop, kShopPages[i], static_cast<float>(i) * (tabW + 20), tabW);
        grids[i] = BuildGrid(*page, kShopPages[i]);
    }
    shop.profileShopNavAvatarIndicator = indicators[0];
    shop.profileShopNavFrameIndicator = indicators[1];
    shop.profileShopNavBannerIndicator = indicators[2];
    // BuildGrid returns the content, so two steps up, past the viewport, lead to the whole scroll
    // view. The manager gets that as the panel to switch and the content as the parent for new
    // tiles.
    shop.profileShopAvatarPanel = grids[0]->Parent()->Parent();
    shop.profileShopFramePanel = grids[1]->Parent()->Parent();
    shop.profileShopBannerPanel = grids[2]->Parent()->Parent();
    shop.profileShopAvatarSlotSpawnLocation = grids[0];
    shop.profileShopFrameSlotSpawnLocation = grids[1];
    shop.profileShopBannerSlotSpawnLocation = grids[2];
    // Each function turns an empty object into a finished tile. The slot type and the table index
    // must name the same kind, or the tile gets another kind's size and picture shape.
    shop.profileShopAvatarSlotPrefab = [](GameObject& r) {
        BuildShopTile<ProfileShopAvatarSlot>(r, kShopPages[0]);
    };
    shop.profileShopFrameSlotPrefab = [](GameObject& r) {
        BuildShopTile<ProfileShopFrameSlot>(r, kShopPages[1]);
    };
    shop.profileShopBannerSlotPrefab = [](GameObject& r) {
        BuildShopTile<ProfileShopBannerSlot>(r, kShopPages[2]);
    };
    shop.profileAvatarList = catalogue.avatars;
    shop.profileFrameList = catalogue.frames;
    shop.profileBannerList = catalogue.banners;

    BuildConfirmation(canvas, shop);
    page->SetActive(false);
}

}  // namespace scenes::profilepage
