// The store's start: online services, connection, products, the orders the store holds,
// and what goes wrong on the way (services that fail or never finish, a store that
// cannot be reached, a product fetch that fails, products one side does not know).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "tests/store/StoreTestWorld.h"

namespace storetest {
namespace {

using engine::LogLevel;

// The messages of the capture in the order they came, from the first `first` on.
std::vector<std::string> MessagesFrom(const engine::LogCapture& logs, const std::string& first) {
    std::vector<std::string> out;
    bool on = false;
    for (const auto& e : logs.Entries()) {
        // Once the first message is met the flag stays set, so that message opens the result and
        // whatever follows is kept. If it was never logged the result is empty.
        on = on || e.message == first;
        if (on) out.push_back(e.message);
    }
    return out;
}

// Tests for a subsequence: other messages may stand between the wanted ones, but their order must
// hold. An empty wanted list passes.
bool InOrder(const std::vector<std::string>& messages, const std::vector<std::string>& wanted) {
    auto at = messages.begin();
    for (const std::string& w : wanted) {
        // The search goes on from the previous hit, so a message that was logged only before that
        // hit does not count.
        at = std::find(at, messages.end(), w);
        if (at == messages.end()) return false;
    }
    return true;
}

TEST(StoreStartUpTest, EveryStepIsLoggedInOrderAndLaterCopiesRemoveThemselves) {
    StoreTestWorld store;
    // Start waits up to ten seconds for the controller to be initialised, so the whole log of the
    // start is there to be read below.
    ASSERT_TRUE(store.Start());
    const auto& logs = store.W().Logs();
    EXPECT_TRUE(InOrder(
        MessagesFrom(logs, "IAPStoreController: online services initialised"),
        {"IAPStoreController: online services initialised",
         "IAPStoreController: starting the purchase service", "Connecting to store.",
         "Successfully connected to store.", "Products fetched successfully for 7 products."}));
    // The catalogue names 8 products and the storefront file 7 of them. The difference is "ghost",
    // hence 7 fetched above and 1 failed here.
    EXPECT_TRUE(logs.ContainsAt(LogLevel::Warning,
                                "Products fetch failed for 1 products: "
                                "ProductUnavailable"))
        << "the store does not know \"ghost\"";
    EXPECT_EQ(logs.Count("IAPStoreController: the online services are not initialised"), 0);

    // Both pointers are taken before the scene is loaded again, so that the comparison below shows
    // the first objects to be still the ones in charge.
    IAPStoreController* controller = IAPStoreController::instance;
    IAPManager* manager = IAPManager::instance;
    store.W().LoadScene(StoreTestWorld::kScene);
    // The two store managers and the social SDK's say the same.
    EXPECT_EQ(logs.Count("[IAPManager] already exsist, destory"), 3);
    EXPECT_EQ(IAPStoreController::instance, controller);
    EXPECT_EQ(IAPManager::instance, manager);
    // Gives a second copy the time to connect, so that a count of one means something.
    store.W().FastForward(2);
    EXPECT_EQ(logs.Count("Connecting to store."), 1) << "the store is started once";
}

TEST(StoreStartUpTest, ServicesThatNeverFinishKeepTheStoreWaitingAndTilesWithoutPrices) {
    StoreTestWorld store;
    store.options.servicesNeverStart = true;
    // Start must not wait here: the controller cannot become ready, and waiting would use up its
    // ten seconds and return false.
    ASSERT_TRUE(store.Start(false));
    store.W().FastForward(3);
    EXPECT_FALSE(IAPStoreController::instance->servicesInitialized);
    EXPECT_FALSE(store.W().Logs().Contains("Connecting to store."));
    // Opening the shop also steps two frames, in which the tiles start and ask for their products.
    // That is what brings on the error checked next.
    store.OpenShop();
    EXPECT_TRUE(store.W().Logs().ContainsAt(
        LogLevel::Error, "IAPStoreController: Reading Product before initialize"));
    // With no product to read, the price keeps a placeholder instead of an amount.
    EXPECT_EQ(store.TileText("gems_small", "Buy/Price"), "...");
}

TEST(StoreStartUpTest, ServicesThatFailAtOnceAreAnErrorAndTheStoreStaysShut) {
    StoreTestWorld store;
    // Options are set before Start, which copies them into the store it opens. A later change here
    // would not reach that store.
    store.options.failServicesStart = "no network";
    ASSERT_TRUE(store.Start(false));
    store.W().FastForward(2);
    const auto& logs = store.W().Logs();
    EXPECT_TRUE(logs.ContainsAt(LogLevel::Error,
                                "IAPStoreController: online services failed to initialise: no "
                                "network."));
    EXPECT_TRUE(logs.ContainsAt(LogLevel::Error,
                                "IAPStoreController: the online services are not initialised"));
    EXPECT_FALSE(logs.Contains("Connecting to store."));

    // The player who tries anyway is told in one line; nothing is granted.
    const int32_t gems = store.Gems();
    // No frame is run between the call and the checks, so the refusal has to come within the call
    // itself.
    IAPStoreController::instance->IAPPurchaseItem("gems_small");
    EXPECT_EQ(store.Gems(), gems);
    EXPECT_TRUE(store.Shop().purchaseNotice->activeSelf());
    EXPECT_EQ(store.Shop().purchaseNoticeText->text, "The store is not available right now.");
}

TEST(StoreStartUpTest, AStoreThatCannotBeReachedSaysSoAndFetchesNothing) {
    StoreTestWorld store;
    store.options.disconnected = true;
    ASSERT_TRUE(store.Start(false));
    store.W().FastForward(2);
    const auto& logs = store.W().Logs();
    EXPECT_TRUE(logs.ContainsAt(LogLevel::Warning,
                                "Store disconnected details: the store cannot be reached"));
    EXPECT_FALSE(logs.Contains("Successfully connected to store."));
    EXPECT_FALSE(IAPStoreController::instance->iapStoreControllerInitialized);

    // The online services are up in this case, so the purchase gets as far as the store and comes
    // back as StoreNotConnected. The answer is looked for after a second of game time, unlike the
    // refusal when the services failed.
    IAPStoreController::instance->IAPPurchaseItem("gems_small");
    store.W().FastForward(1);
    EXPECT_TRUE(
        logs.Contains("Purchase failed - Product: 'gems_small',PurchaseFailureReason: "
                      "StoreNotConnected,Purchase Failure Details: not connected"));
    EXPECT_EQ(store.Shop().purchaseNoticeText->text, "The store is not available right now.");
}

TEST(StoreStartUpTest, ALedgerOfANewerGameShutsTheStoreAndIsLeftAsItIs) {
    StoreTestWorld store;
    const auto file = engine::PurchaseLedgerFile(store.data.Path());
    // The game's own ledger code makes the file and places an order, so that the version written
    // below is what sets it apart from a ledger the store can use.
    engine::PurchaseLedger::Open(file)->Place("gems_small", engine::ProductType::Consumable, 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    // SQLite keeps user_version in the database header for the application's own use. The test
    // takes 9 as a version beyond the one this game writes.
    sqlite3_exec(db, "PRAGMA user_version = 9", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Read after the handle is closed, so the bytes include the new version and the later
    // comparison covers what the game does to the file.
    const std::string before = enginetest::ReadFileBytes(file);

    ASSERT_TRUE(store.Start(false));
    store.W().FastForward(2);
    const auto& logs = store.W().Logs();
    EXPECT_FALSE(logs.Contains("Successfully connected to store."));
    // The scene is loaded once here, so no manager meets an earlier copy of itself.
    EXPECT_EQ(logs.Count("[IAPManager] already exsist, destory"), 0);
    bool said = false;
    // The message is matched by its beginning: rfind from position 0 can match nowhere else. The
    // reason after the last colon is left open.
    for (const std::string& m : logs.Messages(LogLevel::Warning))
        said = said ||
               m.rfind("Store disconnected details: the purchase ledger cannot be used: ", 0) == 0;
    EXPECT_TRUE(said);
    IAPStoreController::instance->IAPPurchaseItem("gems_small");
    store.W().FastForward(1);
    EXPECT_EQ(store.Shop().purchaseNoticeText->text, "The store is not available right now.");
    // The world and the store are closed before the file is read again, so a write made on closing
    // would be noticed too.
    store.Quit();
    EXPECT_EQ(enginetest::ReadFileBytes(file), before);
}

TEST(StoreStartUpTest, AFailedProductFetchIsLoggedWithItsCountAndReason) {
    StoreTestWorld store;
    store.options.failProductFetch = "timed out";
    // A failed fetch leaves the controller uninitialised, so Start runs through its ten seconds
    // and returns false.
    ASSERT_FALSE(store.Start()) << "no product list";
    // The fetch fails as a whole, so the count is the full catalogue of 8, "ghost" and "empty"
    // included, and not the single unknown product of a normal start.
    EXPECT_TRUE(store.W().Logs().ContainsAt(LogLevel::Warning,
                                            "Products fetch failed for 8 products: timed out"));
    EXPECT_FALSE(store.W().Logs().Contains("IAP Manager: granted"));
}

TEST(StoreStartUpTest, ASlowStoreAnswersLaterAndNothingBreaksMeanwhile) {
    StoreTestWorld store;
    store.options.delaySeconds = 3;
    ASSERT_TRUE(store.Start(false));
    // Two seconds is less than the delay of three, so the connection must still be open.
    store.W().StepSeconds(2);
    EXPECT_FALSE(store.W().Logs().Contains("Successfully connected to store."));
    // The limit of 20 seconds leaves room for more than one answer to come three seconds late.
    ASSERT_TRUE(store.W().FastForwardUntil(
        [] { return IAPStoreController::instance->iapStoreControllerInitialized; }, 20));
}

}  // namespace
}  // namespace storetest
