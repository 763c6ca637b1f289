/*
 * Builds the profile page, from banner, avatar and name down to the reading history, and ties it
 * to ProfileManager. BuildProfilePage reads the content data, puts the managers on an object of
 * their own, then runs the builders, which store their widgets in the managers' fields; helpers
 * add the collections, the shop and the touch effects. Panels meant to cover the whole screen hang
 * from the canvas and are moved to the front when the scene starts. The library works the page
 * through two returned callbacks that hold weak references.
 */
#include "scenes/library/ProfilePage.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "library/LibraryBookSlot.h"
#include "profile/ProfileManager.h"
#include "profile/ProfileObjectDetailsManager.h"
#include "profile/ProfileShopManager.h"
#include "profile/TouchEffectDisplayManager.h"
#include "profile/TouchEffectManager.h"
#include "scenes/common/StartHook.h"
#include "scenes/library/ProfilePageParts.h"

namespace scenes {

using namespace engine;
using namespace profilepage;

namespace {

// The avatar starts at 300 and the banner ends at 405, so they overlap by 105. BuildIdentity must
// run after BuildBanner for the avatar to be drawn on top.
constexpr float kAvatarX = 80, kAvatarY = 300, kAvatarSize = 260;
// The frame pictures ring the avatar with a hole of 0.81 of their size.
constexpr float kFrameSize = 322;
// Covers are 2:3, so a change to one number needs the other to follow: 230 * 3 / 2 = 345.
constexpr float kCoverW = 230, kCoverH = 345;

// The banner shown here is a first picture; the Image is kept in the manager so that another one
// can replace it. The avatar and its frame are handled in the same way.
void BuildBanner(GameObject& page, ProfileManager& profile) {
    GameObject* banner = AddBox(page, "Banner", 0, 0, kScreenW, 405);
    profile.profileBanner = AddImage(*banner, "Database/ProfileShopItem/banner1.png");
    profile.profileBanner->raycastTarget = false;
    // A soft edge where the banner meets the page.
    GameObject* edge = AddBox(page, "BannerEdge", 0, 395, kScreenW, 12);
    AddImage(*edge, "UI/divider.png")->raycastTarget = false;

    Button* shop = AddLocalisedButton(page, "Shop", "UI/button_premium.png", "Profile_Shop",
                                      palette::kGoldText, kScreenW - 40 - 330, 28, 330, 104);
    GameObject* hanger = AddBox(shop->Object(), "Icon", 30, 24, 52, 52);
    Image* icon = AddImage(*hanger, "UI/Icons/hanger.png", palette::kGoldText);
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    // Lays the label out again to leave room for the hanger, which takes 30 to 82 from the
    // button's left edge.
    EnsureRectTransform(*shop->Object().Find("Label")).Stretch(70, 10, 16, 0);
    OnClick(shop, profile, [](ProfileManager& p) { p.ButtonProfileShop(); });
}

void BuildIdentity(GameObject& page, ProfileManager& profile) {
    GameObject* avatar = AddBox(page, "Avatar", kAvatarX, kAvatarY, kAvatarSize, kAvatarSize);
    profile.profileAvatar = AddImage(*avatar, "Database/ProfileShopItem/avatar1.png");
    profile.profileAvatar->raycastTarget = false;
    // Half the difference in size, (322 - 260) / 2 = 31, is how far the frame reaches past the
    // avatar on each side, which keeps their centres together. The hole of 0.81 * 322, about 261,
    // then fits the 260 wide avatar.
    const float inset = (kFrameSize - kAvatarSize) / 2;
    GameObject* frame = AddBox(*avatar, "Frame", -inset, -inset, kFrameSize, kFrameSize);
    profile.profileFrame = AddImage(*frame, "Database/ProfileShopItem/frame1.png");
    profile.profileFrame->raycastTarget = false;

    // Sits on the avatar's lower right corner: from (270, 476) its 96 units reach 26 past the
    // right edge and 12 below the bottom one. It is built after the avatar and frame so that it is
    // drawn over them.
    Button* badge = AddIconButton(page, "Badge", "UI/Icons/crown.png", kAvatarX + kAvatarSize - 70,
                                  kAvatarY + kAvatarSize - 84, 96);
    badge->Object().Find("Glyph")->GetComponent<Image>()->color = palette::kGoldText;
    OnClick(badge, profile, [](ProfileManager& p) { p.ButtonMembershipBadge(); });
    profile.membershipBadgeObj = &badge->Object();
    // Hidden as built; the manager holds the object and can show it from there.
    badge->Object().SetActive(false);

    const float x = kAvatarX + kAvatarSize + 50;
    GameObject* name = AddBox(page, "Name", x, 432, kScreenW - x - 150, 84);
    Text* nameText = AddText(
        *name, "Player", {54, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Normal, "title"});
    // The player types this: no markup of theirs is read as styling.
    nameText->richText = false;
    nameText->horizontalOverflow = HorizontalWrapMode::Overflow;
    // The size may run from 28 to 54, so the 54 in the style above is the largest a name gets and
    // a long one can shrink.
    nameText->bestFit = true;
    nameText->resizeTextMinSize = 28;
    nameText->resizeTextMaxSize = 54;
    profile.profileNameText = nameText;
    Button* edit =
        AddIconButton(page, "EditName", "Profile/UI/pencil.png", kScreenW - 40 - 88, 430, 88);
    OnClick(edit, profile, [](ProfileManager& p) { p.ButtonChangeName(); });

    GameObject* id = AddBox(page, "UserID", x, 520, kScreenW - x - 40, 50);
    profile.userIDText = AddText(*id, "", {28, palette::kLavender, TextAnchor::MiddleLeft});
}

void AddSectionTitle(GameObject& page, std::string name, std::string key, float y) {
    GameObject* title = AddBox(page, std::move(name), 60, y, kScreenW - 120, 64);
    AddLocalisedLabel(*title, "Text", std::move(key),
                      {42, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Normal, "title"});
}

void BuildCollectionButtons(GameObject& page, ProfileManager& profile) {
    AddSectionTitle(page, "CollectionsTitle", "Profile_Collections", 610);
    GameObject* row = AddBox(page, "Collections", 60, 690, kScreenW - 120, 230);
    struct Entry {
        const char* name;
        const char* key;
        const char* icon;
        // The number given to ChangeProfileState when the card is pressed. It starts at 1, not 0,
        // and has to agree with the states that method knows.
        int32_t stat;
    };
    const Entry entries[] = {{"Pictures", "Profile_Pictures", "UI/Icons/camera.png", 1},
                             {"Items", "Profile_Items", "UI/Icons/star.png", 2},
                             {"LoveInterests", "Profile_LoveInterests", "UI/Icons/heart.png", 3}};
    // Two gaps of 30 and three cards fill the row. On a screen 1080 wide each card gets (1080 -
    // 120 - 60) / 3 = 300, and the cards start at 0, 330 and 660.
    const float w = (kScreenW - 120 - 2 * 30) / 3;
    float x = 0;
    for (const Entry& e : entries) {
        GameObject* card = AddBox(*row, e.name, x, 0, w, 230);
        Image* back = AddImage(*card, "UI/panel_dark.png");
        auto* button = MakeButton(*card);
        button->targetGraphic = back;
        GameObject* icon = AddBox(*card, "Icon", (w - 100) / 2, 34, 100, 100);
        Image* image = AddImage(*icon, e.icon, palette::kPink);
        image->raycastTarget = false;
        image->preserveAspect = true;
        GameObject* label = AddBox(*card, "Label", 10, 146, w - 20, 60);
        AddLocalisedLabel(*label, "Text", e.key,
                          {30, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});
        // Copies the number into the handler. The entries are a local array, so a reference to one
        // would dangle after this function returns.
        OnClick(button, profile,
                [stat = e.stat](ProfileManager& p) { p.ChangeProfileState(stat); });
        x += w + 30;
    }
}

// A small cover of the read history: the library's book slot, without badges.
void BuildHistoryTile(GameObject& parent, ProfileManager& profile, int index, float x, float y) {
    // The index counts from 0 and the object names from 1, so the first tile is Book1. The extra
    // 60 units of height hold the book's name under the cover.
    GameObject* root =
        AddBox(parent, "Book" + std::to_string(index + 1), x, y, kCoverW, kCoverH + 60);
    auto* slot = root->AddComponent<LibraryBookSlot>();
    GameObject* cover = AddBox(*root, "Cover", 0, 0, kCoverW, kCoverH);
    slot->bookCoverImage = AddImage(*cover, "");
    slot->missingCoverSprite = SpriteOf("UI/cover_placeholder.png");
    auto* button = MakeButton(*cover);
    // White keeps the cover from being tinted while its button is disabled.
    button->colors.disabledColor = Color::White();
    slot->bookSlotButton = button;
    GameObject* frame = AddFill(*cover, "Frame");
    AddImage(*frame, "UI/cover_frame.png")->raycastTarget = false;
    GameObject* name = AddBox(*root, "Name", 2, kCoverH + 8, kCoverW - 4, 52);
    slot->bookNameText =
        AddText(*name, "", {26, palette::kCream, TextAnchor::UpperLeft, FontStyle::Bold});
    // A name too long for its 52 unit high box is cut off there instead of running on down the
    // page.
    slot->bookNameText->verticalOverflow = VerticalWrapMode::Truncate;
    WeakRef<LibraryBookSlot> self(slot);
    button->onClick.AddListener([self] {
        if (self) self->ButtonSelectBook();
    });
    // Tiles are added from left to right, so an entry's place in this list is also its place on
    // the page.
    profile.bookHistorySlotList.push_back(slot);
}

void BuildHistory(GameObject& page, ProfileManager& profile) {
    AddSectionTitle(page, "HistoryTitle", "Profile_RecentlyRead", 950);
    GameObject* history = AddBox(page, "History", 0, 1030, kScreenW, kCoverH + 60);
    // Equal space at both ends and between the covers. On a screen 1080 wide this is (1080 - 690)
    // / 4 = 97.5, which puts the tiles at 97.5, 425 and 752.5.
    const float gap = (kScreenW - 3 * kCoverW) / 4;
    for (int i = 0; i < 3; ++i)
        BuildHistoryTile(*history, profile, i, gap + static_cast<float>(i) * (kCoverW + gap), 0);
    GameObject* none = AddBox(page, "NoHistory", 60, 1030, kScreenW - 120, kCoverH);
    AddImage(*none, "UI/panel_dark.png")->raycastTarget = false;
    AddLocalisedLabel(*none, "Text", "Profile_NoHistory",
                      {34, palette::kLavender, TextAnchor::MiddleCenter, FontStyle::Italic});
    // The hint lies over the covers' place and is still active after the build, so it is up to the
    // manager to hide it when there are books to show.
    profile.noHistoryHint = none;
}

void BuildTouchEffectButton(GameObject& page, ProfileManager& profile) {
    Button* button =
        AddLocalisedButton(page, "TouchEffects", "UI/button_secondary.png", "Profile_TouchEffects",
                           palette::kCream, 90, 1462, 900, 116);
    GameObject* box = AddBox(button->Object(), "Icon", 40, 28, 60, 60);
    Image* icon = AddImage(*box, "Database/TouchEffect/stardust.png", palette::kCream);
    icon->raycastTarget = false;
    OnClick(button, profile, [](ProfileManager& p) { p.ButtonTouchEffect(); });
}

// Builds the dialog for changing the name and hides it. It is returned so that the caller can add
// it to the panels brought to the front.
GameObject* BuildNamePanel(GameObject& canvas, ProfileManager& profile) {
    GameObject* modal = AddModal(canvas, "ProfileName", 760);
    // AddModal must provide a child called Panel, as the rest of the dialog is placed inside it.
    GameObject* panel = modal->Find("Panel");
    const float w = kScreenW - 140;
    GameObject* title = AddBox(*panel, "Title", 60, 90, w - 120, 100);
    AddLocalisedLabel(*title, "Text", "Profile_ProfileName_Title",
                      {56, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});

    GameObject* o = AddBox(*panel, "Field", 80, 230, w - 160, 120);
    Image* back = AddImage(*o, "UI/input_field.png");
    Text* text =
        AddLabel(*o, "Text", "", {46, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Bold});
    // Typed text and placeholder get the same rectangle, so the hint stands exactly where the name
    // will appear.
    EnsureRectTransform(text->Object()).Stretch(40, 10, 40, 6);
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    // Markup typed by the player is shown as plain characters while editing, just as in the name
    // on the page.
    text->richText = false;
    Text* placeholder = AddLabel(
        *o, "Placeholder", "", {38, palette::kMuted, TextAnchor::MiddleCenter, FontStyle::Italic});
    EnsureRectTransform(placeholder->Object()).Stretch(40, 10, 40, 6);
    auto* field = o->AddComponent<InputField>();
    field->targetGraphic = back;
    field->textComponent = text;
    field->placeholder = placeholder;
    field->contentType = InputContentType::Standard;
    // Enough for 25 characters and the spaces around them; the rule decides the rest.
    field->characterLimit = 40;
    profile.profileNameInputField = field;
    profile.profileNamePlaceHolder = placeholder;

    GameObject* rule = AddBox(*panel, "Rule", 80, 364, w - 160, 60);
    AddLocalisedLabel(*rule, "Text", "Profile_ProfileName_Rule",
                      {30, palette::kMuted, TextAnchor::MiddleCenter});
    // Margins of 80 and a gap of 40 are taken off before halving, so Confirm ends at 80 + 2 *
    // buttonW + 40 = w - 80, level with the field above.
    const float buttonW = (w - 160 - 40) / 2;
    Button* cancel = AddLocalisedButton(*panel, "Cancel", "UI/button_secondary.png",
                                        "Common_Cancel", palette::kCream, 80, 480, buttonW, 124);
    OnClick(cancel, profile, [](ProfileManager& p) { p.ButtonCloseChangeNamePanel(); });
    Button* confirm =
        AddLocalisedButton(*panel, "Confirm", "UI/button_primary.png", "Common_Confirm",
                           palette::kCream, 80 + buttonW + 40, 480, buttonW, 124);
    OnClick(confirm, profile, [](ProfileManager& p) { p.ButtonConfirmName(); });
    profile.profileNamePanel = modal;
    modal->SetActive(false);
    return modal;
}

}  // namespace

// The content is read and the rewards are checked before any widget is made. The parent must
// itself have a parent, which is taken to be the canvas and is used without a null check.
LibraryScreen BuildProfilePage(GameObject& parent, const LibraryPageEntry& entry) {
    const ContentFolder* content = parent.GetWorld().services.content;
    const ProfileShopCatalogue catalogue = ReadProfileShopCatalogue(content);
    const ProfileCollections collections = ReadProfileCollections(content);
    std::vector<int32_t> effectIDs;
    // Without a TouchEffectManager the list stays empty, and CheckCollectionRewards then runs with
    // no effect IDs.
    if (TouchEffectManager::instance)
        for (const auto& effect : TouchEffectManager::instance->touchEffectList)
            effectIDs.push_back(effect.touchEffectID);
    CheckCollectionRewards(collections, catalogue, effectIDs);
    GameObject& canvas = *parent.Parent();

    // The managers live on an object that is always active, so they start with the
    // library whether or not the page is shown.
    GameObject* managers = parent.AddChild("ProfileManagers");
    auto* profile = managers->AddComponent<ProfileManager>();
    auto* shop = managers->AddComponent<ProfileShopManager>();
    auto* viewer = managers->AddComponent<ProfileObjectDetailsManager>();
    auto* effects = managers->AddComponent<TouchEffectDisplayManager>();
    // The same three lists go to the collection pages, which draw the reward from them. Keeping
    // one source for both means that the reward shown matches the one the manager holds.
    profile->cgRewardItemList = collections.pictureRewards;
    profile->itemRewardItemList = collections.itemRewards;
    profile->LoverRewardItemList = collections.loveInterestRewards;

    GameObject* page = AddFill(parent, entry.name);
    AddImage(*page, "UI/library_background.png");
    profile->profileMainObj = page;
    BuildBanner(*page, *profile);
    BuildIdentity(*page, *profile);
    BuildCollectionButtons(*page, *profile);
    BuildHistory(*page, *profile);
    BuildTouchEffectButton(*page, *profile);
    // These three calls come before the search by name further down, which expects their panels to
    // be on the canvas already.
    BuildCollections(*page, canvas, *profile, *viewer, collections);
    BuildProfileShop(parent, canvas, *shop, catalogue);
    BuildTouchEffectPage(parent, canvas, *effects);

    // Panels over the whole screen go over the navigation and top bars, which the
    // library builds after its pages: they move to the top once the scene is built.
    std::vector<WeakRef<GameObject>> overlays = {BuildNamePanel(canvas, *profile)};
    Text* toastText = nullptr;
    // The toast's text comes back through the pointer, because the manager needs the object to
    // show it and the text to fill it.
    profile->membershipExpireToast = AddToast(canvas, "MembershipToast", 1560, &toastText);
    profile->membershipExpireToastText = toastText;
    overlays.emplace_back(profile->membershipExpireToast);
    for (const char* name : {"ProfileViewer", "ProfileShopConfirm", "TouchEffectConfirm"})
        overlays.emplace_back(canvas.Find(name));
    // The list is copied into the handler, since the local one is gone when the scene starts. Each
    // panel in turn becomes the last sibling, so the final one ends on top: name dialog, toast,
    // viewer, shop confirmation, touch effect confirmation. A name that was not found or a
    // destroyed panel is skipped.
    managers->AddComponent<StartHook>()->onStart = [overlays] {
        for (const WeakRef<GameObject>& overlay : overlays)
            if (overlay) overlay->SetAsLastSibling();
    };
    page->SetActive(false);

    WeakRef<ProfileManager> profileRef(profile);
    WeakRef<ProfileShopManager> shopRef(shop);
    WeakRef<GameObject> pageRef(page);
    return {[profileRef, shopRef](bool stat, int32_t) {
                if (profileRef) profileRef->EnableProfilePanel(stat);
                // The shop is built under the parent and not under this page, so hiding the page
                // would not hide it. Leaving the profile therefore closes the shop as well, while
                // showing the profile leaves the shop as it is.
                if (!stat && shopRef) shopRef->EnableProfileShopPanel(false, 0);
            },
            [pageRef] { return pageRef && pageRef->activeSelf(); }};
}

}  // namespace scenes
