/*
 * Pairs the navigation pages and the mailbox with the functions that build their screens, and
 * builds two plain "coming soon" panels. The library scene reads the entries through the two
 * accessors and calls their builders. A builder creates its screen hidden and returns two
 * functions, through which the library later shows or hides the screen and asks whether it is
 * showing.
 */
#include "scenes/library/LibraryPages.h"

#include <string>

#include "engine/core/WeakRef.h"
#include "engine/ui/Image.h"
#include "scenes/common/Widgets.h"
#include "scenes/library/GiftPage.h"
#include "scenes/library/MailboxScreen.h"
#include "scenes/library/MissionPage.h"
#include "scenes/library/ProfilePage.h"
#include "scenes/library/SettingsPage.h"
#include "scenes/library/ShopPage.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;

// navIndex places the nav button and is the subscript into the scene's icon and sprite lists,
// which are sized from this table. The indices must therefore run from 0 to one less than the
// number of entries, without gaps or repeats.
const LibraryPageEntry kPages[] = {
    {LibraryManager::kShopPage, "Shop", "Nav_Shop", "shop", BuildShopPage},
    {LibraryManager::kLibraryPage, "Library", "Nav_Library", "library", nullptr},
    {LibraryManager::kGiftPage, "Gifts", "Nav_Gifts", "gift", BuildGiftPage},
    {LibraryManager::kMissionPage, "Missions", "Nav_Missions", "missions", BuildMissionPage},
    {LibraryManager::kProfilePage, "Profile", "Nav_Profile", "profile", BuildProfilePage},
    {LibraryManager::kSettingsPage, "Settings", "Nav_Settings", "settings", BuildSettingsPage},
};
// It has no place in the navigation bar, so its index is -1 and must not be used as a subscript;
// the scene keeps this screen apart from navScreens.
const LibraryPageEntry kMailbox = {-1, "Mailbox", "Nav_Mailbox", "mail", BuildMailboxScreen};

// Shown and hidden with its object.
LibraryScreen ScreenOf(GameObject& object) {
    // The returned functions may outlive the object, so they hold it weakly: once it is gone,
    // showing does nothing and the visibility check answers false.
    WeakRef<GameObject> ref(&object);
    return {[ref](bool stat, int32_t) {
                if (ref) ref->SetActive(stat);
            },
            [ref] { return ref && ref->activeSelf(); }};
}

// The icon "gift" gives UI/Nav/gift.png, or UI/Nav/gift_on.png when selected.
std::string NavPicture(const LibraryPageEntry& entry, bool selected) {
    return std::string("UI/Nav/") + entry.icon + (selected ? "_on.png" : ".png");
}

}  // namespace

std::span<const LibraryPageEntry> LibraryPageEntries() {
    return kPages;
}

const LibraryPageEntry& MailboxEntry() {
    return kMailbox;
}

LibraryScreen BuildComingSoonPage(GameObject& parent, const LibraryPageEntry& entry) {
    GameObject* page = AddFill(parent, entry.name);
    // Takes the touches the shelves below would otherwise get.
    AddImage(*page, "UI/library_background.png");
    GameObject* title = AddBox(*page, "Title", 60, 90, kScreenW - 120, 100);
    AddLocalisedLabel(*title, "Text", entry.titleKey,
                      {72, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    GameObject* icon = AddBox(*page, "Icon", (kScreenW - 280) / 2, 330, 280, 280);
    AddImage(*icon, NavPicture(entry, true))->raycastTarget = false;
    // The card is 1080 - 180 = 900 wide, so the text boxes of 820 and 780 keep margins of 40 and
    // 60 on both sides.
    GameObject* card = AddBox(*page, "Card", 90, 700, kScreenW - 180, 360);
    AddImage(*card, "UI/panel_dark.png")->raycastTarget = false;
    GameObject* soon = AddBox(*card, "ComingSoon", 40, 60, kScreenW - 260, 90);
    AddLocalisedLabel(*soon, "Text", "Common_ComingSoon",
                      {56, palette::kPink, TextAnchor::MiddleCenter, FontStyle::Bold});
    GameObject* body = AddBox(*card, "Content", 60, 170, kScreenW - 300, 140);
    AddLocalisedLabel(*body, "Text", "Library_ComingSoon_Content",
                      {36, palette::kLavender, TextAnchor::UpperCenter});
    page->SetActive(false);
    return ScreenOf(*page);
}

LibraryScreen BuildComingSoonMailbox(GameObject& parent, const LibraryPageEntry& entry) {
    // x is 1080 - 40 - 620 = 420, which leaves 40 free at the right. Under the canvas, y = 150
    // clears the 132-high top bar.
    GameObject* panel = AddBox(parent, entry.name, kScreenW - 40 - 620, 150, 620, 400);
    AddImage(*panel, "UI/panel_light.png");
    GameObject* icon = AddBox(*panel, "Icon", 48, 44, 96, 96);
    AddImage(*icon, NavPicture(entry, false), palette::kRose)->raycastTarget = false;
    GameObject* title = AddBox(*panel, "Title", 170, 44, 400, 96);
    AddLocalisedLabel(*title, "Text", entry.titleKey,
                      {50, palette::kPlum, TextAnchor::MiddleLeft, FontStyle::Normal, "title"});
    GameObject* soon = AddBox(*panel, "ComingSoon", 48, 170, 524, 70);
    AddLocalisedLabel(*soon, "Text", "Common_ComingSoon",
                      {42, palette::kRose, TextAnchor::MiddleLeft, FontStyle::Bold});
    GameObject* body = AddBox(*panel, "Content", 48, 250, 524, 110);
    AddLocalisedLabel(*body, "Text", "Library_ComingSoon_Content",
                      {32, palette::kMuted, TextAnchor::UpperLeft});
    panel->SetActive(false);
    return ScreenOf(*panel);
}

}  // namespace scenes
