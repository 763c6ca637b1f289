// Where the rest of the game reaches the daily rewards: a membership bought in the
// library's shop offers the member's gift at once, the gift page's shortcut shows the
// login calendar, and every rewarded-ad request counts for mission 6.
#include <gtest/gtest.h>

#include "store/RewardedAdManager.h"
#include "tests/rewards/RewardsTestWorld.h"
#include "tests/store/StoreTestWorld.h"

namespace rewardstest {
namespace {

// Drives the library from three entrances to the daily rewards and reads the outcome from the
// panels on show, the wallet and the stored progress. Each test gets its own world, which TearDown
// quits while that world still exists. Two tests launch on January 4 with the login reward marked
// as taken, so that the calendar does not lie over the page they tap.
class RewardHooksTest : public ::testing::Test {
  protected:
    void TearDown() override { game.Quit(); }
    RewardsWorld game;
};

TEST_F(RewardHooksTest, AMembershipBoughtWithTheLibraryOpenOffersTheMembersGiftAtOnce) {
    storetest::WriteStoreFiles(game.folder.Path());
    enginetest::TempFolder data;
    auto store =
        engine::PurchaseStandIn::Open(data.Path(), engine::ContentFolder(game.folder.Path()));
    game.W().world().services.purchases = store.get();
    game.TakeTodaysLoginReward();
    game.OpenLibrary();
    ASSERT_TRUE(game.W().FastForwardUntil(
        [] { return IAPStoreController::instance->iapStoreControllerInitialized; }, 10));
    EXPECT_FALSE(game.Active(kMember));

    IAPStoreController::instance->IAPPurchaseItem("vip");
    ASSERT_TRUE(game.W().FastForwardUntil(
        [&] { return store->Sheet() && store->Sheet()->IsAsking(); }, 10));
    ASSERT_TRUE(game.Tap("PaymentSheet/Sheet/Buy"));
    ASSERT_TRUE(game.W().FastForwardUntil([&] { return game.Active(kMember); }, 10));
    ASSERT_TRUE(game.Tap(kMemberClaim));
    // Gems() falls back to 40 when nothing is stored, so 50 shows that the wallet was really
    // written.
    EXPECT_EQ(game.Gems(), 50);
    // Gives answers of the purchase service time to arrive while `store`, a local of this test,
    // still exists.
    game.W().FastForward(2 * store->options.delaySeconds + 1);
}

TEST_F(RewardHooksTest, TheGiftPagesShortcutShowsTheCalendar) {
    game.Launch(RewardsWorld::January(4), true);
    ASSERT_TRUE(game.Tap("Canvas/NavBar/Gifts"));
    ASSERT_TRUE(game.Tap("Canvas/Pages/Gifts/DailyLogin"));
    ASSERT_TRUE(game.Active(kLogin));
    EXPECT_EQ(game.TextOf(std::string(kLoginClaim) + "/Label"), "OK");
    ASSERT_TRUE(game.Tap(kLoginClaim));
    EXPECT_FALSE(game.Active(kLogin));
    EXPECT_EQ(game.Coins(), 0) << "taken already today: nothing more";
}

TEST_F(RewardHooksTest, EveryRewardedAdRequestCountsForMissionSix) {
    game.Launch(RewardsWorld::January(4), true);
    ASSERT_NE(RewardedAdManager::instance, nullptr);
    for (int request = 1; request <= 2; ++request) {
        // No frame runs between the request and the reading, so the count rises with the request
        // itself and not with the end of the ad.
        RewardedAdManager::instance->PlayAD(0);
        EXPECT_EQ(game.Progress(DailyMissionManager::kMissionRewardedAd), request);
    }
}

}  // namespace
}  // namespace rewardstest
