/*
 * Builds the library's two kinds of shelf, the paged banner row and the titled row of books, and
 * the slots that go on them. The two accessors hand the shelf builders to the library as
 * templates, and a shelf in turn carries the builder of its own slots and the object to put them
 * in. The builders make empty widgets and store them in the slot components' fields, to be filled
 * in with a book's pictures and texts later. A tap on a cover goes through its button to the
 * slot's ButtonSelectBook.
 */
#include "scenes/library/LibraryShelves.h"

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "library/LibraryBannerShelfSlot.h"
#include "library/LibraryBannerSlot.h"
#include "library/LibraryBookSlot.h"
#include "library/LibraryBookshelfSlot.h"
#include "scenes/common/Widgets.h"
#include "services/ScrollRectEx.h"
#include "services/ScrollRectSnapper.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;
constexpr float kBannerW = 1000, kBannerH = 420;
// Holds a cover of 420 that starts 4 down, with 6 left below it.
constexpr float kBannerViewH = 430;
constexpr float kCoverW = 300, kCoverH = 450;
// The cover takes 450, the name runs from 462 to 526 and the tag from 526 to 560, so a change to
// one of these needs a matching change here.
constexpr float kBookSlotH = 560;
constexpr float kShelfTitleH = 76;
constexpr float kEdge = 40;

// A horizontal strip under `parent` that scrolls its Content sideways inside a masked
// viewport; a vertical swipe on it goes to the library page. The content grows with
// the slots put in it.
GameObject* AddHorizontalStrip(GameObject& parent, std::string name, float y, float h,
                               float spacing, float padding, ScrollRectEx*& scroll) {
    GameObject* view = AddBox(parent, std::move(name), 0, y, kScreenW, h);
    // Catches drags in the gaps between slots.
    AddImage(*view, "", Color::Clear());
    GameObject* viewport = AddFill(*view, "Viewport");
    viewport->AddComponent<RectMask2D>();
    // The initial width is one screen; the size fitter then replaces it with the width of the
    // slots, spacing and padding.
    GameObject* content = AddBox(*viewport, "Content", 0, 0, kScreenW, h);
    auto* row = content->AddComponent<HorizontalLayoutGroup>();
    row->spacing = spacing;
    row->padding.left = row->padding.right = padding;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
    // The scroll component is also handed back through the reference argument, while the return
    // value is the content that slots are added to.
    scroll = view->AddComponent<ScrollRectEx>();
    SetUpScroll(*scroll, *viewport, *content, true);
    return content;
}

// A gold ribbon with "Coming soon" on it, centred in a box of the given width at y.
GameObject* AddComingSoonRibbon(GameObject& parent, float width, float y) {
    constexpr float kRibbonW = 260, kRibbonH = 64;
    // Centring gives x = (1000 - 260) / 2 = 370 on a banner and (300 - 260) / 2 = 20 on a book
    // cover.
    GameObject* ribbon =
        AddBox(parent, "ComingSoon", (width - kRibbonW) / 2, y, kRibbonW, kRibbonH);
    AddImage(*ribbon, "UI/ribbon.png")->raycastTarget = false;
    AddLocalisedLabel(*ribbon, "Text", "Common_ComingSoon",
                      {28, palette::kGoldText, TextAnchor::MiddleCenter, FontStyle::Bold});
    return ribbon;
}

// Title art over a picture; the pictures carry their own lettering, so it stays hidden
// until art without lettering needs it.
Image* AddHiddenTitleArt(GameObject& parent, float x, float y, float w, float h) {
    GameObject* title = AddBox(parent, "Title", x, y, w, h);
    Image* image = AddImage(*title, "");
    image->preserveAspect = true;
    image->raycastTarget = false;
    title->SetActive(false);
    return image;
}

void BuildBannerSlot(GameObject& root) {
    // A slot is as wide as the screen although its cover is only 1000. The shelf pages by 1080 and
    // its row has no spacing, so the third banner starts at exactly 2160 and its cover sits 40 in
    // from the edge.
    EnsureRectTransform(root).sizeDelta = {kScreenW, kBannerViewH};
    auto* slot = root.AddComponent<LibraryBannerSlot>();
    GameObject* cover = AddBox(root, "Cover", (kScreenW - kBannerW) / 2, 4, kBannerW, kBannerH);
    slot->bannerCoverImage = AddImage(*cover, "");
    auto* button = MakeButton(*cover);
    // Keeps a disabled button from tinting the banner's picture.
    button->colors.disabledColor = Color::White();
    slot->bannerSlotButton = button;
    GameObject* frame = AddFill(*cover, "Frame");
    AddImage(*frame, "UI/cover_frame.png")->raycastTarget = false;
    slot->bannerTitleImage = AddHiddenTitleArt(*cover, 40, 60, 480, 180);
    slot->comingSoonObj = AddComingSoonRibbon(*cover, kBannerW, kBannerH - 96);
    // The listener holds the slot weakly, so a click after the slot is gone does nothing.
    WeakRef<LibraryBannerSlot> self(slot);
    button->onClick.AddListener([self] {
        if (self) self->ButtonSelectBook();
    });
}

void BuildBannerShelf(GameObject& root) {
    EnsureRectTransform(root).sizeDelta = {kScreenW, kBannerShelfHeight};
    auto* shelf = root.AddComponent<LibraryBannerShelfSlot>();
    // Leaving 500 - 430 = 70 of the height uncovered gives the viewport the height of a banner
    // slot. The dots go into that strip, from 446 to 486.
    GameObject* viewport = AddFill(root, "Viewport", 0, kBannerShelfHeight - kBannerViewH, 0, 0);
    AddImage(*viewport, "", Color::Clear());
    viewport->AddComponent<RectMask2D>();
    GameObject* content = AddBox(*viewport, "Content", 0, 0, kScreenW, kBannerViewH);
    auto* row = content->AddComponent<HorizontalLayoutGroup>();
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
    GameObject* dots = AddBox(root, "Dots", 0, kBannerViewH + 16, kScreenW, 40);
    // The shelf gets the function itself and not a finished banner, so it can make as many slots
    // as it needs under the content below.
    shelf->bannerslotPrefab = BuildBannerSlot;
    shelf->bannerslotSpawnLoc = content;
    // Paging needs the same width as the slots; a different value would leave banners stopping off
    // centre.
    shelf->rectSnapper = MakePagedRow(root, *viewport, *content, kScreenW, dots);
}

void BuildBookSlot(GameObject& root) {
    EnsureRectTransform(root).sizeDelta = {kCoverW, kBookSlotH};
    auto* slot = root.AddComponent<LibraryBookSlot>();
    GameObject* cover = AddBox(root, "Cover", 0, 0, kCoverW, kCoverH);
    slot->bookCoverImage = AddImage(*cover, "");
    slot->missingCoverSprite = SpriteOf("UI/cover_placeholder.png");
    auto* button = MakeButton(*cover);
    // The cover's own tint says the book is coming soon; the button must not add to it.
    button->colors.disabledColor = Color::White();
    slot->bookSlotButton = button;
    // The frame lies over the cover but takes no touches, so taps still reach the cover's button.
    GameObject* frame = AddFill(*cover, "Frame");
    AddImage(*frame, "UI/cover_frame.png")->raycastTarget = false;
    slot->bookTitleImage = AddHiddenTitleArt(*cover, 20, 300, kCoverW - 40, 120);

    // Shown for books that can be opened: the cover's badge, when it has a message.
    GameObject* available = AddFill(*cover, "Available");
    slot->bookCoverMessageObj = available;
    // The badge is a separate object inside Available, so it can be hidden for a book without a
    // message while Available itself stays on.
    GameObject* badge = AddBox(*available, "Badge", 14, 14, 130, 56);
    AddImage(*badge, "UI/rose_badge.png")->raycastTarget = false;
    slot->bookCoverMessageText = AddLabel(
        *badge, "Text", "", {26, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});
    slot->bookCoverMessage = badge;
    // Half the ribbon's height is 32, so y = 450 / 2 - 32 = 193 puts its middle at 225, the middle
    // of the cover.
    slot->comingSoonObj = AddComingSoonRibbon(*cover, kCoverW, kCoverH / 2 - 32);

    GameObject* name = AddBox(root, "Name", 4, kCoverH + 12, kCoverW - 8, 64);
    slot->bookNameText =
        AddText(*name, "", {28, palette::kCream, TextAnchor::UpperLeft, FontStyle::Bold});
    // The tag begins right where the name's box ends, so a name that is too long is cut off
    // instead of running into it.
    slot->bookNameText->verticalOverflow = VerticalWrapMode::Truncate;
    slot->bookNameText->lineSpacing = 0.95f;
    GameObject* tag = AddBox(root, "Tag", 4, kCoverH + 76, kCoverW - 8, 34);
    slot->bookTag = AddText(*tag, "", {24, palette::kPink});

    // Held weakly for the same reason as in the banner slot.
    WeakRef<LibraryBookSlot> self(slot);
    button->onClick.AddListener([self] {
        if (self) self->ButtonSelectBook();
    });
}

void BuildBookShelf(GameObject& root) {
    EnsureRectTransform(root).sizeDelta = {kScreenW, kBookShelfHeight};
    auto* shelf = root.AddComponent<LibraryBookshelfSlot>();
    // The name ends at 62, the divider runs from 66 to 78, and the row of books from 90 to 650,
    // inside a shelf of 660.
    GameObject* name = AddBox(root, "Name", kEdge, 0, kScreenW - 2 * kEdge, kShelfTitleH - 14);
    shelf->bookshelfName = AddText(
        *name, "", {46, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Normal, "title"});
    GameObject* line = AddBox(root, "Line", kEdge, kShelfTitleH - 10, 360, 12);
    AddImage(*line, "UI/divider.png")->raycastTarget = false;
    ScrollRectEx* scroll = nullptr;
    // Using kEdge as padding lines the first cover up with the name and the divider at 40. With a
    // spacing of 28 the second cover starts at 40 + 300 + 28 = 368.
    shelf->bookslotSpawnLoc =
        AddHorizontalStrip(root, "Row", kShelfTitleH + 14, kBookSlotH, 28, kEdge, scroll);
    shelf->bookslotPrefab = BuildBookSlot;
}

}  // namespace

// Hands over the builder without running it; a shelf comes into being when the template is used.
Template BannerShelfTemplate() {
    return BuildBannerShelf;
}

Template BookShelfTemplate() {
    return BuildBookShelf;
}

}  // namespace scenes
