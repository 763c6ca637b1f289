// The profile shop: what a new player owns, buying with exactly the price and one gem
// short, equipping and previewing, locked items, and buying something that is owned or
// no longer for sale.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "store/PopupNotEnoughItem.h"
#include "tests/profile/ProfileTestWorld.h"

namespace profiletest {
namespace {

using engine::LogLevel;

// Builds the path of an item's tile inside its page's scroll view: "Frames" and "frame2" give
// kShop + "/Frames/Viewport/Content/frame2".
std::string Tile(const char* page, const char* item) {
    return std::string(kShop) + "/" + page + "/Viewport/Content/" + item;
}

// GoogleTest builds a new fixture for each test, so gems, owned items and equipped items never
// pass from one test to another. The helpers that use ASSERT return void, as those macros require.
class ProfileShopTest : public ::testing::Test {
  protected:
    // Starts a session of its own. A test that needs a certain number of gems opens the library,
    // sets them and quits before calling this.
    void OpenShop() {
        game.OpenProfile();
        ASSERT_TRUE(game.W().Tap(std::string(kPage) + "/Shop")) << game.W().LastInputError();
        ASSERT_TRUE(game.Active(kShop));
    }
    void Tab(const char* page) {
        ASSERT_TRUE(game.W().Tap(std::string(kShop) + "/Tabs/" + page))
            << game.W().LastInputError();
    }
    // Taps a tile for sale and confirms the purchase.
    void Buy(const char* page, const char* item) {
        // The item's page must be showing and the item must be for sale. An owned item is equipped
        // at once without a confirmation, and the next check would fail.
        ASSERT_TRUE(game.W().Tap(Tile(page, item))) << game.W().LastInputError();
        ASSERT_TRUE(game.Active("Canvas/ProfileShopConfirm"));
        ASSERT_TRUE(game.W().Tap("Canvas/ProfileShopConfirm/Panel/Buy"))
            << game.W().LastInputError();
    }
    // Reads the x scale only: kFramePreviewScale on the Frames page, 1 on the Avatars page.
    float PreviewScale() {
        return engine::RectOf(*game.Find(std::string(kShop) + "/Preview/Item"))->localScale.x;
    }
    ProfileTestWorld game;
};

TEST_F(ProfileShopTest, ANewPlayerOwnsTheItemsEveryoneIsGiven) {
    OpenShop();
    for (std::string_view item : ProfileShopManager::kStartItems)
        EXPECT_TRUE(game.Store().ReadProfileShopItemUnlocked(item)) << item;
    Tab("Banners");
    EXPECT_TRUE(game.Active(std::string(kShop) + "/Banners"));
    EXPECT_FALSE(game.Active(std::string(kShop) + "/Avatars"));
    EXPECT_TRUE(game.Active(std::string(kShop) + "/Tabs/Banners/On"));
    EXPECT_FALSE(game.Active(std::string(kShop) + "/Tabs/Avatars/On"));
    for (const char* owned : {"banner1", "banner2", "banner3"}) {
        SCOPED_TRACE(owned);
        EXPECT_TRUE(game.Interactable(Tile("Banners", owned)));
        EXPECT_FALSE(game.Active(Tile("Banners", owned) + "/Price/Count"));
        EXPECT_FALSE(game.Active(Tile("Banners", owned) + "/Lock"));
    }
    // With nothing bought or chosen yet, banner1 is the one worn, and the preview below shows it
    // as soon as the tab opens.
    EXPECT_TRUE(game.Active(Tile("Banners", "banner1") + "/Equipped"));
    EXPECT_TRUE(game.Active(Tile("Banners", "banner15") + "/Price/Count"));
    EXPECT_EQ(game.TextOf(Tile("Banners", "banner15") + "/Price/Count"), "40");
    EXPECT_EQ(game.SpriteOf(std::string(kShop) + "/Preview/Item"),
              "Database/ProfileShopItem/banner1.png");
}

TEST_F(ProfileShopTest, ExactlyThePriceBuysAndEquipsAndLeavesNothing) {
    game.OpenLibrary();
    // The price of frame2 is 40, so the purchase must succeed with the count equal to the price
    // and leave 0.
    game.SetGems(40);
    game.Quit();
    OpenShop();
    Tab("Frames");
    // Tapped by hand instead of through Buy, so the confirmation's text and picture can be checked
    // before the purchase.
    ASSERT_TRUE(game.W().Tap(Tile("Frames", "frame2")));
    EXPECT_EQ(game.TextOf("Canvas/ProfileShopConfirm/Panel/Text"), "Buy this item for 40 rubies?");
    EXPECT_FLOAT_EQ(
        engine::RectOf(*game.Find("Canvas/ProfileShopConfirm/Panel/Picture"))->localScale.x,
        ProfileShopManager::kFramePreviewScale);
    ASSERT_TRUE(game.W().Tap("Canvas/ProfileShopConfirm/Panel/Buy"));
    EXPECT_EQ(game.Gems(), 0);
    EXPECT_EQ(game.TextOf("Canvas/TopBar/Gems/Count"), "0");
    EXPECT_TRUE(game.Store().ReadProfileShopItemUnlocked("frame2"));
    EXPECT_EQ(game.Store().ReadCurrentProfileFrame(), "frame2");
    EXPECT_FALSE(game.Active("Canvas/ProfileShopConfirm"));
    EXPECT_FALSE(game.Active(Tile("Frames", "frame2") + "/Price/Count"));
    EXPECT_TRUE(game.Active(Tile("Frames", "frame2") + "/Equipped"));
    // One frame is worn at a time, so the mark has to leave the old tile when the new one gets it.
    EXPECT_FALSE(game.Active(Tile("Frames", "frame1") + "/Equipped"));
    EXPECT_EQ(game.SpriteOf(std::string(kShop) + "/Preview/Item"),
              "Database/ProfileShopItem/frame2.png");
    EXPECT_EQ(game.SpriteOf(std::string(kPage) + "/Avatar/Frame"),
              "Database/ProfileShopItem/frame2.png")
        << "the profile wears it at once";
    // Paid and owned are saved with the same frame.
    game.Quit();
    // The default of -1 tells a stored 0 from a count that was never saved.
    EXPECT_EQ(game.prefs.GetInt("PlayerGem", -1), 0);
    EXPECT_EQ(game.prefs.GetInt("ProfileShopItemUnlocked_frame2", 0), 1);
}

TEST_F(ProfileShopTest, OneGemShortOpensTheShortagePopupAndSpendsNothing) {
    game.OpenLibrary();
    game.SetGems(39);
    game.Quit();
    OpenShop();
    Tab("Frames");
    // The confirmation opens even with 39 gems for a price of 40; the shortage only comes up when
    // the purchase is confirmed.
    Buy("Frames", "frame2");
    EXPECT_EQ(game.Gems(), 39);
    EXPECT_FALSE(game.Store().ReadProfileShopItemUnlocked("frame2"));
    EXPECT_EQ(game.Store().ReadCurrentProfileFrame(), "frame1");
    EXPECT_FALSE(game.Active("Canvas/ProfileShopConfirm"));
    // An ASSERT, because the lines below go through the pointer.
    ASSERT_NE(PopupNotEnoughItem::instance, nullptr);
    EXPECT_TRUE(PopupNotEnoughItem::instance->notEnoughItemPanel->activeSelf());
    EXPECT_TRUE(PopupNotEnoughItem::instance->notEnoughGemPanel->activeSelf());
    EXPECT_TRUE(game.Active(Tile("Frames", "frame2") + "/Price/Count"));
}

TEST_F(ProfileShopTest, TappingAnOwnedItemEquipsItAndFramesPreviewLarger) {
    OpenShop();
    EXPECT_FLOAT_EQ(PreviewScale(), 1);
    Tab("Frames");
    EXPECT_FLOAT_EQ(PreviewScale(), ProfileShopManager::kFramePreviewScale);
    game.Store().UnlockProfileShopItem("frame7");  // a reward, given while the shop shows
    // Mode 1 is the Frames page. Opening it again lets the tiles pick up the new owner flag, so
    // frame7 is tapped as an owned item.
    game.Shop().EnableProfileShopPanel(true, 1);
    // Its tile is on the last row: the grid scrolls up to it first.
    ASSERT_TRUE(game.W().Drag(engine::Vec2{540, 400}, engine::Vec2{540, 900}, 10));
    // Gives the grid time to come to rest before the tap aims at the tile.
    game.W().StepSeconds(1);
    ASSERT_TRUE(game.W().Tap(Tile("Frames", "frame7"))) << game.W().LastInputError();
    EXPECT_FALSE(game.Active("Canvas/ProfileShopConfirm")) << "owned: no purchase";
    EXPECT_EQ(game.Store().ReadCurrentProfileFrame(), "frame7");
    EXPECT_EQ(game.SpriteOf(std::string(kShop) + "/Preview/Item"),
              "Database/ProfileShopItem/frame7.png");
    Tab("Avatars");
    // The larger scale must not stay behind when the preview changes from a frame to an avatar.
    EXPECT_FLOAT_EQ(PreviewScale(), 1);

    // A mode that matches no page is logged and leaves all three pages hidden.
    game.Shop().EnableProfileShopPanel(true, 5);
    EXPECT_TRUE(game.W().Logs().ContainsAt(LogLevel::Warning,
                                           "ProfileShopManager: sub nav: incorrect mode: 5"));
    for (const char* page : {"Avatars", "Frames", "Banners"})
        EXPECT_FALSE(game.Active(std::string(kShop) + "/" + page));
}

TEST_F(ProfileShopTest, AnItemNeitherOwnedNorForSaleTakesNoTap) {
    OpenShop();
    Tab("Avatars");
    const std::string locked = Tile("Avatars", "avatar11");
    EXPECT_FALSE(game.Interactable(locked));
    EXPECT_TRUE(game.Active(locked + "/Lock"));
    EXPECT_FALSE(game.Active(locked + "/Price/Count"));
    game.W().Tap(locked);
    EXPECT_FALSE(game.Active("Canvas/ProfileShopConfirm"));
    // Calls the tile's handler directly, past the button that takes no tap, so the slot has to
    // turn a locked item away by itself.
    game.Find(locked)->GetComponent<ProfileShopAvatarSlot>()->ButtonAvatar();
    EXPECT_FALSE(game.Active("Canvas/ProfileShopConfirm"));
}

TEST_F(ProfileShopTest, AConfirmedItemThatIsOwnedOrNotForSaleIsNeverCharged) {
    OpenShop();
    // The shop opens on the Avatars page, so no tab is tapped first.
    ASSERT_TRUE(game.W().Tap(Tile("Avatars", "avatar2")));
    // While the confirmation shows, the item arrives by mail: it is worn, not bought.
    game.Store().UnlockProfileShopItem("avatar2");
    // Read after the unlock and before the purchase is confirmed; both purchases in this test are
    // compared with this count.
    const int32_t gems = game.Gems();
    ASSERT_TRUE(game.W().Tap("Canvas/ProfileShopConfirm/Panel/Buy"));
    EXPECT_EQ(game.Gems(), gems);
    EXPECT_EQ(game.Store().ReadCurrentProfileAvatar(), "avatar2");

    // An edited list in which the tile's item stopped being for sale.
    ASSERT_TRUE(game.W().Tap(Tile("Avatars", "avatar3")));
    // The sale flag is cleared on the tile and on the item held for the confirmation, so neither
    // still says the item can be bought. The confirmation is already open, which leaves the
    // purchase step to refuse.
    game.Find(Tile("Avatars", "avatar3"))
        ->GetComponent<ProfileShopSlot>()
        ->itemData.isUnlockedWithGem = false;
    game.Shop().confirmationItemData.isUnlockedWithGem = false;
    ASSERT_TRUE(game.W().Tap("Canvas/ProfileShopConfirm/Panel/Buy"));
    EXPECT_EQ(game.Gems(), gems);
    EXPECT_FALSE(game.Store().ReadProfileShopItemUnlocked("avatar3"));
    EXPECT_TRUE(game.W().Logs().ContainsAt(
        LogLevel::Warning, "ProfileShopManager: \"avatar3\" is not for sale; nothing is charged"));
}

TEST_F(ProfileShopTest, LeavingTheProfileClosesTheShop) {
    OpenShop();
    ASSERT_TRUE(game.W().Tap(Tile("Avatars", "avatar2")));
    ASSERT_TRUE(game.Active("Canvas/ProfileShopConfirm"));
    // The confirmation lies directly under the canvas, not under the shop, so hiding the shop
    // alone would leave it on the screen. Both have to be closed.
    game.Library().ButtonHome();
    EXPECT_FALSE(game.Active(kShop));
    EXPECT_FALSE(game.Active("Canvas/ProfileShopConfirm"));
}

}  // namespace
}  // namespace profiletest
