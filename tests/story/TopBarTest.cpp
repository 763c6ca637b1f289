// The gameplay top bar: it shows the wallet's gem and key counts when the scene
// starts and again after every grant or spend, and its shop button opens the shop.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "playerdata/DataInventory.h"
#include "tests/characters/StageTestWorld.h"

namespace storytest {
namespace {

using stagetest::Say;

class TopBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.game.prefs.SetInt("PlayerGem", 12);
        world.game.prefs.SetInt("PlayerKey", 3);
        world.WriteChapter({Say("narrator", "A")});
        world.Start();
        ASSERT_TRUE(world.WaitForLine());
    }
    std::string Count(const char* which) {
        return world.W()
            .Find(std::string("Canvas/TopBar/") + which + "/Count")
            ->GetComponent<engine::Text>()
            ->text;
    }
    stagetest::StageTestWorld world;
};

TEST_F(TopBarTest, CountsFollowTheWallet) {
    EXPECT_EQ(Count("Gems"), "12");
    EXPECT_EQ(Count("Keys"), "3");
    auto& wallet = *DataInventory::instance;
    ASSERT_TRUE(wallet.AddGem(25));
    EXPECT_EQ(Count("Gems"), "37");
    ASSERT_TRUE(wallet.AddKey(-1));
    EXPECT_EQ(Count("Keys"), "2");
    EXPECT_FALSE(wallet.AddKey(-5)) << "a spend below zero is refused";
    EXPECT_EQ(Count("Keys"), "2");
}

TEST_F(TopBarTest, TheShopButtonTakesItsTapOverTheNextButtonAndOpensTheShop) {
    ASSERT_TRUE(world.W().Tap("Canvas/TopBar/Shop")) << world.W().LastInputError();
    EXPECT_TRUE(world.W().Find("Canvas/Shop")->activeSelf());
    EXPECT_TRUE(world.game.NextVisible()) << "the line was not tapped away";
}

}  // namespace
}  // namespace storytest
