// The shop screen and the shortage popup: the sections and the jump to each, the
// time-limited tile around midnight by the device clock, the toast, the popup's way to
// the shop, and tiles of products that one side does not know or has no price for.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRuntime.h"
#include "tests/store/StoreTestWorld.h"

namespace storetest {
namespace {

using engine::LogLevel;

// The tile order within a section matters because players see it and used-up tiles are moved
// within it. "ghost" has content and gets a tile although the store does not sell it; "empty" is
// the opposite case, without content, and gets a warning instead of a tile.
TEST(StoreShopTest, GemProductsComeFirstThenKeyProductsEachInItsSection) {
    StoreTestWorld store;
    ASSERT_TRUE(store.Start());
    // Lists the names of a section's tiles in sibling order, which is the order compared below.
    auto names = [&](const char* grid) {
        std::vector<std::string> out;
        for (const auto& child :
             store.W().Find(std::string("Canvas/Shop/List/Content/") + grid)->Children())
            out.push_back(child->Name());
        return out;
    };
    EXPECT_EQ(names("Gems"), (std::vector<std::string>{"gems_small", "starter_a", "starter_b",
                                                       "offer", "vip", "ghost"}));
    EXPECT_EQ(names("Keys"), (std::vector<std::string>{"keys_small"}));
    EXPECT_TRUE(store.W().Logs().ContainsAt(
        LogLevel::Warning,
        "IAP Manager: Store/products.json: product \"empty\" is in the catalogue without a "
        "content record; the shop does not offer it, and a paid order of it is kept until the "
        "game has something to give for it"));
}

// Where the list begins on screen is not written down as a number. It is measured from the gem
// header when the shop opens at the gems, and the key header must then reach the same height,
// within one unit.
TEST(StoreShopTest, OpeningForKeysPutsTheirHeaderWhereTheGemHeaderStartsAndGemsAtTheTop) {
    StoreTestWorld store;
    ASSERT_TRUE(store.Start());
    auto top = [&](const char* header) {
        // Positions are only valid after a layout pass. Without it the rectangle could still be
        // the one from before the jump.
        engine::UiRuntime::Of(store.W().world())->RunLayout();
        return engine::RectOf(*store.W().Find(std::string("Canvas/Shop/List/Content/") + header))
            ->WorldRect()
            .yMax();
    };
    store.OpenShop(true);
    EXPECT_EQ(store.Shop().shopScrollContent->anchoredPosition.y, 0);
    const float listTop = top("GemHeader");
    // The shop is closed in between, so the jump to the keys comes from opening it and not from a
    // change in an open shop.
    store.Shop().EnableShopPanel(false, true);
    store.OpenShop(false);
    EXPECT_NEAR(top("KeyHeader"), listTop, 1);
    // The tabs jump the same way while the shop is open.
    ASSERT_TRUE(store.W().Tap("Canvas/Shop/Tabs/Gems")) << store.W().LastInputError();
    EXPECT_NEAR(top("GemHeader"), listTop, 1);
    ASSERT_TRUE(store.W().Tap("Canvas/Shop/Tabs/Keys"));
    EXPECT_NEAR(top("KeyHeader"), listTop, 1);
}

// The end date is midnight at the beginning of 20 January and still counts as inside: at 00:00:00
// the tile is shown, one second later it is gone. The label nevertheless names the 20th.
TEST(StoreShopTest, TheTimeLimitedTileGoesOnceItsLastDayHasBegun) {
    struct Case {
        engine::LocalDateTime now;
        bool shown;
    };
    const Case kCases[] = {
        {{2025, 1, 19, 23, 59, 59}, true},
        {{2025, 1, 20, 0, 0, 0}, true},
        {{2025, 1, 20, 0, 0, 1}, false},
        {{2025, 3, 1, 12, 0, 0}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(engine::FormatLocalDateTime(c.now));
        // A new world for each case, because the clock has to be set before the start.
        StoreTestWorld store;
        store.setDeviceTime = [&](engine::FakeDeviceServices& d) {
            d.SetNow(engine::FromLocal(d, c.now));
        };
        ASSERT_TRUE(store.Start());
        store.OpenShop();
        EXPECT_EQ(store.Tile("offer")->activeSelf(), c.shown);
        EXPECT_EQ(store.TileText("offer", "TimeLimit/Text"), "To 20/1");
        // The label and its text are checked in the hidden cases too; activeSelf tells the
        // object's own flag, whatever the state of the tile above it.
        EXPECT_TRUE(store.W().Find(StoreTestWorld::TilePath("offer") + "/TimeLimit")->activeSelf());
    }
}

TEST(StoreShopTest, AnOfferThatEndsWhileTheShopIsOpenGoesAtTheNextRefresh) {
    StoreTestWorld store;
    store.setDeviceTime = [](engine::FakeDeviceServices& d) {
        d.SetNow(engine::FromLocal(d, {2025, 1, 19, 23, 59, 0}));
    };
    ASSERT_TRUE(store.Start());
    store.OpenShop();
    // Makes sure the tile is there before the clock moves, otherwise its absence at the end would
    // prove nothing.
    ASSERT_TRUE(store.Tile("offer")->activeSelf());
    store.W().Device().Advance(std::chrono::minutes(2));
    // The clock now stands at 00:01:00 on the 20th. Buying another product is what makes the shop
    // refresh its tiles and drop the expired one.
    ASSERT_TRUE(store.Buy("gems_small"));
    EXPECT_FALSE(store.Tile("offer")->activeSelf());
}

TEST(StoreShopTest, TheToastIsNotRestartedWhileItShows) {
    StoreTestWorld store;
    ASSERT_TRUE(store.Start());
    ShopManager& shop = store.Shop();
    shop.ShowPurchaseToast();
    store.W().StepSeconds(1.5);
    shop.ShowPurchaseToast();
    EXPECT_TRUE(shop.purchaseDelayToast->activeSelf());
    // 1.5 + 0.6 = 2.1 seconds after the first call. Had the second call restarted the toast, it
    // would stay until 3.5.
    store.W().StepSeconds(0.6);
    EXPECT_FALSE(shop.purchaseDelayToast->activeSelf()) << "2 seconds after it first showed";
    EXPECT_FALSE(shop.isShowingPurchaseDelayToast);
}

TEST(StoreShopTest, ThePopupShowsOneMessageAndItsShopButtonOpensTheGems) {
    StoreTestWorld store;
    ASSERT_TRUE(store.Start());
    PopupNotEnoughItem& popup = *PopupNotEnoughItem::instance;
    EXPECT_FALSE(popup.notEnoughItemPanel->activeSelf()) << "hidden when created";
    // The first argument shows the panel; the second picks the message, true for gems and false
    // for keys.
    popup.EnableNotEnoughItemPanel(true, false);
    EXPECT_TRUE(popup.notEnoughKeyPanel->activeSelf());
    EXPECT_FALSE(popup.notEnoughGemPanel->activeSelf());
    // Scrolls the list away first, so the 0 checked below shows that the button really jumped to
    // the gems. The popup was about keys, and still the shop opens at the gems.
    store.Shop().shopScrollContent->anchoredPosition = {0, 900};
    ASSERT_TRUE(store.W().Tap("Canvas/NotEnoughItem/Card/Shop")) << store.W().LastInputError();
    EXPECT_FALSE(popup.notEnoughItemPanel->activeSelf());
    EXPECT_TRUE(store.Shop().shopPanel->activeSelf());
    EXPECT_EQ(store.Shop().shopScrollContent->anchoredPosition.y, 0) << "at the gems, not keys";

    // The shop has to be closed again, so that the last check can tell that the popup's Close
    // button does not open it.
    store.Shop().ButtonGameplayCloseShop();
    popup.EnableNotEnoughItemPanel(true, true);
    EXPECT_TRUE(popup.notEnoughGemPanel->activeSelf());
    ASSERT_TRUE(store.W().Tap("Canvas/NotEnoughItem/Card/Close"));
    EXPECT_FALSE(popup.notEnoughItemPanel->activeSelf());
    EXPECT_FALSE(store.Shop().shopPanel->activeSelf());
}

// A negative count would otherwise offer more purchases than the limit allows: 1 - (-3) = 4. Taken
// as 0, it leaves 1/1.
TEST(StoreShopTest, ACountBelowZeroInTheDataCountsAsZero) {
    StoreTestWorld store;
    // Written before the start, so that the session finds the bad value as it would find it in a
    // player's saved data.
    store.prefs.SetInt("IAP_starter", -3);
    ASSERT_TRUE(store.Start());
    store.OpenShop();
    EXPECT_EQ(store.TileText("starter_a", "PurchaseLimit/Text"), "1/1");
    EXPECT_TRUE(store.W().Logs().ContainsAt(
        LogLevel::Warning,
        "IAPItems: the purchase count of \"starter\" is -3 in the player's data; it counts as 0"));
    ASSERT_TRUE(store.Buy("starter_a"));
    // Counting goes on from 0, not from the stored value: the result is 1, where -3 + 1 would give
    // -2 and leave the limit open.
    EXPECT_EQ(PlayerPrefManager::instance->ReadIAPPurchaseRecord("starter"), 1);
    EXPECT_EQ(store.TileText("starter_b", "PurchaseLimit/Text"), "0/1");
}

TEST(StoreShopTest, AProductTheStoreDoesNotSellHasNoPriceAndCannotBeBought) {
    StoreTestWorld store;
    ASSERT_TRUE(store.Start());
    store.OpenShop();
    EXPECT_EQ(store.TileText("ghost", "Buy/Price"), "...");
    const int32_t gems = store.Gems();
    // Goes to the controller directly, past the tile. The store does not know the product, so the
    // failed order comes back without one; this is why the log line names no product, while the
    // player still gets a notice.
    IAPStoreController::instance->IAPPurchaseItem("ghost");
    store.W().FastForward(1);
    EXPECT_EQ(store.Gems(), gems);
    EXPECT_TRUE(store.W().Logs().Contains("Could not find product in failed order."));
    EXPECT_EQ(store.Shop().purchaseNoticeText->text, "This offer is not available right now.");
}

TEST(StoreShopTest, APriceTheStoreDoesNotSendLeavesTheTileWithoutOne) {
    StoreTestWorld store;
    std::string front = kStorefront;
    const std::string priced = R"("title": {"en": "Keys"}, "prices": {"USD": 0.99})";
    // The searched text must match the storefront constant exactly. If that constant changes, find
    // returns npos and replace throws std::out_of_range, so the test cannot go on silently with
    // the price still in place.
    front.replace(front.find(priced), priced.size(), R"("title": {"en": "Keys"})");
    // The changed storefront has to be in the folder before the start.
    store.Write("Store/storefront.json", front);
    ASSERT_TRUE(store.Start());
    store.OpenShop(false);
    EXPECT_EQ(store.TileText("keys_small", "Buy/Price", true), "...");
    EXPECT_TRUE(store.W().Logs().ContainsAt(LogLevel::Warning,
                                            "IAPItems: the store sent no price for keys_small"));
    IAPStoreController::instance->IAPPurchaseItem("keys_small");
    store.W().FastForward(1);
    // Without a price the purchase fails like that of an unknown product, and the wallet keeps its
    // 4 keys.
    EXPECT_EQ(store.Keys(), 4);
    EXPECT_EQ(store.Shop().purchaseNoticeText->text, "This offer is not available right now.");
}

// The store sells "empty", but the game has no content record for it. The order is paid, so it
// must be neither confirmed nor marked as granted: it stays Pending and is handed over again at
// later starts, where a game that has content for it can still deliver.
TEST(StoreShopTest, APaidOrderTheGameHasNothingForStaysPendingAcrossStarts) {
    StoreTestWorld store;
    ASSERT_TRUE(store.Start());
    ASSERT_TRUE(store.Buy("empty"));
    const std::string id = store.LastOrder().orderId;
    EXPECT_EQ(store.LastOrder().state, engine::LedgerState::Pending);
    EXPECT_TRUE(store.W().Logs().ContainsAt(LogLevel::Warning,
                                            "IAP Manager: could not find iap content, iap id: "
                                            "empty"));
    EXPECT_TRUE(store.W().Logs().Contains("IAPStoreController: order " + id +
                                          " of empty stays pending: the game has nothing to "
                                          "give for it"));
    EXPECT_EQ(store.Gems(), 40);
    ASSERT_TRUE(store.Restart());
    store.W().FastForward(3);
    EXPECT_EQ(store.Store().Ledger().Find(id)->state, engine::LedgerState::Pending);
    // A mark set here would make a later start treat the order as delivered and confirm it with
    // nothing given.
    EXPECT_FALSE(PlayerPrefManager::instance->ReadIAPOrderGranted(id));
}

}  // namespace
}  // namespace storetest
