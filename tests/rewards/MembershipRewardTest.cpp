// The member's daily gift: offered on every visit of a member's day until claimed,
// never to a player without a membership, at once after a membership is bought with
// the library open, and paid once however the button is pressed.
#include <gtest/gtest.h>

#include "playerdata/ItemObtainer.h"
#include "playerdata/MembershipManager.h"
#include "tests/rewards/RewardsTestWorld.h"

namespace rewardstest {
namespace {

class MembershipRewardTest : public ::testing::Test {
  protected:
    // The login calendar claimed already: these tests are about the member's gift.
    void Launch(const engine::LocalDateTime& at) { game.Launch(at, true); }
    MembershipRewardManager& Member() { return *MembershipRewardManager::instance; }
    bool Shown() { return game.Active(kMember); }
    // A membership of `days` bought today.
    void Buy(int32_t days) {
        ItemObtainer::instance->AddItemToPlayerInventory(
            DefinitionManager::Item{DefinitionManager::ItemType::Membership, days, 0, ""});
    }
    RewardsWorld game;
};

TEST_F(MembershipRewardTest, AMemberSeesTheGiftOnEachVisitUntilClaimingItOncePerDay) {
    Launch(RewardsWorld::January(4));
    EXPECT_FALSE(Shown()) << "not a member";
    Buy(3);
    game.Revisit();
    ASSERT_TRUE(Shown());
    game.Revisit();
    EXPECT_TRUE(Shown()) << "until claimed";

    // Two presses in one frame pay once.
    Member().ButtonClaimMembershipReward();
    Member().ButtonClaimMembershipReward();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(game.Gems(), 50);
    EXPECT_EQ(game.Keys(), 5);
    EXPECT_EQ(game.prefs.GetString("MembershipRewardLastObtainDate", ""),
              game.DateText(RewardsWorld::January(4)));
    game.Revisit();
    EXPECT_FALSE(Shown()) << "claimed today";

    Launch(RewardsWorld::January(5));
    ASSERT_TRUE(Shown());
    ASSERT_TRUE(game.Tap(kMemberClaim));
    EXPECT_EQ(game.Gems(), 60);

    // Past the expiry: no gift, and a press on a panel left open pays nothing.
    Launch(RewardsWorld::January(8));
    EXPECT_FALSE(Shown());
    Member().EnableMembershipRewardPanel(true);
    Member().ButtonClaimMembershipReward();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(game.Gems(), 60);
}

TEST_F(MembershipRewardTest, APurchaseWithTheLibraryOpenOffersTheGiftAtOnce) {
    Launch(RewardsWorld::January(4));
    // What the store does after every completed purchase.
    Member().CheckMembershipRewardStatus();
    EXPECT_FALSE(Shown()) << "a purchase that is not a membership";
    Buy(30);
    Member().CheckMembershipRewardStatus();
    EXPECT_TRUE(Shown());
    ASSERT_TRUE(game.Tap(kMemberClaim));
    // A second membership bought the same day: today's gift was taken.
    Buy(30);
    Member().CheckMembershipRewardStatus();
    EXPECT_FALSE(Shown());
}

TEST_F(MembershipRewardTest, OnAMembersFirstVisitOfADayBothPanelsOpenTheCalendarOnTop) {
    Launch(RewardsWorld::January(4));
    Buy(30);
    game.Launch(RewardsWorld::January(5));
    ASSERT_TRUE(game.Active(kLogin));
    ASSERT_TRUE(Shown());
    EXPECT_FALSE(game.W().Tap(kMemberClaim)) << "under the calendar";
    ASSERT_TRUE(game.Tap(kLoginClaim));
    ASSERT_TRUE(game.Tap(kMemberClaim));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(game.Active(kLogin));
}

}  // namespace
}  // namespace rewardstest
