// Buying in the shop: the tile's button, the toast and the store's payment sheet, the
// grant of a paid order exactly once (also when the store hands it over again, after
// a restart or twice), what a failed or cancelled purchase tells the player, and what
// the player owns coming back at a start.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "playerdata/MembershipManager.h"
#include "story/LanguageManager.h"
#include "tests/store/StoreTestWorld.h"

namespace storetest {
namespace {

using engine::LedgerState;
using engine::LogLevel;
using engine::PurchaseFailureReason;

// Each test gets a store world of its own, started in SetUp. A start that fails there is a fatal
// failure, so the test body does not run against a half-built scene. The tests drive the store in
// two ways: through taps and the payment sheet, or by calling the IAPStoreController callbacks
// directly when an order has to arrive in a form that taps cannot produce.
class StorePurchaseTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(store.Start()); }
    // Reads the grant mark through the PlayerPrefManager instance of the running session, so after
    // a restart it answers from what the new session sees.
    int32_t Granted(const std::string& orderId) {
        return PlayerPrefManager::instance->ReadIAPOrderGranted(orderId) ? 1 : 0;
    }
    StoreTestWorld store;
};

// Follows one purchase through its states: the order is Placed while the sheet asks, and Consumed
// once it is paid, granted and confirmed. The wallet starts at 40 gems and the product gives 100,
// hence 140.
TEST_F(StorePurchaseTest, TheTileShowsTheToastAndTheSheetAndBuyingGrantsOnce) {
    store.OpenShop();
    EXPECT_EQ(store.TileText("gems_small", "Buy/Price"), "$0.99");
    ASSERT_TRUE(store.W().Tap(StoreTestWorld::TilePath("gems_small") + "/Buy"))
        << store.W().LastInputError();
    EXPECT_TRUE(store.Shop().purchaseDelayToast->activeSelf());
    // The sheet comes up some time after the tap, so the test waits for it before it takes the
    // pointer; the sheet must exist when it is dereferenced on the next line.
    ASSERT_TRUE(store.W().FastForwardUntil([&] { return store.SheetUp(); }, 5));
    engine::PurchaseSheet& sheet = *store.Store().Sheet();
    EXPECT_EQ(sheet.productText->text, "Small Gems");
    EXPECT_EQ(sheet.priceText->text, "$0.99");
    EXPECT_EQ(store.LastOrder().state, LedgerState::Placed) << "nothing is paid yet";

    ASSERT_TRUE(store.W().Tap("PaymentSheet/Sheet/Buy")) << store.W().LastInputError();
    // Payment, grant and confirmation take several frames. The order must have gone through all of
    // them before its final state is read.
    store.W().FastForward(5);
    EXPECT_EQ(store.Gems(), 140);
    const engine::LedgerOrder& order = store.LastOrder();
    EXPECT_EQ(order.state, LedgerState::Consumed);
    EXPECT_EQ(Granted(order.orderId), 1);
    EXPECT_EQ(store.W().Logs().Count("Purchase confirmed- Product: gems_small"), 1);
    EXPECT_EQ(PlayerPrefManager::instance->ReadIAPPurchaseRecord(""), 1)
        << "a product without a limit is counted under the empty tag";

    // The store handing the same order over again grants nothing more.
    IAPStoreController::instance->OnPurchasePending(
        {order.orderId, {{"gems_small", 1}}, engine::OrderState::Pending, {}, ""});
    // The order carries the id that is already marked as granted, so the wallet must stay at 140
    // and not reach 240. The two seconds give a wrong second grant time to show.
    store.W().FastForward(2);
    EXPECT_EQ(store.Gems(), 140);
}

// The count is stored under the limit tag, not under the product id. Buying starter_b raises the
// count of "starter" to 1, and both tiles compute what is left from it: 1 - 1 = 0, shown as 0/1.
TEST_F(StorePurchaseTest, ProductsSharingALimitTagShareOneCount) {
    store.OpenShop();
    EXPECT_EQ(store.TileText("starter_a", "PurchaseLimit/Text"), "1/1");
    EXPECT_EQ(store.TileText("starter_b", "PurchaseLimit/Text"), "1/1");
    ASSERT_TRUE(store.Buy("starter_b"));
    EXPECT_EQ(PlayerPrefManager::instance->ReadIAPPurchaseRecord("starter"), 1);
    for (const char* id : {"starter_a", "starter_b"}) {
        SCOPED_TRACE(id);
        engine::GameObject* tile = store.Tile(id);
        EXPECT_EQ(store.TileText(id, "PurchaseLimit/Text"), "0/1");
        auto* price = store.W()
                          .Find(StoreTestWorld::TilePath(id) + "/Buy/Price")
                          ->GetComponent<engine::Text>();
        EXPECT_EQ(price->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
        EXPECT_FALSE(store.W()
                         .Find(StoreTestWorld::TilePath(id) + "/Buy")
                         ->GetComponent<engine::Button>()
                         ->interactable);
        // Both used-up tiles must be among the last two children, in either order. With the six
        // tiles of the gem section that means index 4 or 5.
        EXPECT_GE(tile->SiblingIndex(), static_cast<int>(tile->Parent()->ChildCount()) - 2)
            << "used-up tiles go to the end of their section";
    }
    EXPECT_FALSE(store.W().Tap(StoreTestWorld::TilePath("starter_a") + "/Buy"))
        << "a used-up tile cannot be pressed";
    // Still the one request from the purchase of starter_b: the refused tap on starter_a did not
    // reach the store.
    EXPECT_EQ(store.Store().PurchaseRequests(), 1);
}

TEST_F(StorePurchaseTest, TwoTapsWithinTwoSecondsAskTwiceButShowOneToast) {
    // The store answers after the toast's time, so the two are seen apart.
    store.Store().options.delaySeconds = 3;
    store.OpenShop();
    const std::string buy = StoreTestWorld::TilePath("gems_small") + "/Buy";
    ASSERT_TRUE(store.W().Tap(buy));
    ASSERT_TRUE(store.W().Tap(buy));
    // The toast does not hold back a second tap: both requests go to the store, and it is the
    // store that refuses one of them.
    EXPECT_EQ(store.Store().PurchaseRequests(), 2);
    EXPECT_TRUE(store.Shop().isShowingPurchaseDelayToast);
    // Shown at the first tap, two frames ago; the second did not restart it.
    store.W().StepSeconds(1.8);
    EXPECT_TRUE(store.Shop().purchaseDelayToast->activeSelf());
    // 1.8 + 0.3 = 2.1 seconds, just past the toast's two seconds and still before the store's
    // answer at 3.
    store.W().StepSeconds(0.3);
    EXPECT_FALSE(store.Shop().purchaseDelayToast->activeSelf());
    // One sheet at a time: the second request is refused, and the player told.
    ASSERT_TRUE(store.W().FastForwardUntil([&] { return store.SheetUp(); }, 5));
    // The sheet belongs to the first request. This half second leaves time for the refusal of the
    // second one to arrive and be shown.
    store.W().StepSeconds(0.5);
    EXPECT_TRUE(store.W().Logs().Contains(
        "Purchase failed - Product: 'gems_small',PurchaseFailureReason: "
        "ExistingPurchasePending,Purchase Failure Details: another purchase is waiting for the "
        "player"));
    EXPECT_EQ(store.Shop().purchaseNoticeText->text, "Another purchase is still in progress.");
}

// The order is handed to the controller directly, with no product in its cart. Without a product
// there is nothing to look up and give, so the order must be left unmarked and unconfirmed.
TEST_F(StorePurchaseTest, APendingOrderWithAnEmptyCartIsNeitherGrantedNorConfirmed) {
    const int32_t gems = store.Gems();
    IAPStoreController::instance->OnPurchasePending(
        {"order-x", {}, engine::OrderState::Pending, {}, ""});
    store.W().FastForward(2);
    EXPECT_TRUE(store.W().Logs().Contains("Could not find product in order."));
    EXPECT_EQ(store.Gems(), gems);
    EXPECT_FALSE(PlayerPrefManager::instance->ReadIAPOrderGranted("order-x"));
    // The text stops before the product name, so a confirmation line for whatever product, or for
    // an empty name, would fail the test.
    EXPECT_FALSE(store.W().Logs().Contains("Purchase confirmed- Product: "));
}

// Calls the confirmation callback with one order of each kind and compares the whole log, so an
// additional line or a changed order fails too. A confirmed order with an empty cart gives two
// lines: the missing product is reported first, then the confirmation with an empty name.
TEST_F(StorePurchaseTest, ConfirmationAnswersAreLoggedByTheirKind) {
    using engine::OrderState;
    struct Case {
        // An answer of the store and the exact lines it must log, in order.
        engine::Order order;
        std::vector<std::string> lines;
    };
    const Case kCases[] = {
        {{"o1", {{"gems_small", 1}}, OrderState::Confirmed, {}, ""},
         {"Purchase confirmed- Product: gems_small"}},
        {{"o2", {}, OrderState::Confirmed, {}, ""},
         {"Could not find product in purchase confirmation.", "Purchase confirmed- Product: "}},
        {{"o3", {{"gems_small", 1}}, OrderState::Pending, {}, ""},
         {"Unknown OnPurchaseConfirmed result."}},
        {{"o4", {}, OrderState::Failed, PurchaseFailureReason::PurchaseMissing, "gone"},
         {"Could not find product in failed confirmation.",
          "Confirmation failed - Product: '',PurchaseFailureReason: PurchaseMissing,"
          "Confirmation Failure Details: gone"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.order.orderId);
        // A new capture for each case, so the lines of one answer are not counted for the next.
        engine::LogCapture logs;
        IAPStoreController::instance->OnPurchaseConfirmed(c.order);
        std::vector<std::string> said;
        for (const auto& e : logs.Entries()) said.push_back(e.message);
        EXPECT_EQ(said, c.lines);
    }
}

// The grant is saved before the store is told, so a stop between the two leaves an order that is
// granted but still Pending. The next start gets it again, finds its grant mark, and only the
// confirmation is made up for.
TEST_F(StorePurchaseTest, AnOrderLeftPendingIsConfirmedAtTheNextStartWithoutASecondGrant) {
    // The game stopped between its grant and the store's confirmation.
    store.Store().options.failConfirmation = PurchaseFailureReason::Unknown;
    // Buy succeeds here although the confirmation fails, so the order's state has to be checked
    // separately.
    ASSERT_TRUE(store.Buy("gems_small"));
    EXPECT_EQ(store.Gems(), 140);
    // A copy of the id, because the restart replaces the session this order was read from.
    const std::string id = store.LastOrder().orderId;
    EXPECT_EQ(store.LastOrder().state, LedgerState::Pending);
    EXPECT_TRUE(store.W().Logs().Contains(
        "Confirmation failed - Product: 'gems_small',PurchaseFailureReason: Unknown,"
        "Confirmation Failure Details: the store did not take the confirmation"));

    ASSERT_TRUE(store.Restart());
    store.W().FastForward(3);
    EXPECT_TRUE(store.W().Logs().Contains("IAP Manager: order " + id +
                                          " of gems_small was granted before; nothing is "
                                          "granted again"));
    EXPECT_EQ(store.Store().Ledger().Find(id)->state, LedgerState::Consumed);
    // A second grant would have made it 240.
    EXPECT_EQ(store.Gems(), 140);
}

// A confirmed order is finished for the store and does not come back as pending. If it were
// confirmed while the grant is not on disk, the player could lose paid gems at the next start. So
// a failed save must hold the confirmation back.
TEST_F(StorePurchaseTest, AGrantThatCannotBeSavedLeavesTheOrderPending) {
    store.prefs.failSaves = true;
    ASSERT_TRUE(store.Buy("gems_small"));
    const engine::LedgerOrder& order = store.LastOrder();
    EXPECT_EQ(order.state, LedgerState::Pending) << "the store must not hear it was delivered";
    EXPECT_TRUE(store.W().Logs().ContainsAt(
        LogLevel::Warning, "IAPStoreController: order " + order.orderId +
                               " stays pending until its grant can be saved; it comes back at "
                               "the next start"));
}

// Runs through the whole list of failure reasons in one session, so a reason added to that list is
// covered without a change here. It then also needs a text, since the notice is compared with the
// content of its language key.
TEST_F(StorePurchaseTest, EveryFailureGrantsNothingAndTellsThePlayerInOneLine) {
    for (PurchaseFailureReason reason : engine::kPurchaseFailureReasons) {
        const std::string name(engine::PurchaseFailureReasonName(reason));
        SCOPED_TRACE(name);
        store.Store().options.failPurchase = reason;
        // Read again in each round, so every reason is measured against the wallet just before its
        // own purchase.
        const int32_t gems = store.Gems();
        ASSERT_TRUE(store.Buy("gems_small"));
        EXPECT_EQ(store.Gems(), gems);
        EXPECT_EQ(store.LastOrder().state, LedgerState::Failed);
        const std::string line =
            "Purchase failed - Product: 'gems_small',PurchaseFailureReason: " + name +
            ",Purchase Failure Details: the store failed the payment (" + name + ")";
        // Cancelling is the player's choice and is logged as Info; the other reasons are logged as
        // Warning.
        EXPECT_TRUE(store.W().Logs().ContainsAt(
            reason == PurchaseFailureReason::UserCancelled ? LogLevel::Info : LogLevel::Warning,
            line));
        EXPECT_TRUE(store.Shop().purchaseNotice->activeSelf());
        EXPECT_EQ(store.Shop().purchaseNoticeText->text,
                  LanguageManager::instance->ReadContent(ShopManager::PurchaseFailedKey(reason)));
    }
    // The one line goes again after a while.
    store.W().FastForward(ShopManager::kPurchaseNoticeSeconds + 1);
    EXPECT_FALSE(store.Shop().purchaseNotice->activeSelf());
}

TEST_F(StorePurchaseTest, CancellingOnTheSheetIsTheCancelledLine) {
    // The false makes the helper answer the sheet with Cancel instead of Buy.
    ASSERT_TRUE(store.Buy("gems_small", false));
    EXPECT_EQ(store.Gems(), 40);
    EXPECT_EQ(store.LastOrder().state, LedgerState::Failed);
    EXPECT_EQ(store.Shop().purchaseNoticeText->text, "Purchase cancelled.");
    // Only a granted purchase counts towards a limit, so a cancelled one leaves the count at 0.
    EXPECT_EQ(PlayerPrefManager::instance->ReadIAPPurchaseRecord(""), 0);
}

// A subscription ends at Confirmed, not Consumed, and the store reports it as owned at later
// starts. The expiry date shows whether such a report granted again: a repeated grant would move
// it, so the stored text must stay the same.
TEST_F(StorePurchaseTest, AnOwnedSubscriptionIsRestoredOnceAndNotGrantedAtEveryStart) {
    ASSERT_TRUE(store.Buy("vip"));
    const std::string expiry = PlayerPrefManager::instance->ReadMembershipExpireDate();
    EXPECT_TRUE(MembershipManager::instance->ReadMembershipActive());
    EXPECT_EQ(store.LastOrder().state, LedgerState::Confirmed) << "a subscription stays owned";

    ASSERT_TRUE(store.Restart());
    store.W().FastForward(3);
    EXPECT_TRUE(store.W().Logs().Contains("[IAP Manager] User owns vip"));
    EXPECT_EQ(PlayerPrefManager::instance->ReadMembershipExpireDate(), expiry)
        << "no second 30 days";

    // The player's data is gone (a new phone): what the store says they own comes back,
    // once.
    store.prefs.DeleteAll();
    // The grant marks were deleted together with the membership, so the store's report of what is
    // owned is what brings it back.
    ASSERT_TRUE(store.Restart());
    store.W().FastForward(3);
    EXPECT_TRUE(MembershipManager::instance->ReadMembershipActive());
    const std::string restored = PlayerPrefManager::instance->ReadMembershipExpireDate();
    // A further start with the restored data must not extend the membership; the date is compared
    // with the one the restore wrote.
    ASSERT_TRUE(store.Restart());
    store.W().FastForward(3);
    EXPECT_EQ(PlayerPrefManager::instance->ReadMembershipExpireDate(), restored);

    // Owned, it cannot be bought twice.
    IAPStoreController::instance->IAPPurchaseItem("vip");
    store.W().FastForward(2);
    EXPECT_EQ(store.Shop().purchaseNoticeText->text, "You already own this.");
}

// Membership lasts 30 days and the clock moves 31, so the store no longer reports it as owned and
// a new purchase goes through.
TEST_F(StorePurchaseTest, ASubscriptionThatHasRunItsCourseIsNoLongerOwned) {
    ASSERT_TRUE(store.Buy("vip"));
    // The session ends before the clock is changed, because setDeviceTime takes effect when the
    // next one starts.
    store.Quit();
    store.setDeviceTime = [](engine::FakeDeviceServices& d) {
        d.Advance(std::chrono::hours(24 * 31));
    };
    ASSERT_TRUE(store.Start());
    store.W().FastForward(3);
    EXPECT_FALSE(store.W().Logs().Contains("[IAP Manager] User owns vip"));
    ASSERT_TRUE(store.Buy("vip"));
    EXPECT_EQ(store.LastOrder().state, LedgerState::Confirmed) << "bought again";
}

TEST_F(StorePurchaseTest, TheDebugResetClearsTheLimitCountsOfTheStartedTiles) {
    ASSERT_TRUE(store.Buy("starter_a"));
    store.OpenShop();
    // Two tiles carry the tag "starter", yet it is listed once, and the empty tag of products
    // without a limit is not listed.
    EXPECT_EQ(IAPItems::debugRecordList, std::vector<std::string>{"starter"});
    IAPItems::DebugClearPurchaseRecord();
    // The purchase above had brought this count to 1.
    EXPECT_EQ(PlayerPrefManager::instance->ReadIAPPurchaseRecord("starter"), 0);
}

}  // namespace
}  // namespace storetest
