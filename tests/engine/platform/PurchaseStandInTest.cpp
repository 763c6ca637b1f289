// The desktop stand-in store on its own: the control file, prices and names in the
// device's currency and language, what it says the player owns, pending orders handed
// over again after a restart, and a payment sheet that went away unanswered.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/platform/PurchaseStandIn.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using enginetest::TempFolder;
using SheetAnswer = PurchaseStandInOptions::SheetAnswer;

// The entries differ on purpose: gems has two currencies and two languages, vip has one of each,
// and the third has a type the parser does not know, so it is dropped with a warning.
const char* kFront = R"({"products": [
  {"id": "gems", "type": "consumable", "title": {"en": "Gems", "es": "Gemas"},
   "prices": {"USD": 1.99, "EUR": 1.99}},
  {"id": "vip", "type": "subscription", "periodDays": 30, "title": {"en": "VIP"},
   "prices": {"USD": 4.99}},
  {"id": "bad", "type": "forever"}
]})";

TEST(PurchaseStandInTest, TheControlFileSetsWhatTheStoreDoes) {
    // holds inspects the parsed options, and warns tells whether the text must log at least one
    // warning.
    struct Case {
        const char* text;
        std::function<bool(const PurchaseStandInOptions&)> holds;
        bool warns;
    };
    // The last five rows show how bad input is treated: it warns and the option keeps its default.
    // A delay of 1e9 is refused and leaves 0 rather than being cut to some maximum, and a sheet
    // value of the wrong type leaves Ask. An unknown key or a root that is not an object warns
    // too, and parsing still returns usable options.
    const Case kCases[] = {
        {R"({"sheet": "buy"})", [](auto& o) { return o.sheet == SheetAnswer::Buy; }, false},
        {R"({"sheet": "cancel"})", [](auto& o) { return o.sheet == SheetAnswer::Cancel; }, false},
        {R"({"failPurchase": "PaymentDeclined"})",
         [](auto& o) { return o.failPurchase == PurchaseFailureReason::PaymentDeclined; }, false},
        {R"({"failConfirmation": "Unknown"})",
         [](auto& o) { return o.failConfirmation == PurchaseFailureReason::Unknown; }, false},
        {R"({"disconnected": true, "delaySeconds": 2.5})",
         [](auto& o) { return o.disconnected && o.delaySeconds == 2.5; }, false},
        {R"({"failProductFetch": "timed out", "failServicesStart": "no network"})",
         [](auto& o) { return o.failProductFetch == "timed out" && o.failServicesStart; }, false},
        {R"({"servicesNeverStart": true})", [](auto& o) { return o.servicesNeverStart; }, false},
        {R"({"failPurchase": "Broke"})", [](auto& o) { return !o.failPurchase; }, true},
        {R"({"delaySeconds": 1e9})", [](auto& o) { return o.delaySeconds == 0; }, true},
        {R"({"sheet": 3})", [](auto& o) { return o.sheet == SheetAnswer::Ask; }, true},
        {R"({"refund": true})", [](auto& o) { return !o.disconnected; }, true},
        {R"([1, 2])", [](auto& o) { return o.sheet == SheetAnswer::Ask; }, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        // A new capture for each row, so a warning from one row cannot count for the next.
        LogCapture logs;
        PurchaseStandInOptions o = ParsePurchaseControl(c.text, "control");
        EXPECT_TRUE(c.holds(o));
        EXPECT_EQ(!logs.Messages(LogLevel::Warning).empty(), c.warns);
    }
}

TEST(PurchaseStandInTest, ADeviceSeesPricesInItsCurrencyAndNamesInItsLanguage) {
    LogCapture logs;
    Storefront front = ParseStorefront(kFront, "front");
    EXPECT_EQ(front.products.size(), 2u);
    EXPECT_EQ(logs.Messages(LogLevel::Warning).size(), 1u) << "the bad entry is left out";
    struct Case {
        const char* locale;
        const char* title;
        const char* price;
        const char* currency;
    };
    // Language and currency fall back separately. de_DE has no German title and takes the English
    // one, yet still gets the euro price, written with a decimal comma and a no-break space before
    // the sign.
    const Case kCases[] = {
        {"en_US", "Gems", "$1.99", "USD"},
        {"es_ES", "Gemas", "1,99\u00a0€", "EUR"},
        {"de_DE", "Gems", "1,99\u00a0€", "EUR"},
        {"ja_JP", "Gems", "$1.99", "USD"},  // no yen price: dollars
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.locale);
        Product p = DescribeProduct(*front.Find("gems"), c.locale);
        EXPECT_EQ(p.title, c.title);
        EXPECT_EQ(p.localizedPriceString, c.price);
        EXPECT_EQ(p.isoCurrencyCode, c.currency);
        EXPECT_DOUBLE_EQ(p.localizedPrice, 1.99);
    }
    // With no titles and no prices, the title falls back to the product id and HasPrice is false.
    StorefrontProduct unpriced{"free", ProductType::Consumable, {}, {}, 0};
    EXPECT_FALSE(DescribeProduct(unpriced, "en_US").HasPrice());
    EXPECT_EQ(DescribeProduct(unpriced, "en_US").title, "free");
}

class StandInTest : public ::testing::Test {
  protected:
    // A connected stand-in with its products fetched, answering the sheet with Buy.
    std::unique_ptr<PurchaseStandIn> Open() {
        auto store = std::make_unique<PurchaseStandIn>(data.Path(), ParseStorefront(kFront, "f"));
        store->options.sheet = SheetAnswer::Buy;
        // The handlers are in place before Connect, so nothing reported during or after connecting
        // is missed.
        store->events.onPurchasePending = [this](const Order& o) { pending.push_back(o); };
        store->events.onPurchaseConfirmed = [this](const Order& o) { confirmed.push_back(o); };
        store->events.onPurchaseFailed = [this](const Order& o) { failed.push_back(o); };
        store->events.onCheckEntitlement = [this](const Entitlement& e) { owned = e; };
        store->events.onPurchasesFetched = [this](const std::vector<Order>& o) { held = o; };
        // Connect returns a task that is still to be finished; the second of world time below lets
        // it complete before its result is read.
        Task<bool> connected = store->Connect();
        world.FastForward(1);
        EXPECT_TRUE(connected.IsDone() && connected.Result());
        store->FetchProducts(
            {{"gems", ProductType::Consumable}, {"vip", ProductType::Subscription}});
        world.FastForward(1);
        return store;
    }
    EntitlementStatus Owns(PurchaseStandIn& store, const char* id, ProductType type) {
        // Emptied first, so a check that gets no answer cannot pass on the answer to an earlier
        // one. The whole entitlement stays in owned afterwards, for tests that also want its order
        // id.
        owned = {};
        store.CheckEntitlement({id, type});
        world.FastForward(1);
        return owned.status;
    }
    // Forgets the purchase events of one session so that the next can be counted from zero. held
    // and owned are left alone, as each new answer replaces them.
    void Clear() {
        pending.clear();
        confirmed.clear();
        failed.clear();
    }

    TempFolder data;
    HeadlessWorld world;
    std::vector<Order> pending, confirmed, failed, held;
    Entitlement owned;
};

TEST_F(StandInTest, WhatThePlayerOwnsAndPendingOrdersComeBackAfterARestart) {
    auto store = Open();
    EXPECT_EQ(Owns(*store, "gems", ProductType::Consumable), EntitlementStatus::NotEntitled);
    store->PurchaseProduct("gems");
    store->PurchaseProduct("vip");
    world.FastForward(1);
    // The first vip order is paid by now but not confirmed. Buying it again must fail as a
    // duplicate, which leaves two pending orders and one failure.
    store->PurchaseProduct("vip");
    world.FastForward(1);
    ASSERT_EQ(pending.size(), 2u);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].failureReason, PurchaseFailureReason::DuplicateTransaction)
        << "paid and not yet confirmed is owned too";
    EXPECT_EQ(Owns(*store, "gems", ProductType::Consumable),
              EntitlementStatus::EntitledUntilConsumed);
    EXPECT_EQ(Owns(*store, "vip", ProductType::Subscription),
              EntitlementStatus::EntitledButNotFinished);
    EXPECT_EQ(owned.orderId, pending[1].orderId);
    // Confirming moves the subscription from EntitledButNotFinished to FullyEntitled. A consumable
    // goes the other way: once confirmed it is used up, and the player no longer owns it, as the
    // end of this test shows.
    store->ConfirmPurchase(pending[1]);
    world.FastForward(1);
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed[0].state, OrderState::Confirmed);
    EXPECT_EQ(Owns(*store, "vip", ProductType::Subscription), EntitlementStatus::FullyEntitled);

    // The game stops with the gems unconfirmed: the next session gets them again.
    const std::string gemsOrder = pending[0].orderId;
    // The first store is destroyed before the second opens on the same folder, so what the new
    // session knows has to come from disk.
    store.reset();
    Clear();
    store = Open();
    store->FetchPurchases();
    world.FastForward(1);
    // One order, not two: the vip order was confirmed in the first session and is not handed over
    // again.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].orderId, gemsOrder);
    EXPECT_EQ(pending[0].cart[0].productId, "gems");
    EXPECT_EQ(held.size(), 2u) << "the pending gems and the owned subscription";
    store->ConfirmPurchase(pending[0]);
    store->ConfirmPurchase(pending[0]);
    world.FastForward(1);
    ASSERT_EQ(confirmed.size(), 2u) << "a second confirmation is answered the same";
    EXPECT_EQ(store->Ledger().Find(gemsOrder)->state, LedgerState::Consumed);
    EXPECT_EQ(Owns(*store, "gems", ProductType::Consumable), EntitlementStatus::NotEntitled);
}

TEST_F(StandInTest, ThePlayersAnswerDecidesAndAnAbandonedSheetChargesNothing) {
    auto store = Open();
    // Open sets the sheet to Buy; changing the option afterwards works because it is read when a
    // purchase is made.
    store->options.sheet = SheetAnswer::Ask;
    store->PurchaseProduct("gems");
    world.FastForward(1);
    ASSERT_TRUE(store->Sheet()->IsAsking());
    ASSERT_TRUE(world.Tap("PaymentSheet/Sheet/Cancel")) << world.LastInputError();
    // Checked right after the tap, with no time moved forward by the test: cancelling does not
    // wait for the store's delay.
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].failureReason, PurchaseFailureReason::UserCancelled);
    EXPECT_FALSE(store->Sheet()->IsAsking());

    store->PurchaseProduct("gems");
    world.FastForward(1);
    // The newest order is last in the ledger. Its id is kept because the abandoned order is looked
    // up again once another has been placed.
    const std::string asked = store->Ledger().Orders().back().orderId;
    // The sheet goes without an answer (its world did): the next purchase closes it.
    world.world().Destroy(&store->Sheet()->Object());
    world.Step();
    store->PurchaseProduct("gems");
    world.FastForward(1);
    EXPECT_EQ(store->Ledger().Find(asked)->state, LedgerState::Failed);
    EXPECT_TRUE(store->Sheet()->IsAsking()) << "a new sheet for the new order";
    ASSERT_TRUE(world.Tap("PaymentSheet/Sheet/Buy"));
    world.FastForward(1);
    // Three purchases were started, but one was cancelled and one abandoned, so only the one
    // answered with Buy was charged.
    EXPECT_EQ(pending.size(), 1u);

    store->Disconnect("gone");
    store->PurchaseProduct("gems");
    world.FastForward(1);
    // A purchase made while disconnected is refused through the same failure event as the others,
    // so the latest entry is the one to look at.
    EXPECT_EQ(failed.back().failureReason, PurchaseFailureReason::StoreNotConnected);
}

}  // namespace
}  // namespace engine
