/*
 * Builds the widget tree of the library scene and wires it to the managers that run it.
 * BuildLibraryScene creates the canvas and the managers first, then the helpers add one part of
 * the screen at a time, storing widgets in LibraryManager's fields and sending clicks to its
 * methods. The order of the helpers matters: later parts lie over earlier ones, and the mailbox
 * looks for a button that the top bar must already have made. The pages and the mailbox come from
 * the entries in LibraryPages, so this code knows them only by their builders and the functions
 * these return.
 */
#include "scenes/library/LibraryScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "library/BookDetailsManager.h"
#include "library/LibraryManager.h"
#include "playerdata/WalletDisplay.h"
#include "scenes/common/CoreManagers.h"
#include "scenes/common/DebugPanel.h"
#include "scenes/common/ShopPanel.h"
#include "scenes/common/Widgets.h"
#include "scenes/library/BookPage.h"
#include "scenes/library/LibraryPages.h"
#include "scenes/library/LibraryShelves.h"
#include "scenes/library/RewardPanels.h"
#include "store/PopupNotEnoughItem.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;
constexpr float kScreenH = 1920;
constexpr float kTopBarH = 132;
constexpr float kNavBarH = 190;
// The page area is what the two bars leave: it starts at 132 and is 1920 - 132 - 190 = 1598 high.
constexpr float kPageY = kTopBarH, kPageH = kScreenH - kTopBarH - kNavBarH;

// A currency pill that opens the shop.
Text* AddShopPill(GameObject& bar, LibraryManager& library, std::string name, std::string_view icon,
                  float x, bool isGem) {
    Text* count = AddCurrencyPill(bar, std::move(name), icon, x, 20);
    // The count text's parent is the pill, so the whole pill becomes the button and not just the
    // number. The pill must carry an Image, which is used here without a null check.
    auto* button = MakeButton(*count->Object().Parent());
    button->targetGraphic = count->Object().Parent()->GetComponent<Image>();
    // The pill's picture has to receive touches for the button to get any.
    button->targetGraphic->raycastTarget = true;
    OnClick(button, library, [isGem](LibraryManager& l) { l.ButtonShop(isGem); });
    return count;
}

void BuildTopBar(GameObject& canvas, LibraryManager& library) {
    GameObject* bar = AddBox(canvas, "TopBar", 0, 0, kScreenW, kTopBarH);
    AddImage(*bar, "UI/top_bar.png");
    library.playerGemCountText = AddShopPill(*bar, library, "Gems", "UI/Icons/ruby.png", 28, true);
    library.playerKeyCountText =
        AddShopPill(*bar, library, "Keys", "UI/Icons/key.png", 28 + 250 + 24, false);
    // The wallet display shares the two count texts with the library manager, so both refer to the
    // same widgets.
    auto* wallet = bar->AddComponent<WalletDisplay>();
    wallet->gemText = library.playerGemCountText;
    wallet->keyText = library.playerKeyCountText;
    library.walletDisplay = wallet;

    // The object's name matters: BuildMailboxScreen finds this button as TopBar/Mailbox to put the
    // unread dot on it. x is 1080 - 28 - 100 = 952, the same margin as the Gems pill has at the
    // left.
    Button* mail = AddButton(*bar, "Mailbox", "UI/button_round.png", "", palette::kPlum,
                             kScreenW - 28 - 100, 10, 100, 100);
    GameObject* glyph = AddBox(mail->Object(), "Glyph", 22, 20, 56, 56);
    AddImage(*glyph, "UI/Nav/mail.png", palette::kRose)->raycastTarget = false;
    OnClick(mail, library, [](LibraryManager& l) { l.ButtonMailbox(); });
}

void BuildLibraryPage(GameObject& canvas, LibraryManager& library) {
    GameObject* page = AddBox(canvas, "LibraryPage", 0, kPageY, kScreenW, kPageH);
    // The clear image gives the page a surface for touches, so a drag that starts between two
    // shelves still scrolls.
    AddImage(*page, "", Color::Clear());
    GameObject* viewport = AddFill(*page, "Viewport");
    viewport->AddComponent<RectMask2D>();
    GameObject* content = AddBox(*viewport, "Content", 0, 0, kScreenW, kPageH);
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->spacing = 36;
    column->padding.top = 30;
    column->padding.bottom = 60;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    // The content starts one page high and takes its height from the shelves put in it, which is
    // what gives the scroll its range.
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    SetUpScroll(*page->AddComponent<ScrollRect>(), *viewport, *content, false);

    library.libraryPage = page;
    library.bookshelfSlotSpawnLoc = content;
    library.bannershelfSlotPrefab = BannerShelfTemplate();
    library.bookshelfSlotPrefab = BookShelfTemplate();
}

void BuildPages(GameObject& canvas, LibraryManager& library) {
    GameObject* pages = AddBox(canvas, "Pages", 0, kPageY, kScreenW, kPageH);
    // The library page has no builder, so its place in navScreens is left as it was; its widgets
    // come from BuildLibraryPage. The others are stored by navIndex, not by their position in the
    // table.
    for (const LibraryPageEntry& entry : LibraryPageEntries())
        if (entry.build)
            library.navScreens[static_cast<size_t>(entry.navIndex)] = entry.build(*pages, entry);
}

void BuildNavBar(GameObject& canvas, LibraryManager& library) {
    GameObject* bar = AddBox(canvas, "NavBar", 0, kScreenH - kNavBarH, kScreenW, kNavBarH);
    AddImage(*bar, "UI/nav_bar.png");
    library.navBarEnableColor = Color::White();
    library.navBarDisableableColor = palette::kMuted;
    const auto entries = LibraryPageEntries();
    // Six entries give buttons 1080 / 6 = 180 wide.
    const float w = kScreenW / static_cast<float>(entries.size());
    // Both lists get their full size before the loop, because the loop writes to them by index.
    library.navBarIcon.assign(entries.size(), nullptr);
    library.navSprite.assign(2 * entries.size(), Sprite{});
    for (const LibraryPageEntry& entry : entries) {
        const auto i = static_cast<size_t>(entry.navIndex);
        // The position follows navIndex: index 2 starts at 2 * 180 = 360. The slot is 190 - 26 =
        // 164 high, which holds the icon (6 to 106) and the label (110 to 154).
        GameObject* slot =
            AddBox(*bar, entry.name, w * static_cast<float>(i), 26, w, kNavBarH - 26);
        // This clear image makes the whole slot tappable, not just the icon, whose own picture
        // lets touches through.
        Image* hit = AddImage(*slot, "", Color::Clear());
        auto* button = MakeButton(*slot);
        button->targetGraphic = hit;
        GameObject* icon = AddBox(*slot, "Icon", (w - 100) / 2, 6, 100, 100);
        Image* image = AddImage(*icon, std::string("UI/Nav/") + entry.icon + ".png");
        image->raycastTarget = false;
        GameObject* label = AddBox(*slot, "Label", 0, 110, w, 44);
        AddLocalisedLabel(*label, "Text", entry.titleKey,
                          {24, palette::kLavender, TextAnchor::MiddleCenter, FontStyle::Bold});
        library.navBarIcon[i] = image;
        // Two sprites per page, the plain one at 2 * i and the selected one at 2 * i + 1, so index
        // 2 uses places 4 and 5. Code that reads the list must keep to this layout.
        library.navSprite[2 * i] = SpriteOf(std::string("UI/Nav/") + entry.icon + ".png");
        library.navSprite[2 * i + 1] = SpriteOf(std::string("UI/Nav/") + entry.icon + "_on.png");
        // The handler keeps its own copy of the page index and turns it into the manager's method
        // for that page. A new page needs a case here as well as an entry in the table, or its
        // button does nothing.
        OnClick(button, library, [page = entry.navIndex](LibraryManager& l) {
            switch (page) {
                case LibraryManager::kShopPage:
                    l.ButtonShop(true);
                    break;
                case LibraryManager::kLibraryPage:
                    l.ButtonHome();
                    break;
                case LibraryManager::kGiftPage:
                    l.ButtonGift();
                    break;
                case LibraryManager::kMissionPage:
                    l.ButtonAchievement();
                    break;
                case LibraryManager::kProfilePage:
                    l.ButtonProfile();
                    break;
                case LibraryManager::kSettingsPage:
                    l.ButtonSettings();
                    break;
                default:
                    break;
            }
        });
    }
}

void BuildMailbox(GameObject& canvas, LibraryManager& library) {
    // The parent is the canvas and not Pages, so the panel lies over whichever page is open. The
    // top bar must exist by now, or the mail button gets no dot.
    const LibraryPageEntry& entry = MailboxEntry();
    library.mailboxScreen = entry.build(canvas, entry);
}

void BuildTutorialOffer(GameObject& canvas, LibraryManager& library) {
    GameObject* modal = AddModal(canvas, "TutorialOffer", 860);
    // The modal must contain a child named "Panel", since the result is used unchecked.
    GameObject* panel = modal->Find("Panel");
    // The panel's inner layout is based on a width of 1080 - 140 = 940, which centres Play at (940
    // - 600) / 2 = 170 and Later at 230.
    const float w = kScreenW - 140;
    GameObject* title = AddBox(*panel, "Title", 60, 110, w - 120, 110);
    AddLocalisedLabel(*title, "Text", "Library_Tutorial_Title",
                      {64, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    GameObject* content = AddBox(*panel, "Content", 90, 250, w - 180, 240);
    Text* body = AddLocalisedLabel(*content, "Text", "Library_Tutorial_Content",
                                   {38, palette::kMuted, TextAnchor::UpperCenter});
    body->lineSpacing = 1.15f;
    Button* play =
        AddLocalisedButton(*panel, "Play", "UI/button_primary.png", "Library_Tutorial_Play",
                           palette::kCream, (w - 600) / 2, 510, 600, 124);
    OnClick(play, library, [](LibraryManager& l) { l.ButtonPlayTutorial(); });
    Button* later =
        AddLocalisedButton(*panel, "Later", "UI/button_secondary.png", "Library_Tutorial_Later",
                           palette::kCream, (w - 480) / 2, 660, 480, 116);
    OnClick(later, library, [](LibraryManager& l) { l.ButtonCancelTutorial(); });
    library.tutorialConfirmPanel = modal;
    // Hidden from the start; the manager holds the modal and can show it when the offer is due.
    modal->SetActive(false);
}

}  // namespace

void BuildLibraryScene(GameObject& root) {
    AddMissingCoreManagers(root);

    GameObject* canvasObject = root.AddChild("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* background = AddFill(*canvasObject, "Background");
    AddImage(*background, "UI/library_background.png")->raycastTarget = false;

    // The managers sit beside the canvas, so hiding a panel does not switch them off.
    GameObject* managers = root.AddChild("Library");
    auto* library = managers->AddComponent<LibraryManager>();
    auto* details = managers->AddComponent<BookDetailsManager>();

    // The builders keep references to these managers and the canvas, so both have to exist before
    // this point.
    BuildLibraryPage(*canvasObject, *library);
    BuildPages(*canvasObject, *library);
    BuildNavBar(*canvasObject, *library);
    BuildTopBar(*canvasObject, *library);
    BuildMailbox(*canvasObject, *library);
    BuildBookPage(*canvasObject, *details);
    BuildTutorialOffer(*canvasObject, *library);
    // Over the book page, whose locked chapters open it.
    BuildNotEnoughItemPopup(*canvasObject, *managers->AddComponent<PopupNotEnoughItem>());
    BuildRewardPanels(root, *canvasObject);
    BuildDebugPanel(root);
}

}  // namespace scenes
