/*
 * Builds the three collection pages of the profile, for pictures, items and love interests, and
 * the viewer that covers the screen. BuildCollections runs one template for each kind: the page's
 * manager gets the book list and a function that builds a book row, and each row gets a function
 * that builds its tiles. Rows and tiles are therefore made when those functions are called, not
 * while the page is being built. Widgets are handed on through the fields of managers and slots,
 * and ProfileManager receives the three page objects.
 */
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "playerdata/ItemObtainer.h"
#include "profile/ProfileCollectionManager.h"
#include "profile/ProfileCollectionSlots.h"
#include "profile/ProfileManager.h"
#include "profile/ProfileObjectDetailsManager.h"
#include "scenes/library/ProfilePageParts.h"
#include "services/ScrollRectEx.h"

namespace scenes::profilepage {

using namespace engine;

namespace {

constexpr float kTileW = 250, kTileH = 297;
constexpr float kLoverTileH = 360;
constexpr float kRowTop = 190;
constexpr const char* kMissingPicture = "Database/Collection/missing.png";

// A row needs the height of its tiles before there are any, so it is given here. It must agree
// with the size that the tile builders set on their own root.
float TileHeight(CollectionKind kind) {
    return kind == CollectionKind::LoveInterests ? kLoverTileH : kTileH;
}

// A collected picture or item: the picture in a frame, dark under a lock until it is
// collected. Items are effect pictures the shape of the screen: they stand whole in the
// middle of the tile.
template <typename Slot>
void BuildPictureTile(GameObject& root, bool item) {
    // The slot type and the item flag go together: TileTemplate pairs ProfileCGSlot with false and
    // ProfileItemSlot with true.
    EnsureRectTransform(root).sizeDelta = {kTileW, kTileH};
    Image* back = AddImage(root, "UI/panel_dark.png");
    auto* slot = root.AddComponent<Slot>();
    auto* button = MakeButton(root);
    button->targetGraphic = back;
    // White leaves the panel untinted, so a tile whose button is disabled does not fade on top of
    // its lock and darkened picture.
    button->colors.disabledColor = Color::White();
    // The mask keeps the picture 6 units inside the tile's edge. Children are drawn in the order
    // they are added, so the frame must come after this window and the lock after the frame.
    GameObject* window = AddFill(root, "Window", 6, 6, 6, 6);
    window->AddComponent<RectMask2D>();
    GameObject* picture = AddFill(*window, "Picture");
    // The full tile height at a 9:16 shape gives a width of 297 * 9 / 16, about 167, centred in
    // the 250 wide tile.
    if (item) EnsureRectTransform(*picture).Place({0.5f, 0.5f}, {0, 0}, {kTileH * 9 / 16, kTileH});
    Image* image = AddImage(*picture, "");
    image->preserveAspect = true;
    image->raycastTarget = false;
    GameObject* frame = AddFill(root, "Frame");
    AddImage(*frame, "UI/cover_frame.png")->raycastTarget = false;
    GameObject* lock = AddBox(root, "Lock", (kTileW - 84) / 2, (kTileH - 84) / 2, 84, 84);
    AddImage(*lock, "UI/Icons/lock.png", palette::kLavender)->raycastTarget = false;
    // The lock is visible as built, so a tile looks locked until something hides the mark through
    // this field.
    slot->lockedMark = lock;
    slot->missingSprite = SpriteOf(kMissingPicture);
    WeakRef<Slot> self(slot);
    // The two slot types name their fields and click methods differently. The test has to be made
    // at compile time, since each branch compiles for its own type and not for the other.
    if constexpr (std::is_same_v<Slot, ProfileCGSlot>) {
        slot->cgButton = button;
        slot->cgSprite = image;
        button->onClick.AddListener([self] {
            if (self) self->ButtonViewCG();
        });
    } else {
        slot->itemButton = button;
        slot->itemSprite = image;
        button->onClick.AddListener([self] {
            if (self) self->ButtonViewItem();
        });
    }
}

// Everything is placed from the portrait, 250 - 50 = 200 square and reaching from 22 to 222. The
// name follows from 230 to 280, then the progress line; its lowest box ends at 284 + 48 = 332,
// inside the 360 high tile. Unlike the picture tiles this one has no lock, and its button gets no
// handler here.
void BuildLoverTile(GameObject& root) {
    EnsureRectTransform(root).sizeDelta = {kTileW, kLoverTileH};
    Image* back = AddImage(root, "UI/panel_dark.png");
    auto* slot = root.AddComponent<ProfileLoverSlot>();
    auto* button = MakeButton(root);
    button->targetGraphic = back;
    button->colors.disabledColor = Color::White();
    slot->loverButton = button;
    // The panel's art has a soft edge of its own; the portrait sits inside it.
    constexpr float kPortrait = kTileW - 50;
    GameObject* portrait = AddBox(root, "Portrait", 25, 22, kPortrait, kPortrait);
    slot->loverSprite = AddImage(*portrait, "");
    slot->loverSprite->raycastTarget = false;
    slot->missingSprite = SpriteOf(kMissingPicture);
    GameObject* frame = AddFill(*portrait, "Frame");
    AddImage(*frame, "UI/cover_frame.png")->raycastTarget = false;
    GameObject* name = AddBox(root, "Name", 20, kPortrait + 30, kTileW - 40, 50);
    slot->loverNameText =
        AddText(*name, "", {32, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});
    const float y = kPortrait + 90;
    GameObject* heart = AddBox(root, "Heart", 24, y, 36, 36);
    Image* icon = AddImage(*heart, "UI/Icons/heart.png");
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    slot->loverProgressionSlider = AddProgressBar(root, "Bar", 64, y + 5, 80, 26);
    GameObject* percent = AddBox(root, "Percent", 146, y - 6, 84, 48);
    slot->loverProgressionText =
        AddText(*percent, "", {26, palette::kPink, TextAnchor::MiddleRight, FontStyle::Bold});
}

// Love interests leave the switch and take the last return, so a kind added later without a case
// of its own would get the lover tile too.
Template TileTemplate(CollectionKind kind) {
    switch (kind) {
        case CollectionKind::Pictures:
            return [](GameObject& root) { BuildPictureTile<ProfileCGSlot>(root, false); };
        case CollectionKind::Items:
            return [](GameObject& root) { BuildPictureTile<ProfileItemSlot>(root, true); };
        case CollectionKind::LoveInterests:
            break;
    }
    return BuildLoverTile;
}

// The reward of a complete book: its gems, and a gift when it gives more.
void BuildRewardAmount(GameObject& root, const std::vector<DefinitionManager::Item>& rewards,
                       GameObject*& shown) {
    // Uses the same rectangle as the row's Claimed mark, so one of the two should be showing at a
    // time.
    GameObject* amount = AddBox(root, "Reward", 810, 138, 210, 48);
    const int32_t gems =
        ItemObtainer::ItemListContainsItemCount(rewards, DefinitionManager::ItemType::Gem);
    // One item that is not a gem is enough for the gift, whatever its type or amount. An empty
    // list gives no gift.
    const bool more = std::any_of(rewards.begin(), rewards.end(), [](const auto& item) {
        return item.itemType != DefinitionManager::ItemType::Gem;
    });
    // With a gift the gems take 0 to 150 and the gift 158 to 206 of the 210 units. Without one the
    // gems move to 40, nearer the middle.
    Text* count = AddGemAmount(*amount, "Gems", more ? 0 : 40, 0, 150, 48, palette::kCream);
    count->text = "+" + std::to_string(gems);
    if (more) {
        GameObject* gift = AddBox(*amount, "Gift", 158, 0, 48, 48);
        AddImage(*gift, "UI/Icons/gift.png", palette::kPink)->raycastTarget = false;
    }
    shown = amount;
}

// Builds one book's row: title picture, progress and claim button above, a strip of tiles below.
// The height is 190 + 297 + 40 = 527 for pictures and items and 190 + 360 + 40 = 590 for love
// interests.
template <typename Row>
void BuildBookRow(GameObject& root, CollectionKind kind,
                  const std::vector<DefinitionManager::Item>& rewards) {
    const float tileH = TileHeight(kind);
    const float rowH = kRowTop + tileH + 40;
    EnsureRectTransform(root).sizeDelta = {kScreenW, rowH};
    auto* row = root.AddComponent<Row>();
    GameObject* panel = AddBox(root, "Panel", 30, 0, kScreenW - 60, rowH);
    AddImage(*panel, "UI/panel_dark.png");
    GameObject* title = AddBox(root, "Title", 60, 26, 330, 124);
    row->bookTitleIcon = AddImage(*title, "");
    row->bookTitleIcon->preserveAspect = true;
    row->bookTitleIcon->raycastTarget = false;
    row->progressSlider = AddProgressBar(root, "Bar", 420, 54, 360, 34);
    GameObject* count = AddBox(root, "Count", 420, 98, 360, 56);
    row->progressText =
        AddText(*count, "", {36, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Bold});
    Button* claim = AddLocalisedButton(root, "Claim", "UI/button_primary.png", "Profile_Claim",
                                       palette::kCream, 810, 30, 210, 104);
    row->claimRewardButton = claim;
    // The handler refers to the slot as a ProfileCollectionBookSlot, so a Row type must derive
    // from it as well as have the fields filled in here.
    WeakRef<ProfileCollectionBookSlot> self(row);
    claim->onClick.AddListener([self] {
        if (self) self->ButtonClaimReward();
    });
    BuildRewardAmount(root, rewards, row->claimRewardAmount);
    GameObject* claimed = AddBox(root, "Claimed", 810, 138, 210, 48);
    GameObject* check = AddBox(*claimed, "Check", 20, 0, 48, 48);
    AddImage(*check, "UI/Icons/check.png", palette::kPink)->raycastTarget = false;
    GameObject* label = AddBox(*claimed, "Label", 74, 0, 136, 48);
    AddLocalisedLabel(*label, "Text", "Profile_Claimed",
                      {28, palette::kPink, TextAnchor::MiddleLeft, FontStyle::Bold});
    row->claimedHint = claimed;

    // The tiles scroll sideways; an upward swipe on them still scrolls the page.
    GameObject* strip = AddBox(root, "Tiles", 30, kRowTop, kScreenW - 60, tileH + 10);
    // A clear image draws nothing but still takes touches, so a drag that starts in the gap
    // between two tiles is caught by the strip.
    AddImage(*strip, "", Color::Clear());
    GameObject* viewport = AddFill(*strip, "Viewport");
    viewport->AddComponent<RectMask2D>();
    GameObject* content = AddBox(*viewport, "Content", 0, 0, kScreenW - 60, tileH + 10);
    auto* line = content->AddComponent<HorizontalLayoutGroup>();
    line->spacing = 24;
    line->padding.left = line->padding.right = 30;
    // Tiles keep the size their builder gave them instead of being stretched to fill the strip.
    line->childForceExpandWidth = line->childForceExpandHeight = false;
    // The width set above is a starting value; the fitter then makes the content as wide as its
    // tiles, gaps and padding. Four tiles need 4 * 250 + 3 * 24 + 2 * 30 = 1132.
    content->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
    SetUpScroll(*strip->AddComponent<ScrollRectEx>(), *viewport, *content, true);
    row->slotPrefab = TileTemplate(kind);
    row->slotPrefabSpawnLoc = content;
}

// Manager, Row and kind must belong to the same collection, because kind picks the tiles that the
// row is to fill. One rewards list serves the whole page, so all its books show the same reward.
template <typename Manager, typename Row>
void BuildCollectionPage(GameObject& page, std::string name, std::string titleKey,
                         CollectionKind kind, const std::vector<CollectionBookRecord>& list,
                         const std::vector<DefinitionManager::Item>& rewards,
                         ProfileManager& profile, GameObject*& pageField) {
    GameObject* sub = AddCoverPage(page, std::move(name), std::move(titleKey));
    // Relies on AddCoverPage making a child called Back that has a Button; the lookup is not
    // checked for null.
    OnClick(sub->Find("Back")->GetComponent<Button>(), profile,
            [](ProfileManager& p) { p.ButtonProfileMainPage(); });
    GameObject* count = AddBox(*sub, "Count", 780, 20, 260, 100);
    Image* star =
        AddImage(*AddBox(*count, "Icon", 0, 24, 52, 52), "UI/Icons/star.png", palette::kPink);
    star->raycastTarget = false;
    Text* text = AddLabel(*count, "Text", "",
                          {44, palette::kPink, TextAnchor::MiddleRight, FontStyle::Bold});
    GameObject* content = AddVerticalList(*sub, kHeaderH, 30);
    // Built the first time the page is shown.
    auto* manager = sub->AddComponent<Manager>();
    manager->dataList = list;
    // The function runs after this build, so it keeps its own copies of kind and rewards. The list
    // behind the reference belongs to a local of BuildProfilePage and is gone by then.
    manager->bookSlotPrefab = [kind, rewards](GameObject& root) {
        BuildBookRow<Row>(root, kind, rewards);
    };
    manager->bookSlotSpawnPos = content;
    manager->displayProgressText = text;
    // Writes to the ProfileManager field that the caller chose for this kind, which is how the
    // manager knows the page.
    pageField = sub;
    sub->SetActive(false);
}

// Hangs from the canvas and not from the page, so that it can cover the bars as well.
// BuildProfilePage looks it up by the name ProfileViewer to bring it to the front, so the name
// must be the same in both places.
void BuildViewer(GameObject& canvas, ProfileObjectDetailsManager& viewer) {
    GameObject* panel = AddFill(canvas, "ProfileViewer");
    AddImage(*panel, "", Color::FromHex(0x120A1C, 0.94f));
    GameObject* picture = panel->AddChild("Picture");
    RectTransform& rect = EnsureRectTransform(*picture);
    rect.Place({0.5f, 0.5f}, {0, 0}, {kScreenW - 40, kScreenH - 360});
    Image* image = AddImage(*picture, "");
    image->preserveAspect = true;
    // Touches pass through the picture to the dark sheet behind it, which is still a raycast
    // target and keeps them from the page underneath.
    image->raycastTarget = false;
    Button* close =
        AddIconButton(*panel, "Close", "UI/Icons/close.png", kScreenW - 40 - 110, 60, 110);
    OnClick(close, viewer, [](ProfileObjectDetailsManager& v) { v.ButtonCloseProfileDetails(); });
    GameObject* hint = AddBox(*panel, "Hint", 60, kScreenH - 150, kScreenW - 120, 80);
    AddLocalisedLabel(*hint, "Text", "Profile_Viewer_Hint",
                      {30, palette::kLavender, TextAnchor::MiddleCenter, FontStyle::Italic});
    viewer.profileObjectDetailsPanel = panel;
    viewer.ProfileObjectDetailsImage = image;
    // Points at the Picture object's own RectTransform, so the manager can change the picture's
    // place and size as well as its sprite. It is valid as long as that object lives.
    viewer.ProfileObjectDetailsImageRT = &rect;
    panel->SetActive(false);
}

}  // namespace

// Must run before BuildProfilePage searches the canvas for the viewer. In each call the manager,
// row type, kind, book list, rewards and page field have to be those of one collection, as nothing
// here checks that they match.
void BuildCollections(GameObject& page, GameObject& canvas, ProfileManager& profile,
                      ProfileObjectDetailsManager& viewer, const ProfileCollections& collections) {
    BuildCollectionPage<ProfileCGManager, ProfileCGBookSlot>(
        page, "Pictures", "Profile_Pictures_Title", CollectionKind::Pictures, collections.pictures,
        collections.pictureRewards, profile, profile.profileCGObj);
    BuildCollectionPage<ProfileItemManager, ProfileItemBookSlot>(
        page, "Items", "Profile_Items_Title", CollectionKind::Items, collections.items,
        collections.itemRewards, profile, profile.profileItemObj);
    BuildCollectionPage<ProfileLoverManager, ProfileLoverBookSlot>(
        page, "LoveInterests", "Profile_LoveInterests_Title", CollectionKind::LoveInterests,
        collections.loveInterests, collections.loveInterestRewards, profile,
        profile.profileLoverObj);
    BuildViewer(canvas, viewer);
}

}  // namespace scenes::profilepage
